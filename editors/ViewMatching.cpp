/*
 * Finds the bracket at the caret and its partner, highlights them and offers selections and jumps
 * based on them. OnUpdateUI does the search whenever the caret has moved and leaves the pair in
 * m_brace and m_match, which the double click and the commands then use; a text change resets both
 * to -1. A highlighted tag takes precedence over bracket highlighting. In anchor mode each caret
 * move also stretches the selection from a fixed position.
 */
#include "editors/ViewMatching.h"

#include "editcontrol/EditControlIds.h"
#include "editors/EditorHost.h"
#include "editors/VemtoDoc.h"
#include "editors/VemtoView.h"
#include "resources/ResourceIds.h"
#include "shell/kit/CommandTarget.h"

#include <QEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {
using Sci = QsciScintillaBase;
using namespace EditorIds;

bool isBracket(int c)
{
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}';
}
bool isOpening(int c)
{
    return c == '(' || c == '<' || c == '[' || c == '{';
}
constexpr long LinesAhead = 1000;
constexpr long CharactersAhead = 16384;
constexpr long MostStyledAtOnce = 100000;
} // namespace

ViewMatching::ViewMatching(VemtoView& view)
    : m_view(view)
{
    view.installEventFilter(this);
    // Mouse events of a scroll area arrive at its viewport, focus events at the view itself, so
    // both are watched.
    view.viewport()->installEventFilter(this);
}

long ViewMatching::send(unsigned int message, unsigned long wParam, long lParam)
{
    return m_view.SendMessage(message, wParam, lParam);
}

bool ViewMatching::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched == &m_view)
        OnFocusLost();
    else if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        send(Sci::SCI_SETMOUSEDOWNCAPTURES, 1); // off while a selection made by a double click shows its end
    // The events are only observed; false lets them go on to the view.
    return false;
}

bool ViewMatching::isBracketAt(long position)
{
    if (position < 0 || position >= send(Sci::SCI_GETLENGTH) || !isBracket(int(send(Sci::SCI_GETCHARAT, position))))
        return false;
    const BraceStyleFilter skip = m_view.GetSkipStyleFilter();
    // Text that is not styled yet has no reliable style to filter by, so its bracket counts.
    if (!skip || position >= send(Sci::SCI_GETENDSTYLED))
        return true;
    return !skip(int(send(Sci::SCI_GETSTYLEAT, position)) & m_view.styleMask());
}

void ViewMatching::EnsureStyledForBraceMatch(long previousBracket, int bracket, long position, long previousMatch)
{
    const long length = send(Sci::SCI_GETLENGTH);
    const long styledEnd = send(Sci::SCI_GETENDSTYLED);
    if (styledEnd >= length)
        return;
    // A closing bracket is matched backwards, so styling up to and including it is enough.
    long wanted = position + 1;
    if (isOpening(bracket)) {
        // Moving between a bracket and its old match: the old match is known to be styled.
        const long base = previousBracket > position && previousBracket < previousMatch ? previousMatch : position;
        const long line = send(Sci::SCI_LINEFROMPOSITION, base + 1) + LinesAhead;
        wanted = line < send(Sci::SCI_GETLINECOUNT) ? std::max(send(Sci::SCI_POSITIONFROMLINE, line), base + 1 + CharactersAhead) : length;
    }
    // One caret move styles at most 100000 characters beyond the styled end, so a huge file does
    // not stall it.
    wanted = std::min({ wanted, styledEnd + MostStyledAtOnce, length });
    // Styling resumes at the start of a line, where the lexer can pick up its state.
    if (wanted > styledEnd)
        send(Sci::SCI_COLOURISE, send(Sci::SCI_POSITIONFROMLINE, send(Sci::SCI_LINEFROMPOSITION, styledEnd)), wanted);
}

void ViewMatching::OnUpdateUI()
{
    const long caret = send(Sci::SCI_GETCURRENTPOS);
    // Updates also come without a caret move; OnTextChanged sets the remembered caret to -1 so
    // that the next update is never skipped.
    if (caret == m_lastCaret)
        return;
    m_lastCaret = caret;
    if (m_anchorMode)
        send(Sci::SCI_SETSEL, m_anchor, caret);
    // Runs before the bracket search, because tagHighlighted() decides below whether brackets may
    // be lit.
    if (m_tagMatcher)
        m_tagMatcher(caret);
    long bracket = -1;
    // The character after the caret wins over the one before it: between the two characters of
    // "()" the closing one is taken.
    if (isBracketAt(caret)) {
        bracket = caret;
    } else {
        const long before = send(Sci::SCI_POSITIONBEFORE, caret);
        // At the start of the text the position before the caret is the caret itself, and the test
        // fails.
        if (before < caret && isBracketAt(before))
            bracket = before;
    }
    const long previousBracket = m_brace;
    const long previousMatch = m_match;
    if (bracket < 0) {
        m_brace = m_match = -1;
        if (!tagHighlighted())
            send(Sci::SCI_BRACEBADLIGHT, -1);
        return;
    }
    EnsureStyledForBraceMatch(previousBracket, int(send(Sci::SCI_GETCHARAT, bracket)), bracket, previousMatch);
    const long match = send(Sci::SCI_BRACEMATCH, bracket);
    // An unmatched bracket is lit as bad but not kept, so a non-negative m_brace always comes with
    // a valid m_match.
    m_brace = match >= 0 ? bracket : -1;
    m_match = match;
    if (tagHighlighted())
        return;
    if (match < 0)
        send(Sci::SCI_BRACEBADLIGHT, bracket);
    else
        send(Sci::SCI_BRACEHIGHLIGHT, bracket, match);
}

