#pragma once

#include <QString>

// Path splitting, relative and absolute paths and the program's own folders.
//
// Paths use "/" as separator. Paths stored in the program's files are "./rest"
// below the owning file's folder; readers also accept the older ".\rest" and
// "\rest" forms, so every function here that reads a stored path treats "\" as a
// separator too. "Has a drive" is "is absolute". Comparisons are case-sensitive.

// True when both name the same path: compared case-sensitively after removing
// duplicate separators, "." steps and a trailing separator.
bool pathsEqual(const QString& a, const QString& b);

// True when both name the same existing file, also through a symbolic link or another
// spelling of a folder on the way; else pathsEqual (a file that is gone is known by its
// path only).
bool sameFile(const QString& a, const QString& b);

// True for "/..." (the Linux form of a path with a drive).
bool IsAbsolutePath(const QString& path);

// Folder part of a path including its trailing separator ("/home/u/a.txt" -> "/home/u/");
// empty when the path has no separator.
QString GetFolderOfPath(const QString& path);

// File name without folder and extension ("/home/u/a.txt" -> "a").
QString GetFileTitle(const QString& path);

// Extension with its dot (".txt"), spelled as in the path; empty when there is none.
QString GetFileExtension(const QString& path);

// File name with its extension ("/home/u/a.txt" -> "a.txt").
QString GetFileName(const QString& path);

// The path without the base's folder when it lies under it, else the path unchanged.
QString StripFolderPrefix(const QString& path, const QString& base);

// "./rest" when the path lies under the base folder (or "." for the folder itself),
// else the path unchanged. Never ends with a separator.
QString MakeRelativePath(const QString& base, const QString& path);

// The path resolved against the base folder: an absolute path is returned as it is;
// "." gives the base; a leading "./", ".\" or "\" is dropped and the rest (with "\"
// read as "/") is joined to the base with one "/". No trailing separator.
QString MakeAbsolutePath(const QString& base, const QString& path);

// "./rest" when the path lies under the base folder, else the path unchanged (also for the
// folder itself). What the project files store for a path of their own folder.
QString MakeRelativeFilePath(const QString& base, const QString& path);

// A stored path resolved against the base folder (MakeAbsolutePath), with ".." steps
// resolved; an empty path stays empty.
QString ResolveStoredPath(const QString& base, const QString& stored);

// A path stored by an older file (no "/" in it) with every "\" turned into "/"; in a path that
// holds a "/" a backslash belongs to a name and stays.
QString ToForwardSlashes(const QString& path);

// The path when it is absolute, else the folder of the file followed by the path.
QString ResolvePathRelativeToFile(const QString& path, const QString& file);

// The path itself when it exists, else its nearest existing parent folder
// (empty when none exists).
QString GetExistingFolder(const QString& path);

// The running program's file name without folder and extension.
QString GetProgramTitle();

// Folder of the running program, without a trailing separator.
QString GetProgramFolder();

// Folder of the running program with its trailing "/".
QString GetProgramFolderWithBackslash();

// The per-user folder (XDG config + "/" + application title). The folder is always
// made when missing, whatever the flag says: an existing folder is never harmful here.
QString GetAppDataFolder(bool create);

// The user's documents folder + "/" + application title, created with its parents.
QString GetDocumentsFolder();

// The program's private temporary folder with a trailing "/" (mode 0700, per user),
// created when missing; empty when no such folder can be had.
QString GetTempFolder();
