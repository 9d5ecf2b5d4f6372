/*
 * Indents lines after the text above them and adds or removes comment marks, working through
 * messages to the edit control. Style numbers tell real braces and comments from the same
 * characters in strings or markup, so one algorithm serves script files and the Java blocks of a
 * page. reindentLines brings the styling up to date, carries one indentation from line to line and
 * finally places the caret. comment and uncomment rely on the view's m_isCommentAt answer. Every
 * insertion or deletion shifts the positions behind it, so edits run from back to front or
 * positions are read again.
 */
#include "editors/CLikeIndenter.h"

#include "editors/BlockComment.h"

#include "editcontrol/CScintillaCtrl.h"

#include <algorithm>

namespace {
using Sci = QsciScintillaBase;
} // namespace

// Block comment, doc comment and its keywords; operator; unterminated string.
const CLikeIndenter::Styles CLikeIndenter::JavaStyles{ 0x1F, { 1, 3, 17, 18 }, -1, 10, 12, 51, false };
// The server-side comments (block, line, doc); operator; unterminated string.
const CLikeIndenter::Styles CLikeIndenter::ServerScriptStyles{ 0xFF, { 57, 58, 59, -1 }, 58, 65, 66, 50, true };

bool CLikeIndenter::Styles::isComment(int style) const
{
    // Unused slots hold -1, which matches no style read through styleAt, since masked values are
    // not negative.
    return std::find(std::begin(comments), std::end(comments), style) != std::end(comments);
}

long CLikeIndenter::send(unsigned int message, unsigned long wParam, long lParam) const
{
    return m_control.SendMessage(message, wParam, lParam);
}

int CLikeIndenter::indentWidth() const
{
    const int indent = int(send(Sci::SCI_GETINDENT));
    // An indent of 0 means the tab width. The result is at least 1 because reindentLines divides
    // by it.
    return indent > 0 ? indent : std::max(1, int(send(Sci::SCI_GETTABWIDTH)));
}

int CLikeIndenter::lineIndentation(int line) const
{
    return int(send(Sci::SCI_GETLINEINDENTATION, line));
}

int CLikeIndenter::styleAt(int position) const
{
    // The mask drops the bits above the style number: with 0x1F a byte of 0x25 reads as style 5.
    return int(send(Sci::SCI_GETSTYLEAT, position)) & m_styles.mask;
}

int CLikeIndenter::charAt(int position) const
{
    // Bytes above 127 may arrive as negative numbers; the mask brings them into 0 to 255.
    return int(send(Sci::SCI_GETCHARAT, position)) & 0xFF;
}

bool CLikeIndenter::lineBlank(int line) const
{
    // A line of only blanks and tabs counts as blank too, because its indentation then reaches the
    // line end.
    return send(Sci::SCI_GETLINEINDENTPOSITION, line) == send(Sci::SCI_GETLINEENDPOSITION, line);
}

bool CLikeIndenter::commentOpenAtEnd(int line) const
{
    // The last character may end a comment ("/* a */", " */"); the line end after it is
    // styled as what goes on, which a closed comment is not.
    const int end = int(send(Sci::SCI_GETLINEENDPOSITION, line));
    return end < send(Sci::SCI_GETLENGTH) && m_styles.isBlockComment(styleAt(end));
}

