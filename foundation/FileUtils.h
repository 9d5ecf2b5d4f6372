#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Small tests and operations on files and folders.

// The one way the program writes a file. The bytes go to a temporary file in the same
// folder; every write and the sync are checked, then it is renamed over the target. A file
// being replaced keeps its owner and group, its mode and its extended attributes; a symbolic
// link keeps pointing at it. A file with several names (hard links), and one whose owner or
// group a new file could not be given (the writer is not its owner), is written in place
// instead, after its new size was reserved and a synced copy of the new text was made, so
// that every name shows the new text and the file stays its owner's. On any
// failure the old file (when there was one) is left whole, false is returned and, when
// error is given, it receives the reason.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Copies a file through writeFileAtomically, with the source's extended attributes (a file
// system that holds none takes the copy without them); false with the reason when the source
// cannot be read or the copy cannot be written.
bool copyFileAtomically(const QString& from, const QString& to, QString* error = nullptr);

// Why writeFileAtomically would not replace the file, as far as that can be told before
// writing: it is missing or no file, cannot be read, is read-only (a file without its
// owner's write bit counts as read-only, also for the super-user) or its folder cannot be
// written. Empty when nothing stands in the way.
QString checkReplaceable(const QString& path);
// Why a new file cannot be made at the path: something exists there, its folder is missing
// or cannot be written. Empty when nothing stands in the way.
QString checkCreatable(const QString& path);
// Why the file could not be removed: its folder cannot be written. Empty when nothing stands
// in the way (also when there is no file).
QString checkRemovable(const QString& path);

// Tests make writes fail without a full disk: while a fault is set, writeFileAtomically asks
// it before each write with the target path and the offset in the new text; a non-zero
// answer is the errno that write fails with. An empty function removes it.
using WriteFault = std::function<int(const QString& path, qint64 offset)>;
void setWriteFaultForTests(WriteFault fault);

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
// cannot be opened counts as text (opening it as a document then reports the error);
// a path that names no regular file (a folder, a named pipe, a device) is no text.
bool IsTextFile(const QString& path);

// The system's text for an errno value; "Unknown Error" when the system has none.
QString GetSystemErrorText(int errorCode);

// Moves a file or folder to a new path (the rename of the project tree and the file
// views; asking for the name is the windows' part). Nothing moves when both name the
// same path. An existing target is never replaced. False, with the reason in error,
// when the move failed.
bool RenamePath(const QString& oldPath, const QString& newPath, QString* error = nullptr);

// Swaps two existing paths (files or folders) in one step: each then names what the other
// named, and nobody sees either missing. False, with the reason in error, when the file
// system cannot (then neither moved); unsupported tells that it has no such swap at all.
bool ExchangePaths(const QString& first, const QString& second, QString* error = nullptr, bool* unsupported = nullptr);

// Moves a file or folder with its contents to the user's trash. False, with the reason
// in error, when that failed.
bool MoveToRecycleBin(const QString& path, QString* error = nullptr);

// Replaces a file, keeping the old one in the trash: an existing file at the target goes
// to the trash, then commit puts the new file in place. When commit fails the old file
// comes back from the trash, so the target is never left empty. commit's result;
// notTrashed (when given) tells that an old file could not go to the trash and was replaced.
bool ReplaceThroughTrash(const QString& target, const std::function<bool()>& commit, bool* notTrashed = nullptr);
