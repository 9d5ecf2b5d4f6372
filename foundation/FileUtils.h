#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Small tests and operations on files and folders.

// Writes the bytes to the path atomically: a temporary file in the same folder is
// written, flushed and renamed over the target. Every file the program saves goes
// through here. On failure the old file (when there was one) is left whole, false is
// returned and, when error is given, it receives the reason.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// True when a file or folder of that path exists (a dangling symlink does not).
bool FileExists(const QString& path);

// Creates the folder and its missing parents; true when the folder exists afterwards.
// An empty path fails.
bool CreateFolderPath(const QString& path);

// Deletes the files of the folder tree whose extension equals the given one (letter
// case ignored) and removes sub-folders that became empty. True when nothing else
// remained in the tree. Symlinks are never followed.
bool DeleteClassFiles(const QString& folder, const QString& extension);

// Number of files in the folder tree (symlinked folders are not entered); 0 when the
// folder cannot be listed.
int CountFilesInTree(const QString& folder);

// True when the file's size is 0 or its status cannot be read.
bool IsFileEmpty(const QString& path);

// True when the file looks like text: after an optional UTF-8 byte-order mark it holds
// no zero byte and no control byte other than tab, line feed, vertical tab, form feed
// and carriage return. A file with a UTF-16 byte-order mark is text. A file that
// cannot be opened counts as text (opening it as a document then reports the error).
bool IsTextFile(const QString& path);

// The system's text for an errno value; "Unknown Error" when the system has none.
QString GetSystemErrorText(int errorCode);

// Moves a file or folder to a new path (the rename of the project tree and the file
// views; asking for the name is the windows' part). Nothing moves when both name the
// same path. An existing target is never replaced. False, with the reason in error,
// when the move failed.
bool RenamePath(const QString& oldPath, const QString& newPath, QString* error = nullptr);

// Moves a file or folder with its contents to the user's trash. False, with the reason
// in error, when that failed.
bool MoveToRecycleBin(const QString& path, QString* error = nullptr);

// Replaces a file, keeping the old one in the trash: an existing file at the target goes
// to the trash, then commit puts the new file in place. When commit fails the old file
// comes back from the trash, so the target is never left empty. commit's result;
// notTrashed (when given) tells that an old file could not go to the trash and was replaced.
bool ReplaceThroughTrash(const QString& target, const std::function<bool()>& commit, bool* notTrashed = nullptr);
