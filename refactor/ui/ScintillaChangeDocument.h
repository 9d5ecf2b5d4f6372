#pragma once

#include "refactor/ChangeDocument.h"

class CScintillaCtrl;

// An open editor's text as the change objects see it: the edit control's own document, so
// that changes keep markers and folds and undo together.
class ScintillaChangeDocument : public ChangeDocument
{
public:
    ScintillaChangeDocument(CScintillaCtrl& control, int tabWidth) : control(control), tab(tabWidth) {}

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
    CScintillaCtrl& control;
    int tab;
};