void ViewMatching::OnDoubleClick(long position)
{
    if (m_brace < 0)
        SelectWordAt(position);
    else
        SelectBracePair();
}

void ViewMatching::OnTextChanged()
{
    // After an edit the stored positions may point at other characters, so the pair and the anchor
    // are given up.
    m_lastCaret = -1;
    m_brace = m_match = -1;
    if (m_anchorMode) {
        m_anchorMode = false;
        m_anchor = -1;
        send(EditMsg::SCI_SETANCHORMODE, 0);
    }
}

void ViewMatching::OnFocusLost()
{
    // A lit tag goes out with the focus.
    const long lit = send(EditMsg::SCI_GETBRACEHIGHLIGHTSTYLE);
    // The style is checked first, so that a lit bracket pair stays.
    if (lit == EditMsg::STYLE_TAGLIGHT || lit == EditMsg::STYLE_TAGBAD)
        send(EditMsg::SCI_TAGBADLIGHT, static_cast<unsigned long>(-1), -1);
    if (!m_anchorMode)
        return;
    m_anchorMode = false;
    m_anchor = -1;
    send(EditMsg::SCI_SETANCHORMODE, 0);
}

void ViewMatching::SelectWordAt(long position)
{
    send(Sci::SCI_SETSEL, send(Sci::SCI_WORDSTARTPOSITION, position, 1), send(Sci::SCI_WORDENDPOSITION, position, 1));
}

void ViewMatching::SelectRangeShowingEnd(long from, long to)
{
    if (from == to) {
        send(Sci::SCI_SETCURRENTPOS, to - 1);
    } else {
        send(Sci::SCI_SETMOUSEDOWNCAPTURES, 0);
        // The caret goes just past the end and is scrolled into view first; the final SCI_SETSEL
        // then sets the real range, with from as the anchor and to as the caret. The eventFilter
        // turns mouse capture on again when the left button is released.
        send(Sci::SCI_SETCURRENTPOS, to + 1);
    }
    send(Sci::SCI_SCROLLCARET);
    send(Sci::SCI_SETSEL, from, to);
}

void ViewMatching::SelectBracePair()
{
    if (m_brace < 0 || m_match < 0)
        return;
    send(Sci::SCI_ENSUREVISIBLEENFORCEPOLICY, send(Sci::SCI_LINEFROMPOSITION, m_match));
    // Both brackets are included and the caret lands at the far one. For a pair at 10 and 20,
    // starting from 10 selects 10 to 21; starting from 20 selects 21 back to 10.
    if (m_brace < m_match)
        SelectRangeShowingEnd(m_brace, m_match + 1);
    else
        SelectRangeShowingEnd(m_brace + 1, m_match);
}

void ViewMatching::SelectToEnclosingBraces()
{
    const long caret = send(Sci::SCI_GETCURRENTPOS);
    long opening = -1;
    long closing = -1;
    bool reversed = false;
    if (m_brace < 0) {
        // With no pair at the caret, the nearest enclosing opening bracket is searched backwards
        // and its partner matched from there.
        opening = send(EditMsg::SCI_BRACEENCLOSINGBACK, caret, reinterpret_cast<long>(m_view.GetSkipStyleFilter()));
        closing = opening >= 0 ? send(Sci::SCI_BRACEMATCH, opening) : -1;
    } else if (m_match < m_brace) {
        opening = m_match;
        closing = m_brace;
        reversed = true;
    } else {
        opening = m_brace;
        closing = m_match;
    }
    if (opening < 0 || closing < 0)
        return;
    // A caret at or behind the closing bracket selects backwards, leaving the caret at the opening
    // one.
    if (caret >= closing)
        reversed = true;
    if (reversed)
        SelectRangeShowingEnd(closing + 1, opening);
    else
        SelectRangeShowingEnd(opening, closing + 1);
}

