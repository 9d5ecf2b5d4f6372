/*
 * Each query becomes one or more messages to the view, passed through send, which answers 0 once
 * the view is gone. Two methods check the view themselves: textRange, which has a buffer to fill,
 * and eolMode, where 0 would be a real answer.
 */
#include "refactor/ui/VemtoEditText.h"

#include "editors/VemtoView.h"

#include <Qsci/qsciscintillabase.h>

VemtoEditText::VemtoEditText(VemtoView* view) : target(view) {}

void VemtoEditText::setView(VemtoView* next)
{
    target = next;
}

long VemtoEditText::send(unsigned int message, unsigned long wParam, long lParam) const
{
    return target ? target->SendMessage(message, wParam, lParam) : 0;
}

int VemtoEditText::selectionStart() const
{
    return int(send(QsciScintillaBase::SCI_GETSELECTIONSTART));
}

int VemtoEditText::selectionEnd() const
{
    return int(send(QsciScintillaBase::SCI_GETSELECTIONEND));
}

int VemtoEditText::length() const
{
    return int(send(QsciScintillaBase::SCI_GETLENGTH));
}

int VemtoEditText::lineFromPosition(int position) const
{
    return int(send(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
}

int VemtoEditText::column(int position) const
{
    return int(send(QsciScintillaBase::SCI_GETCOLUMN, static_cast<unsigned long>(position)));
}

int VemtoEditText::findColumn(int line, int column) const
{
    return int(send(QsciScintillaBase::SCI_FINDCOLUMN, static_cast<unsigned long>(line), column));
}

char VemtoEditText::charAt(int position) const
{
    return char(send(QsciScintillaBase::SCI_GETCHARAT, static_cast<unsigned long>(position)));
}

// A position is styled only when it lies below the end-styled mark, hence the <= in the test. With
// the mark at 100, asking for 100 styles the text from 0 up to, but not including, 101.
int VemtoEditText::styleAt(int position) const
{
    // The lexer styles what is shown first: a place further on is styled when asked for.
    if (send(QsciScintillaBase::SCI_GETENDSTYLED) <= position)
        send(QsciScintillaBase::SCI_COLOURISE, 0, position + 1);
    return int(send(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(position)));
}

QByteArray VemtoEditText::textRange(int start, int end) const
{
    if (!target || end <= start)
        return QByteArray();
    // The fields follow the layout of Scintilla's own text range structure, so their order and
    // types must stay as they are.
    struct
    {
        long cpMin;
        long cpMax;
        char* text;
    } range{start, end, nullptr};
    // The message writes a terminating NUL after the text, so the buffer has one spare byte that
    // the resize drops: 5 to 9 needs five bytes and returns four.
    QByteArray buffer(end - start + 1, '\0');
    range.text = buffer.data();
    target->SendMessage(QsciScintillaBase::SCI_GETTEXTRANGE, 0, reinterpret_cast<long>(&range));
    buffer.resize(end - start);
    return buffer;
}

int VemtoEditText::lineIndentation(int line) const
{
    return int(send(QsciScintillaBase::SCI_GETLINEINDENTATION, static_cast<unsigned long>(line)));
}

int VemtoEditText::indentWidth() const
{
    return int(send(QsciScintillaBase::SCI_GETINDENT));
}

int VemtoEditText::tabWidth() const
{
    return int(send(QsciScintillaBase::SCI_GETTABWIDTH));
}

int VemtoEditText::eolMode() const
{
    // Scintilla's value 0 means CRLF, so a missing view has to name Lf explicitly.
    return target ? int(send(QsciScintillaBase::SCI_GETEOLMODE)) : Lf;
}