int CLikeIndenter::reindentLines(int first, int last)
{
    const int width = indentWidth();
    const int caret = int(send(Sci::SCI_GETCURRENTPOS));
    const int caretLine = int(send(Sci::SCI_LINEFROMPOSITION, caret));
    int caretColumn = 0;
    int oldIndent = 0;
    // The caret's column and the old indentation must be read before the loop changes the line;
    // they are needed only when the caret is on the last line.
    if (caretLine == last) {
        caretColumn = int(send(Sci::SCI_GETCOLUMN, caret));
        oldIndent = lineIndentation(last);
    }
    // Everything below decides by style, so the text is lexed up to the start of the last line or
    // the caret, whichever is further.
    send(Sci::SCI_COLOURISE, 0, std::max<long>(send(Sci::SCI_POSITIONFROMLINE, last), caret));
    // The indentation starts from the line above and is carried through the loop, so each line
    // builds on the result for the one before it.
    int indent = first > 0 ? lineIndentation(first - 1) : 0;
    bool continuesComment = false;
    for (int i = first; i <= last; ++i) {
        bool afterComment = false;
        continuesComment = false;
        if (i > 0) {
            // Positions are fetched anew for each line, because setting the indentation of the
            // previous one may have moved them.
            const int start = int(send(Sci::SCI_POSITIONFROMLINE, i - 1));
            const int end = int(send(Sci::SCI_GETLINEENDPOSITION, i - 1));
            // On an empty line end - 1 would fall into the line before, so the start is the lower
            // limit.
            const int endStyle = styleAt(std::max(start, end - 1));
            const int startStyle = styleAt(start);
            const int label = int(send(EditMsg::SCI_GETLABELPOS, i - 1));
            const bool labelledHeader = (send(Sci::SCI_GETFOLDLEVEL, i - 1) & Sci::SC_FOLDLEVELHEADERFLAG) && label >= 0;
            if (end > start && m_styles.isComment(endStyle) && commentOpenAtEnd(i - 1) && (labelledHeader || !m_styles.markup)) {
                if (labelledHeader) {
                    int p = label;
                    while (p < end && !m_styles.isComment(styleAt(p)))
                        ++p;
                    indent = int(send(Sci::SCI_GETCOLUMN, p)) + 1;
                }
                continuesComment = true;
                afterComment = true;
            } else if (!m_styles.markup && m_styles.isComment(startStyle)) {
                // The comment ended on the previous line. Rounding down to a full step drops the
                // extra star column: with width 4, a closing line at column 5 gives 4.
                indent = lineIndentation(i - 1) / width * width;
                afterComment = true;
            } else {
                // Only the last brace within reach counts. With width 4, "} else {" at indentation
                // 4 gives 8, while "{ }" adds nothing. A closing brace needs no step back here, as
                // its own line was already moved out.
                for (int p = end - 1; p >= start && p >= end - m_styles.braceLookBack; --p) {
                    const int c = charAt(p);
                    if ((c == '{' || c == '}') && styleAt(p) == m_styles.braceOperator) {
                        if (c == '{')
                            indent += width;
                        break;
                    }
                }
            }
        }
        if (!afterComment) {
            const int at = int(send(Sci::SCI_GETLINEINDENTPOSITION, i));
            // A line that starts with a closing brace takes the indentation of the line holding
            // its partner. Without a partner the carried value stays.
            if (charAt(at) == '}' && styleAt(at) == m_styles.braceOperator) {
                const int partner = int(send(Sci::SCI_BRACEMATCH, at));
                if (partner >= 0)
                    indent = lineIndentation(int(send(Sci::SCI_LINEFROMPOSITION, partner)));
            }
        }
        send(Sci::SCI_SETLINEINDENTATION, i, std::max(0, indent));
    }
    // Text and caret are adjusted only for a single line that holds the caret, as after Enter;
    // longer ranges just get their indentation.
    if (first == last && caretLine == last) {
        const int indentPosition = int(send(Sci::SCI_GETLINEINDENTPOSITION, last));
        const int prevStart = last > 0 ? int(send(Sci::SCI_POSITIONFROMLINE, last - 1)) : 0;
        const int prevEnd = last > 0 ? int(send(Sci::SCI_GETLINEENDPOSITION, last - 1)) : 0;
        // An empty line inside a comment gets its star, with the caret behind it.
        if (continuesComment && lineBlank(last)) {
            send(Sci::SCI_INSERTTEXT, indentPosition, reinterpret_cast<long>("*"));
            send(Sci::SCI_GOTOPOS, indentPosition + 1);
        } else if (last > 0 && prevEnd > prevStart && styleAt(prevEnd - 1) == m_styles.unterminatedString) {
            // Walks back to the opening quote, whose kind decides how the split literal is
            // repaired.
            int open = prevEnd - 1;
            while (open > prevStart && styleAt(open - 1) == m_styles.unterminatedString)
                --open;
            if (charAt(open) == '\'') {
                send(Sci::SCI_INSERTTEXT, prevEnd, reinterpret_cast<long>("'"));
                send(Sci::SCI_GOTOPOS, send(Sci::SCI_GETLINEINDENTPOSITION, last));
            } else {
                // Splitting "abcd" after b leaves "ab above and cd" below; this turns them into
                // "ab" + and "cd". The lower line is edited first, because inserting at prevEnd
                // would shift indentPosition. The caret ends behind the new quote.
                send(Sci::SCI_INSERTTEXT, indentPosition, reinterpret_cast<long>("\""));
                send(Sci::SCI_INSERTTEXT, prevEnd, reinterpret_cast<long>("\" +"));
                send(Sci::SCI_GOTOPOS, send(Sci::SCI_GETLINEINDENTPOSITION, last) + 1);
            }
        } else {
            // Keeps the caret's distance from the indentation: column 10 with the old indentation
            // 4 and the new one 8 gives column 14. A caret inside the old indentation moves to the
            // end of the new one.
            const int beyond = std::max(0, caretColumn - oldIndent);
            send(Sci::SCI_GOTOPOS, send(Sci::SCI_FINDCOLUMN, last, lineIndentation(last) + beyond));
        }
    }
    return last + 1;
}

