/*
 * Keeps two text ranges and draws them with two indicators, one for the text colour and one for
 * the box behind it. setFirst(), setSecond() and end() only change the stored ranges and then call
 * redraw(), which wipes both indicators and paints again from the ranges. The two setters can come
 * in either order, as a range not yet set has a start of -1 and paints nothing. A call that
 * changes nothing returns before any drawing.
 */
#include "editcontrol/TagHighlight.h"

#include "editcontrol/CScintillaCtrl.h"

#include <tuple>

namespace {
// The indicator takes its colour from the value of each run.
constexpr long IndicatorFlagValueFore = 1;
} // namespace

void TagHighlight::setFirst(int start, int end, int style)
{
    // The active flag is part of the test, so the first call after end() draws again.
    const bool same = m_active && m_first.start == start && m_first.end == end && m_first.style == style;
    m_active = true;
    if (same)
        return;
    m_first = {start, end, style};
    redraw();
}

void TagHighlight::setSecond(int start, int end, int style)
{
    const bool same = m_active && m_second.start == start && m_second.end == end && m_second.style == style;
    m_active = true;
    if (same)
        return;
    m_second = {start, end, style};
    redraw();
}

void TagHighlight::end()
{
    if (!m_active)
        return;
    m_active = false;
    // Both ranges are emptied, so a later setFirst() alone does not bring the old partner back.
    m_first = m_second = Range{};
    redraw();
}

void TagHighlight::redraw()
{
    const long length = m_control.SendMessage(QsciScintillaBase::SCI_GETLENGTH);
    // The current indicator is a setting of the whole control, so it is put back once the painting
    // is done.
    const long current = m_control.SendMessage(QsciScintillaBase::SCI_GETINDICATORCURRENT);
    for (int indicator : {EditMsg::INDICATOR_TAG_FORE, EditMsg::INDICATOR_TAG_BACK}) {
        m_control.SendMessage(QsciScintillaBase::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicator));
        // The old ranges are already overwritten at this point, so the whole document is cleared.
        m_control.SendMessage(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0, length);
    }
    if (m_active) {
        paint(m_first, true);
        paint(m_second, false);
    }
    m_control.SendMessage(QsciScintillaBase::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(current));
}

void TagHighlight::ensureStyledTo(int position)
{
    const long styled = m_control.SendMessage(QsciScintillaBase::SCI_GETENDSTYLED);
    if (styled >= position)
        return;
    // Styling resumes at the start of the line it stopped in, not in the middle of that line.
    const long line = m_control.SendMessage(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(styled));
    m_control.SendMessage(QsciScintillaBase::SCI_COLOURISE,
                          static_cast<unsigned long>(m_control.SendMessage(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line))),
                          position);
}

void TagHighlight::paint(const Range& range, bool tagStyleOnly)
{
    using Sci = QsciScintillaBase;
    const int length = static_cast<int>(m_control.SendMessage(Sci::SCI_GETLENGTH));
    // Drops a range that is unset, empty or wholly behind the text; one that only runs over the
    // end is cut to the length below.
    if (range.start < 0 || range.end <= range.start || range.start >= length)
        return;
    const int end = std::min(range.end, length);
    // The tag characters are told by their style: a text just loaded or edited is styled
    // only when it is drawn, which may come after the highlight.
    if (tagStyleOnly)
        ensureStyledTo(end);
    const unsigned long style = static_cast<unsigned long>(range.style);
    // The text keeps its own colour unless the highlight style gives it another than the plain
    // text's; the background of the style is drawn as a box behind the characters.
    const long fore = m_control.SendMessage(Sci::SCI_STYLEGETFORE, style);
    const long back = m_control.SendMessage(Sci::SCI_STYLEGETBACK, style);
    // Each colour is drawn only when it differs from the default style's. A highlight style equal
    // to the default in both colours therefore shows nothing.
    const bool ownFore = fore != m_control.SendMessage(Sci::SCI_STYLEGETFORE, Sci::STYLE_DEFAULT);
    const bool ownBack = back != m_control.SendMessage(Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT);
    m_control.SendMessage(Sci::SCI_INDICSETSTYLE, EditMsg::INDICATOR_TAG_FORE, Sci::INDIC_TEXTFORE);
    m_control.SendMessage(Sci::SCI_INDICSETFLAGS, EditMsg::INDICATOR_TAG_FORE, IndicatorFlagValueFore);
    m_control.SendMessage(Sci::SCI_INDICSETSTYLE, EditMsg::INDICATOR_TAG_BACK, Sci::INDIC_FULLBOX);
    m_control.SendMessage(Sci::SCI_INDICSETFLAGS, EditMsg::INDICATOR_TAG_BACK, IndicatorFlagValueFore);
    // Straight to the component: the control's own messages reuse this message's number.
    m_control.SendScintilla(Sci::SCI_INDICSETALPHA, EditMsg::INDICATOR_TAG_BACK, 255L);
    m_control.SendMessage(Sci::SCI_INDICSETOUTLINEALPHA, EditMsg::INDICATOR_TAG_BACK, 255);
    m_control.SendMessage(Sci::SCI_INDICSETUNDER, EditMsg::INDICATOR_TAG_BACK, 1);
    // The text is read as one block, so byte positions in the document serve directly as indexes.
    const char* text = reinterpret_cast<const char*>(m_control.SendMessage(Sci::SCI_GETCHARACTERPOINTER));
    int runStart = -1;
    // Fills the run from runStart up to but not including runEnd, then forgets it. Without an open
    // run it does nothing, so the last call is harmless after a range that ends in a line break.
    const auto flush = [&](int runEnd) {
        if (runStart < 0)
            return;
        for (auto [indicator, colour, drawn] : {std::tuple{EditMsg::INDICATOR_TAG_FORE, fore, ownFore},
                                                std::tuple{EditMsg::INDICATOR_TAG_BACK, back, ownBack}}) {
            if (!drawn)
                continue;
            m_control.SendMessage(Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicator));
            // The value carries the colour. The extra bit keeps it from being 0 for black, as an
            // indicator value of 0 means no indicator.
            m_control.SendMessage(Sci::SCI_SETINDICATORVALUE, static_cast<unsigned long>(colour | Sci::SC_INDICVALUEBIT));
            m_control.SendMessage(Sci::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(runStart), runEnd - runStart);
        }
        runStart = -1;
    };
    for (int at = range.start; at < end; ++at) {
        const bool lineEnd = text[at] == '\r' || text[at] == '\n';
        // Line breaks split the runs. If every other character is taken, a range from 10 to 20
        // with a '\n' at 14 is filled as 4 characters from 10 and 5 from 15.
        const bool takes = !lineEnd
            && (!tagStyleOnly || (m_control.SendMessage(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(at)) & m_control.styleMask()) == EditMsg::STYLE_TAG);
        if (takes && runStart < 0)
            runStart = at;
        else if (!takes)
            flush(at);
    }
    flush(end);
}
