#pragma once

#include <QByteArray>

class CScintillaCtrl;

// Folding with labels: a collapsed header shows its kind's label and the tail of its block's
// last line in a box after its text (Scintilla's fold display text in style 39); toggling
// records whether the block is expanded in the last line's key/value list and moves the caret
// and selection out of the hidden text; collapsed headers get the fold-margin markers 22 and 24.
class FoldLabels
{
public:
    explicit FoldLabels(CScintillaCtrl& control) : m_control(control) {}

    // The last line of a header's block (with the else-line addition while labels are on).
    int lastLineOfBlock(int header);
    // Stock toggle, extended; a line that is no header stands for its fold parent.
    void toggle(int line);
    // SCI_FOLDLINE's actions: 0 contract, 1 expand, 2 toggle.
    void foldLine(int line, int action);
    // Label mode switched: shows or hides the boxes of every collapsed header.
    void modeChanged();
    // The text shown in a collapsed header's box.
    QByteArray displayText(int header);
    // The end of the block's last line shown on a collapsed header, or -1.
    int blockEndOf(int header, int lastLine);

private:
    void collapse(int header);
    void expand(int header);
    void moveSelectionOut(int header);
    void updateMarkers(int header, bool collapsed);
    int headerOf(int line);

    CScintillaCtrl& m_control;
};
