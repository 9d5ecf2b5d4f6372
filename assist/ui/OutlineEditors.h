#pragma once

#include <QString>

class AdmFile;
class ShellDocument;
class SourceFileInfo;

// What the outline panes ask of the editors: opening a place, the text of an open document,
// folding in the active editor view, and the document side of the class view. The editors
// implement it; until they do, the defaults open nothing.
class OutlineEditors
{
public:
    virtual ~OutlineEditors() = default;

    // Opens the file (or activates its open document) and puts the caret on a 1-based line
    // and column (column 0: the line's start); false when the file could not be opened.
    virtual bool showPosition(const QString& path, int line, int column) { (void)path, (void)line, (void)column; return false; }
    // The same for a place of the file's last parse: an open document moves it by the edits
    // made since that parse; selectWord selects the word there.
    virtual bool showParsedPosition(const QString& path, int line, int column, bool selectWord)
    {
        (void)selectWord;
        return showPosition(path, line, column);
    }
    // The text of the file's open document (unsaved edits included); a null string when the
    // file is not open.
    virtual QString openDocumentText(const QString& path) const { (void)path; return QString(); }
    // The active editor view folds (collapse) or unfolds the block at a 0-based line;
    // false without an active editor view.
    virtual bool toggleFoldAt(int line, bool collapse) { (void)line, (void)collapse; return false; }
    // The active editor view re-reads its caret's place in the outline at its next idle step.
    virtual void requestOutlineSync() {}

    // A document's file node and its parsed source (null when it has none).
    virtual AdmFile* documentFileNode(ShellDocument* document) const { (void)document; return nullptr; }
    virtual SourceFileInfo* documentSource(ShellDocument* document) const { (void)document; return nullptr; }
    // Parses the open document again when its text changed since its last parse.
    virtual void reparseDocument(ShellDocument* document) { (void)document; }
};
