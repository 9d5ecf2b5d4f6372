#include "editcontrol/TagHighlight.h"

#include "editcontrol/CScintillaCtrl.h"

namespace {
// The indicator takes its colour from the value of each run.
constexpr long IndicatorFlagValueFore = 1;
} // namespace

void TagHighlight::setFirst(int start, int end, int style)
{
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
    m_first = m_second = Range{};
    redraw();
}

void TagHighlight::redraw()
{
    const long length = m_control.SendMessage(QsciScintillaBase::SCI_GETLENGTH);
    const long current = m_control.SendMessage(QsciScintillaBase::SCI_GETINDICATORCURRENT);
    for (int indicator : {EditMsg::INDICATOR_TAG_FORE, EditMsg::INDICATOR_TAG_BACK}) {
        m_control.SendMessage(QsciScintillaBase::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicator));
        m_control.SendMessage(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0, length);
    }
    if (m_active) {
        paint(m_first, true);
        paint(m_second, false);
    }
    m_control.SendMessage(QsciScintillaBase::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(current));
}

void TagHighlight::paint(const Range& range, bool tagStyleOnly)
{
    const int length = static_cast<int>(m_control.SendMessage(QsciScintillaBase::SCI_GETLENGTH));
    if (range.start < 0 || range.end <= range.start || range.start >= length)
        return;
    const unsigned long style = static_cast<unsigned long>(range.style);
    // Indicator values carry the colour, so both ranges may differ (134 and 135).
    const long fore = m_control.SendMessage(QsciScintillaBase::SCI_STYLEGETFORE, style);
    const long back = m_control.SendMessage(QsciScintillaBase::SCI_STYLEGETBACK, style);
    m_control.SendMessage(QsciScintillaBase::SCI_INDICSETSTYLE, EditMsg::INDICATOR_TAG_FORE, QsciScintillaBase::INDIC_TEXTFORE);
    m_control.SendMessage(QsciScintillaBase::SCI_INDICSETFLAGS, EditMsg::INDICATOR_TAG_FORE, IndicatorFlagValueFore);
    m_control.SendMessage(QsciScintillaBase::SCI_INDICSETSTYLE, EditMsg::INDICATOR_TAG_BACK, QsciScintillaBase::INDIC_STRAIGHTBOX);
    m_control.SendMessage(QsciScintillaBase::SCI_INDICSETFLAGS, EditMsg::INDICATOR_TAG_BACK, IndicatorFlagValueFore);
    m_control.SendMessage(QsciScintillaBase::SCI_INDICSETALPHA, EditMsg::INDICATOR_TAG_BACK, 255);
    m_control.SendMessage(QsciScintillaBase::SCI_INDICSETOUTLINEALPHA, EditMsg::INDICATOR_TAG_BACK, 255);
    m_control.SendMessage(QsciScintillaBase::SCI_INDICSETUNDER, EditMsg::INDICATOR_TAG_BACK, 1);
    const char* text = reinterpret_cast<const char*>(m_control.SendMessage(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    const int end = std::min(range.end, length);
    int runStart = -1;
    const auto flush = [&](int runEnd) {
        if (runStart < 0)
            return;
        for (auto [indicator, colour] : {std::pair{EditMsg::INDICATOR_TAG_FORE, fore}, std::pair{EditMsg::INDICATOR_TAG_BACK, back}}) {
            m_control.SendMessage(QsciScintillaBase::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicator));
            m_control.SendMessage(QsciScintillaBase::SCI_SETINDICATORVALUE, static_cast<unsigned long>(colour | QsciScintillaBase::SC_INDICVALUEBIT));
            m_control.SendMessage(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(runStart), runEnd - runStart);
        }
        runStart = -1;
    };
    for (int at = range.start; at < end; ++at) {
        const bool lineEnd = text[at] == '\r' || text[at] == '\n';
        const bool takes = !lineEnd
            && (!tagStyleOnly
                || (m_control.SendMessage(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(at)) & m_control.styleMask()) == EditMsg::STYLE_TAG);
        if (takes && runStart < 0)
            runStart = at;
        else if (!takes)
            flush(at);
    }
    flush(end);
}
