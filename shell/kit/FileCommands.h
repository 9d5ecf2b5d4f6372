#pragma once

#include <QString>

// The rename and delete commands of a file, with their questions and failure messages.

// Asks for a new name (DlgRename) and moves the file there. The new path; empty on Cancel
// or when the move failed (reported). Names differing only in case are different files
// here, so such a rename moves the file too.
QString RenameFileCommand(const QString& path);

// Asks "Delete <path> ?" and moves the file to the trash; false on Cancel or failure
// (reported as "Failed to delete").
bool DeleteFilesCommand(const QString& path);
