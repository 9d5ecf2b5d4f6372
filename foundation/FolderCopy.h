#pragma once

#include <QString>

// Copies of whole folder trees.

// What to copy where. The threaded copy always replaces existing files.
struct FolderCopyTask
{
    QString source;
    QString target;
    bool failIfExists = false;
};

// Copies the source tree into the target on the caller's thread, creating the target
// and its parents. With failIfExists, the copy stops at the first file that already
// exists. Returns 0 when everything was copied, else the errno of the first failure
// (a missing source folder is a failure: ENOENT).
int CopyFolderTree(const FolderCopyTask& task);

// Starts a detached thread (below normal priority) that copies the tree, replacing
// existing files, with a thread of its own for every sub-folder. Nobody waits for it;
// every error is swallowed inside the thread.
void CopyFolderTreeThread(const FolderCopyTask& task);

// Waits until no threaded folder copy is running any more, at most timeoutMs
// (negative: no limit). True when none runs. For shutdown and tests.
bool WaitForFolderCopyThreads(int timeoutMs);
