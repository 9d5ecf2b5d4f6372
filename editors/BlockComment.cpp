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

struct Range {
    long start;
    long end;
};

Range commentRange(CScintillaCtrl& control, bool pullBack)
{
    Range r{ send(control, Sci::SCI_GETSELECTIONSTART), send(control, Sci::SCI_GETSELECTIONEND) };
    if (r.start == r.end) {
        const long line = send(control, Sci::SCI_LINEFROMPOSITION, send(control, Sci::SCI_GETCURRENTPOS));
        r.start = send(control, Sci::SCI_GETLINEINDENTPOSITION, line);
        r.end = send(control, Sci::SCI_GETLINEENDPOSITION, line);
    } else if (pullBack) {
        // A selection ending at the start of a line after a two-character line end stops at
        // the end of the line before.
        const long line = send(control, Sci::SCI_LINEFROMPOSITION, r.end);
        if (line > 0 && r.end - 2 == send(control, Sci::SCI_GETLINEENDPOSITION, line - 1))
            r.end -= 2;
    }
    return r;
}

void removeRange(CScintillaCtrl& control, long from, long to)
{
    send(control, Sci::SCI_SETSEL, from, to);
    send(control, Sci::SCI_REPLACESEL, 0, reinterpret_cast<long>(""));
}

} // namespace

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
    const Range r = commentRange(control, true);
    if (send(control, Sci::SCI_GETSTYLEAT, r.start) == syntax.commentStyle || send(control, Sci::SCI_GETSTYLEAT, r.end) == syntax.commentStyle)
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
    const Range r = commentRange(control, syntax.pullBackUncomment);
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
