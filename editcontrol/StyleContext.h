#pragma once

#include "editcontrol/LexerStyler.h"

#include <string>

// Walks the characters of a lexing pass one byte at a time with the previous and next
// character, the line-start and line-end flags and the current state, colouring each finished
// run in the state it was lexed in.
class StyleContext
{
public:
    StyleContext(int start, int length, int initStyle, LexerStyler& styler);

    bool more() const { return m_position < m_end; }
    void forward();
    void forward(int count)
    {
        for (int i = 0; i < count; ++i)
            forward();
    }
    // Colours up to the previous character in the current state and enters a new one.
    void setState(int state);
    void forwardSetState(int state)
    {
        forward();
        setState(state);
    }
    // The current run continues in another state.
    void changeState(int state) { m_state = state; }
    void complete() { m_styler.colourTo(m_position - 1, m_state); }

    bool match(char c0, char c1) const { return m_ch == static_cast<unsigned char>(c0) && m_chNext == static_cast<unsigned char>(c1); }
    bool match(const char* text) const;
    // Text of the current run (up to the previous character), at most maxLength bytes.
    std::string current(size_t maxLength) const;

    int position() const { return m_position; }
    int state() const { return m_state; }
    int ch() const { return m_ch; }
    int chPrev() const { return m_chPrev; }
    int chNext() const { return m_chNext; }
    bool atLineStart() const { return m_atLineStart; }
    bool atLineEnd() const { return m_atLineEnd; }

private:
    void takeNext();

    LexerStyler& m_styler;
    int m_end;
    int m_position;
    int m_state;
    int m_chPrev = 0;
    int m_ch = 0;
    int m_chNext = 0;
    bool m_atLineStart = true;
    bool m_atLineEnd = false;
};
