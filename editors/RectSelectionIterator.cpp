/*
 * Turns a rectangular selection into one text range per line. The constructor reads the selection
 * once, and next() then works from those stored lines and columns.
 */
#include "editors/RectSelectionIterator.h"

#include "editcontrol/CScintillaCtrl.h"

#include <algorithm>

namespace {
using Sci = QsciScintillaBase;
}

RectSelectionIterator::RectSelectionIterator(CScintillaCtrl& control)
    : m_control(control)
{
    const long start = control.SendMessage(Sci::SCI_GETSELECTIONSTART);
    const long end = control.SendMessage(Sci::SCI_GETSELECTIONEND);
    const long a = control.SendMessage(Sci::SCI_GETCOLUMN, start);
    const long b = control.SendMessage(Sci::SCI_GETCOLUMN, end);
    // A rectangle drawn from its top right corner has its start column on the right.
    m_startColumn = std::min(a, b);
    // Corners at columns 10 and 4 give the range 4 to 10.
    m_endColumn = std::max(a, b);
    m_line = control.SendMessage(Sci::SCI_LINEFROMPOSITION, start);
    m_lastLine = control.SendMessage(Sci::SCI_LINEFROMPOSITION, end);
}

bool RectSelectionIterator::next(long& start, long& end)
{
    while (m_line <= m_lastLine) {
        // The line advances before the test, so a skipped line is not tried again.
        const long line = m_line++;
        start = m_control.SendMessage(Sci::SCI_FINDCOLUMN, line, m_startColumn);
        // Columns past the line end stop there: for columns 4 to 10, a line of 6 columns gives 4
        // to 6, and one of 3 gives an empty part and is skipped.
        end = m_control.SendMessage(Sci::SCI_FINDCOLUMN, line, m_endColumn);
        if (start < end)
            return true;
    }
    return false;
}
