/*
 * Turns a line and column into a text position by stepping through the control's characters,
 * keeping its place between calls. The text length, line count and tab width are read once at
 * construction, so a cursor is meant for one pass over unchanged text.
 */
#include "editors/ColumnCursor.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>

ColumnCursor::ColumnCursor(QsciScintillaBase& editor) : m_editor(editor)
{
    m_length = m_editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    m_lines = m_editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    // At least 1, because the tab stop calculation divides by it.
    m_tabWidth = std::max(1L, m_editor.SendScintilla(QsciScintillaBase::SCI_GETTABWIDTH));
}

long ColumnCursor::position(int line, int column)
{
    if (line < 0 || line >= m_lines)
        return m_editor.SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, line, column);
    // The walk only goes forward, so another line or a smaller column restarts it at the line
    // start.
    if (line != m_line || column < m_column) {
        m_line = line;
        m_column = 0;
        m_position = m_editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    }
    while (m_column < column && m_position < m_length) {
        const char ch = char(m_editor.SendScintilla(QsciScintillaBase::SCI_GETCHARAT, m_position));
        if (ch == '\r' || ch == '\n')
            break;
        if (ch == '\t') {
            // With tab width 8, a tab at column 3 reaches column 8. A request for column 5 stops
            // before it and keeps column 3, so a later request for column 8 can still cross the
            // tab.
            const long next = (m_column / m_tabWidth + 1) * m_tabWidth;
            if (next > column)
                break; // a column inside the tab is the tab's own position
            m_column = next;
            ++m_position;
        } else {
            ++m_column;
            m_position = m_editor.SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, m_position);
        }
    }
    return m_position;
}
