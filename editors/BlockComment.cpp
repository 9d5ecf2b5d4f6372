#include "editors/BlockComment.h"

#include "editcontrol/CScintillaCtrl.h"

#include <cstring>

namespace BlockComment {

namespace {

using Sci = QsciScintillaBase;

long send(CScintillaCtrl& control, unsigned int message, long wParam = 0, long lParam = 0)
{
    return control.SendMessage(message, static_cast<unsigned long>(wParam), lParam);
}

char charAt(CScintillaCtrl& control, long p)
{
    return p < 0 ? '\0' : char(send(control, Sci::SCI_GETCHARAT, p));
}

// Whether the characters from p on spell the text.
bool spells(CScintillaCtrl& control, long p, const char* text)
{
    for (size_t i = 0; text[i]; ++i)
        if (charAt(control, p + long(i)) != text[i])
            return false;
    return true;
}

void removeRange(CScintillaCtrl& control, long from, long to)
{
    send(control, Sci::SCI_SETSEL, from, to);
    send(control, Sci::SCI_REPLACESEL, 0, reinterpret_cast<long>(""));
}

} // namespace

long SelectionEnd(CScintillaCtrl& control, long start, long end)
{
    const long line = send(control, Sci::SCI_LINEFROMPOSITION, end);
    if (end > start && line > 0 && end == send(control, Sci::SCI_POSITIONFROMLINE, line)) {
        const long previousEnd = send(control, Sci::SCI_GETLINEENDPOSITION, line - 1);
        if (previousEnd > start)
            return previousEnd;
    }
    return end;
}

Range CommentRange(CScintillaCtrl& control)
{
    Range r{ send(control, Sci::SCI_GETSELECTIONSTART), send(control, Sci::SCI_GETSELECTIONEND) };
    if (r.start == r.end) {
        const long line = send(control, Sci::SCI_LINEFROMPOSITION, send(control, Sci::SCI_GETCURRENTPOS));
        r.start = send(control, Sci::SCI_GETLINEINDENTPOSITION, line);
        r.end = send(control, Sci::SCI_GETLINEENDPOSITION, line);
    } else {
        r.end = SelectionEnd(control, r.start, r.end);
    }
    return r;
}

bool HoldsStyle(CScintillaCtrl& control, const Range& range, int style)
{
    if (style < 0)
        return false;
    for (long p = range.start; p < range.end; ++p)
        if (send(control, Sci::SCI_GETSTYLEAT, p) == style)
            return true;
    return false;
}

long FindCommentDelimiter(CScintillaCtrl& control, long p, bool opening, bool markup, const char* openingText, const char* closingText)
{
    if (!markup) {
        if (opening) {
            for (long d : { 0L, -1L, -2L })
                if (charAt(control, p + d) == '/' && charAt(control, p + d + 1) == '*')
                    return p + d;
        } else {
            for (long d : { -1L, 0L, 1L })
                if (charAt(control, p + d) == '/' && charAt(control, p + d - 1) == '*')
                    return p + d;
        }
        return -1;
    }
    if (opening) {
        for (long d = 0; d >= -4; --d)
            if (spells(control, p + d, openingText))
                return p + d;
    } else {
        const long back = long(std::strlen(closingText)) - 1;
        for (long d = -1; d <= back; ++d)
            if (p + d >= back && spells(control, p + d - back, closingText))
                return p + d;
    }
    return -1;
}

void Comment(CScintillaCtrl& control, const BlockCommentSyntax& syntax)
{
    const Range r = CommentRange(control);
    // A comment inside would end the new one early: its closing delimiter ends both.
    if (HoldsStyle(control, r, syntax.commentStyle) || send(control, Sci::SCI_GETSTYLEAT, r.end) == syntax.commentStyle)
        return;
    send(control, Sci::SCI_BEGINUNDOACTION);
    send(control, Sci::SCI_INSERTTEXT, r.end, reinterpret_cast<long>(syntax.closing));
    send(control, Sci::SCI_INSERTTEXT, r.start, reinterpret_cast<long>(syntax.opening));
    send(control, Sci::SCI_ENDUNDOACTION);
    const long n = long(std::strlen(syntax.opening));
    send(control, Sci::SCI_SETSELECTIONSTART, r.start + n);
    send(control, Sci::SCI_SETSELECTIONEND, r.end + n);
}

void Uncomment(CScintillaCtrl& control, const BlockCommentSyntax& syntax)
{
    const Range r = CommentRange(control);
    const long c = FindCommentDelimiter(control, r.start, true, syntax.markup, syntax.opening, syntax.closing);
    const long d = FindCommentDelimiter(control, r.end, false, syntax.markup, syntax.opening, syntax.closing);
    if (c < 0 || d < 0)
        return;
    const long closing = long(std::strlen(syntax.closing));
    const long opening = long(std::strlen(syntax.opening));
    if (syntax.groupedUncomment)
        send(control, Sci::SCI_BEGINUNDOACTION);
    removeRange(control, d - closing + 1, d + 1);
    removeRange(control, c, c + opening);
    if (syntax.groupedUncomment)
        send(control, Sci::SCI_ENDUNDOACTION);
    send(control, Sci::SCI_SETSEL, c, d - closing - opening + 1);
}

} // namespace BlockComment
