#pragma once

#include <QString>

#include <functional>

// Copies of whole folder trees. A file that already exists at the target is replaced only
// once its new copy is whole (the one file writer), so a copy that fails, a full disk say,
// leaves it as it was; a new file appears only whole.

// Told of each file, link or folder that could not be copied: its target path and the reason.
// A threaded copy tells it on its worker threads.
using FolderCopyFailure = std::function<void(const QString& target, const QString& reason)>;

// What to copy where. The threaded copy always replaces existing files.
struct FolderCopyTask
{
    QString source;
    QString target;
    bool failIfExists = false;
    FolderCopyFailure onFailure; // may be empty
    // The synchronous copy goes on after a failure (each one told) instead of stopping.
    bool keepGoing = false;
};

// Copies the source tree into the target on the caller's thread, creating the target
// and its parents. With failIfExists, the copy stops at the first file that already
// exists; with keepGoing it copies what it can. Returns 0 when everything was copied, else
// the errno of the first failure (a missing source folder is a failure: ENOENT).
int CopyFolderTree(const FolderCopyTask& task);

// Starts a detached thread (below normal priority) that copies the tree, replacing
// existing files, with a thread of its own for every sub-folder. Nobody waits for it; its
// failures go to the task's onFailure, else nowhere.
void CopyFolderTreeThread(const FolderCopyTask& task);

// Waits until no threaded folder copy is running any more, at most timeoutMs
// (negative: no limit). True when none runs. For shutdown and tests.
bool WaitForFolderCopyThreads(int timeoutMs);