void CLikeIndenter::comment()
{
    int s = int(send(Sci::SCI_GETSELECTIONSTART));
    int e = int(send(Sci::SCI_GETSELECTIONEND));
    if (s == e) {
        const int line = int(send(Sci::SCI_LINEFROMPOSITION, s));
        // Without a selection only the caret's line is commented, and a blank line is left alone.
        if (!lineBlank(line))
            send(Sci::SCI_INSERTTEXT, send(Sci::SCI_GETLINEINDENTPOSITION, line), reinterpret_cast<long>("//"));
        return;
    }
    e = int(BlockComment::SelectionEnd(m_control, s, e));
    const int lastLine = int(send(Sci::SCI_LINEFROMPOSITION, e));
    const int firstLine = int(send(Sci::SCI_LINEFROMPOSITION, s));
    // Starting at the indentation counts as a whole line too. Whole lines get "//" on each line,
    // other selections one pair of block marks.
    const bool wholeLines = e == send(Sci::SCI_GETLINEENDPOSITION, lastLine)
                            && (s == send(Sci::SCI_POSITIONFROMLINE, firstLine) || s == send(Sci::SCI_GETLINEINDENTPOSITION, firstLine));
    // Whole lines may end in a line comment ("//" before it is harmless), not in a block
    // comment that goes on past them.
    const bool endsInComment = wholeLines ? m_isCommentAt(e) && m_isCommentAt(int(send(Sci::SCI_POSITIONFROMLINE, lastLine + 1)))
                                          : m_isCommentAt(e);
    if (m_isCommentAt(s) || endsInComment)
        return;
    // A comment inside a part of a line would take in the new "*/" or end the new comment early.
    if (!wholeLines) {
        for (int p = s; p < e; ++p)
            if (m_isCommentAt(p))
                return;
    }
    // Groups the insertions so that a single undo takes them all back.
    send(Sci::SCI_BEGINUNDOACTION);
    if (!wholeLines) {
        // The closing mark goes in first, so s is still valid for the opening one. A selection of
        // 10 to 15 becomes 12 to 17, the same text between the marks.
        send(Sci::SCI_INSERTTEXT, e, reinterpret_cast<long>("*/"));
        send(Sci::SCI_INSERTTEXT, s, reinterpret_cast<long>("/*"));
        send(Sci::SCI_SETSEL, s + 2, e + 2);
    } else {
        // One blank or unindented line is enough to put all the marks at column 0; otherwise each
        // goes at its line's indentation.
        bool allIndented = true;
        for (int line = firstLine; line <= lastLine; ++line)
            if (lineBlank(line) || lineIndentation(line) == 0)
                allIndented = false;
        for (int line = firstLine; line <= lastLine; ++line) {
            if (lineBlank(line))
                continue;
            const long at = allIndented ? send(Sci::SCI_GETLINEINDENTPOSITION, line) : send(Sci::SCI_POSITIONFROMLINE, line);
            send(Sci::SCI_INSERTTEXT, at, reinterpret_cast<long>("//"));
        }
        // The line end is read again because the inserted marks have moved it.
        send(Sci::SCI_SETSEL, s, send(Sci::SCI_GETLINEENDPOSITION, lastLine));
    }
    send(Sci::SCI_ENDUNDOACTION);
}

bool CLikeIndenter::uncommentLine(int line)
{
    // At most one mark is removed, so "////" becomes "//". Returning at once also matters because
    // the second position was read before the deletion.
    for (const long at : { send(Sci::SCI_POSITIONFROMLINE, line), send(Sci::SCI_GETLINEINDENTPOSITION, line) })
        if (charAt(int(at)) == '/' && charAt(int(at) + 1) == '/') {
            send(Sci::SCI_DELETERANGE, at, 2);
            return true;
        }
    return false;
}

void CLikeIndenter::uncomment()
{
    const int s = int(send(Sci::SCI_GETSELECTIONSTART));
    const int e = int(send(Sci::SCI_GETSELECTIONEND));
    if (s == e) {
        uncommentLine(int(send(Sci::SCI_LINEFROMPOSITION, s)));
        return;
    }
    // A block comment whose brackets touch the selection: its brackets go. Brackets further
    // away belong to other comments (as in "/* a */ int x; /* b */" around "int x;").
    const int open = int(BlockComment::FindCommentDelimiter(m_control, s, true, false));
    const long closeSlash = BlockComment::FindCommentDelimiter(m_control, e, false, false);
    const int close = closeSlash < 0 ? -1 : int(closeSlash) - 1;
    if (open >= 0 && close > open + 1 && m_isCommentAt(open) && m_isCommentAt(close)) {
        if (charAt(open + 2) == '*')
            return; // a documentation comment stays
        send(Sci::SCI_BEGINUNDOACTION);
        send(Sci::SCI_DELETERANGE, close, 2);
        send(Sci::SCI_DELETERANGE, open, 2);
        send(Sci::SCI_SETSEL, open, close - 2);
        send(Sci::SCI_ENDUNDOACTION);
        return;
    }
    // The lines of the selection; a line it only touches at its start is not one of them.
    const int firstLine = int(send(Sci::SCI_LINEFROMPOSITION, s));
    const int lastLine = int(send(Sci::SCI_LINEFROMPOSITION, BlockComment::SelectionEnd(m_control, s, e)));
    send(Sci::SCI_BEGINUNDOACTION);
    bool changed = false;
    // The call stands left of ||, so lines after the first changed one are still processed.
    for (int line = firstLine; line <= lastLine; ++line)
        changed = uncommentLine(line) || changed;
    // If no mark was removed, the selection stays as it was.
    if (changed)
        send(Sci::SCI_SETSEL, s, send(Sci::SCI_GETLINEENDPOSITION, lastLine));
    send(Sci::SCI_ENDUNDOACTION);
}
