#pragma once

#include "editors/CGenericEditorView.h"
#include "refactor/ChangeDocument.h"

#include <vector>

class CScintillaCtrl;

// An open editor's text as the change objects see it: the edit control's own document, so
// that changes keep markers and folds and undo together. A line whose whole text a change
// deletes and inserts again elsewhere (a statement moved into a new method) takes its
// bookmarks and breakpoints along.
class ScintillaChangeDocument : public ChangeDocument
{
public:
    ScintillaChangeDocument(CScintillaCtrl& control, int tabWidth);

    int length() const override;
    QByteArray textRange(int start, int end) const override;
    int findColumn(int line, int column) const override;
    int lineFromPosition(int position) const override;
    int lineStart(int line) const override;
    void insertText(int position, const QByteArray& text) override;
    void deleteText(int position, int length) override;
    int tabWidth() const override { return tab; }
    void beginUndoAction() override;
    void endUndoAction() override;

private:
    // The text of a deleted line and the marks that stood on it, until it comes back.
    struct MovedLine
    {
        QByteArray text;
        CGenericEditorView::LineMarks marks;
    };
    void noteMovedLines(int position, int count);
    void placeMovedLines(int position, const QByteArray& text);
    // At the end of the changes: a line that came back by an insertion made before its
    // deletion takes its marks where the text holds it once.
    void placeLinesInsertedEarlier();

    CScintillaCtrl& control;
    int tab;
    CGenericEditorView* marked;
    std::vector<MovedLine> moved;
    std::vector<QByteArray> insertedLines; // trimmed, of every insertion
};