void ViewMatching::GoToMatchingBrace()
{
    if (m_brace < 0 || m_match < 0)
        return;
    // Kept in a local, because moving the caret may bring an update that replaces m_match.
    const long match = m_match;
    send(Sci::SCI_ENSUREVISIBLEENFORCEPOLICY, send(Sci::SCI_LINEFROMPOSITION, match));
    send(Sci::SCI_GOTOPOS, match + 1);
    // The anchor stays one behind, so the bracket itself is selected: for a match at 20, from 21
    // back to 20.
    send(Sci::SCI_SETCURRENTPOS, match);
    send(Sci::SCI_SCROLLCARET);
}

void ViewMatching::GoToMatchingTag()
{
    if (!tagHighlighted())
        return;
    const long caret = send(Sci::SCI_GETCURRENTPOS);
    // Before the second tag the jump goes there, otherwise to the first. With tags at 5 to 10 and
    // 40 to 46, a caret at 7 selects 46 back to 40, a caret at 42 selects 10 back to 5.
    const bool second = m_tag2Start >= 0 && caret < m_tag2Start;
    const long start = second ? m_tag2Start : m_tag1Start;
    const long end = second ? m_tag2End : m_tag1End;
    send(Sci::SCI_ENSUREVISIBLEENFORCEPOLICY, send(Sci::SCI_LINEFROMPOSITION, start));
    send(Sci::SCI_SETSEL, end, start);
    send(Sci::SCI_SCROLLCARET);
}

void ViewMatching::SetTagRanges(long firstStart, long firstEnd, long secondStart, long secondEnd)
{
    m_tag1Start = firstStart;
    m_tag1End = firstEnd;
    m_tag2Start = secondStart;
    m_tag2End = secondEnd;
}

void ViewMatching::ToggleAnchorMode()
{
    m_anchorMode = !m_anchorMode;
    send(EditMsg::SCI_SETANCHORMODE, m_anchorMode ? 1 : 0);
    // A view without a document uses the quiet host, so the calls below need no null check.
    EditorHost& host = m_view.GetDocument() ? m_view.GetDocument()->host() : EditorHost::quiet();
    if (!m_anchorMode) {
        m_anchor = -1;
        host.showStatusText(QStringLiteral("Anchor mode is disabled."));
        return;
    }
    // From here on OnUpdateUI selects from this position to wherever the caret goes, until the
    // mode is switched off, the text changes or the focus leaves.
    m_anchor = send(Sci::SCI_GETCURRENTPOS);
    const QString key = host.shortcutText(ID_EDIT_ANCHOR_MODE);
    host.showStatusText(key.isEmpty() ? QStringLiteral("Anchor position at %1. Access main menu to quit.").arg(m_anchor)
                                      : QStringLiteral("Anchor position at %1. Press %2 or access main menu to quit.").arg(m_anchor).arg(key));
}

bool ViewMatching::OnCommand(int id)
{
    switch (id) {
    case ID_EDIT_SELECT_TO_BRACES: SelectToEnclosingBraces(); return true;
    case ID_EDIT_GOTO_MATCHING_BRACE: GoToMatchingBrace(); return true;
    case ID_EDIT_GOTO_MATCHING_TAG: GoToMatchingTag(); return true;
    case ID_EDIT_GOTO_LEFT_BRACE:
    case ID_EDIT_GOTO_RIGHT_BRACE: {
        const unsigned int message = id == ID_EDIT_GOTO_LEFT_BRACE ? EditMsg::SCI_BRACEENCLOSINGBACKSTRICT : EditMsg::SCI_BRACEENCLOSINGFORWARDSTRICT;
        const long position = send(message, send(Sci::SCI_GETCURRENTPOS), reinterpret_cast<long>(m_view.GetSkipStyleFilter()));
        // A negative answer means no such bracket; the caret stays, yet the command counts as
        // handled.
        if (position >= 0)
            send(Sci::SCI_GOTOPOS, position);
        return true;
    }
    case ID_EDIT_ANCHOR_MODE: ToggleAnchorMode(); return true;
    default: return false;
    }
}

bool ViewMatching::OnUpdate(CmdUI& ui)
{
    switch (ui.id) {
    // Enabled only for a matched pair, since OnUpdateUI keeps no unmatched bracket.
    case ID_EDIT_GOTO_MATCHING_BRACE: ui.Enable(m_brace >= 0); return true;
    case ID_EDIT_GOTO_MATCHING_TAG: ui.Enable(tagHighlighted()); return true;
    case ID_EDIT_GOTO_LEFT_BRACE:
    case ID_EDIT_GOTO_RIGHT_BRACE: ui.Enable(true); return true;
    case ID_EDIT_ANCHOR_MODE: ui.Enable(true); ui.SetCheck(m_anchorMode); return true;
    default: return false;
    }
}
