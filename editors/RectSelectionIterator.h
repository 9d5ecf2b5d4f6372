#pragma once

class CScintillaCtrl;

// Walks the line parts of a rectangular selection, top to bottom. A part is the text of a
// line between the rectangle's columns; lines too short to reach the left column give none.
class RectSelectionIterator
{
public:
    explicit RectSelectionIterator(CScintillaCtrl& control);

    // The next part; false when the lines are done.
    bool next(long& start, long& end);

private:
    CScintillaCtrl& m_control;
    long m_startColumn;
    long m_endColumn;
    long m_line;
    long m_lastLine;
};
