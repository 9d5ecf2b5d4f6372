#pragma once

class QsciScintillaBase;

// Finds the position of a line and column as the edit control's own column search does: a
// tab reaches the next tab stop, a character of several bytes counts once, the end of the
// line (or of the text) stops the search. It walks on from the place it found last when the
// next column lies further on the same line, so the errors of one long line, taken in order,
// cost one walk of the line instead of one each. The text must not change while it is used.
class ColumnCursor
{
public:
    explicit ColumnCursor(QsciScintillaBase& editor);

    long position(int line, int column);

private:
    QsciScintillaBase& m_editor;
    long m_length = 0;
    long m_lines = 0;
    long m_tabWidth = 8;
    int m_line = -1;       // the line of the last place found, -1 before the first
    long m_column = 0;     // its column
    long m_position = 0;   // and its position
};
