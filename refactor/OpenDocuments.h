#pragma once

#include <QString>

class ChangeDocument;

// The editors that have files open, as the refactoring reaches them (the shell implements it;
// without one no file is open). Paths are compared exactly.
class OpenDocuments
{
public:
    virtual ~OpenDocuments() = default;

    // The text of the editor that has the file open, for applying changes as one undo action;
    // null when none has. Valid until the next call of this role.
    virtual ChangeDocument* openText(const QString& path) { return nullptr; }
    virtual bool isOpen(const QString& path) { return false; }
    virtual bool hasUnsavedChanges(const QString& path) { return false; }
    // After the changes: writes the document to its file in its own encoding and line ends,
    // records the write time (no external-change question follows), sets the save point and
    // empties the undo buffer. False with the reason when the file cannot be written.
    virtual bool saveApplied(const QString& path, QString& reason) { return false; }
    // Reloads the document from its file, keeping bookmarks, breakpoints and the caret.
    virtual void reloadKeepingMarks(const QString& path) {}
    // Closes the document without asking (it counts as unmodified).
    virtual void closeDocument(const QString& path) {}
    // The file was renamed: the document takes the new path.
    virtual void pathChanged(const QString& oldPath, const QString& newPath) {}
    // A file was renamed, created or deleted on disk (by an apply or an undo): the workspace's
    // file nodes, and with them the build's file list, follow at once.
    virtual void fileRenamed(const QString& oldPath, const QString& newPath) {}
    virtual void fileCreated(const QString& path) {}
    virtual void fileDeleted(const QString& path) {}

    // The role's quiet default: nothing is open.
    static OpenDocuments& none();
};
