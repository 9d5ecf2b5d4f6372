/*
 * Moves a cursor through a lexing pass: forward() shifts the next character into the current one,
 * and setState() colours everything behind the cursor in the old state, so it is called with the
 * cursor on the first character of the new run.
 */
#include "editcontrol/StyleContext.h"

StyleContext::StyleContext(int start, int length, int initStyle, LexerStyler& styler)
    : m_styler(styler), m_end(start + length), m_position(start), m_state(initStyle & 31)
{
    // The last pass of a document looks one place beyond its end, so that a run that the
    // text's end finishes is closed like any other.
    if (m_end == styler.documentLength())
        ++m_end;
    m_styler.startSegment(start);
    m_atLineStart = start == 0 || styler.lineStart(styler.lineFromPosition(start)) == start;
    m_ch = static_cast<unsigned char>(styler.charAt(start));
    takeNext();
}

void StyleContext::takeNext()
{
    m_chNext = static_cast<unsigned char>(m_styler.charAt(m_position + 1));
    // In "\r\n" the line ends at the '\n'; the '\r' before it leaves the flag false.
    m_atLineEnd = (m_ch == '\r' && m_chNext != '\n') || m_ch == '\n' || m_position >= m_end;
}

void StyleContext::forward()
{
    if (m_position < m_end) {
        // Taken over before takeNext() works out the flag for the new character.
        m_atLineStart = m_atLineEnd;
        m_chPrev = m_ch;
        ++m_position;
        m_ch = m_chNext;
        takeNext();
    } else {
        // At the end the cursor stays put and reads as blanks.
        m_atLineStart = false;
        m_chPrev = ' ';
        m_ch = ' ';
        m_chNext = ' ';
        m_atLineEnd = true;
    }
}

void StyleContext::setState(int state)
{
    m_styler.colourTo(m_position - 1, m_state);
    m_state = state;
}

bool StyleContext::match(const char* text) const
{
    for (int i = 0; text[i]; ++i)
        if (m_styler.charAt(m_position + i) != text[i])
            return false;
    return true;
}

std::string StyleContext::current(size_t maxLength) const
{
    std::string text;
    for (int p = m_styler.segmentStart(); p < m_position && text.size() < maxLength; ++p)
        text.push_back(m_styler.charAt(p));
    return text;
}
