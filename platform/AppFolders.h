#pragma once

#include <QString>

// The folders the program lives in and writes to, in their Linux form:
// the program folder (the executable's), the per-user folder (XDG config + title),
// the documents folder (XDG documents + title) and the private temporary folder.
namespace AppFolders {

// Title used for the per-user and documents folders.
QString applicationTitle();

// Folder of the running executable, without a trailing separator.
QString programFolder();

// XDG config folder + "/" + title; created when missing. Empty when it cannot be made.
QString perUserFolder();

// XDG documents folder + "/" + title (not created here).
QString documentsFolder();

// A folder only this user can enter: system temp + "/RURozu_tmp-" + uid, mode 0700.
// Created on first use; refuses (returns empty) a path that exists but is a symlink,
// is owned by someone else or is open to others, so no other user can plant files in it.
QString tempFolder();

// Removes what the temporary folder holds, never the folder itself nor anything outside it.
void emptyTempFolder();

} // namespace AppFolders
