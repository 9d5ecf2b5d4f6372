#pragma once

class CScintillaCtrl;

// The tag highlight: two ranges (a tag and its partner) in the colours of style 134, or the
// first in style 135 when it has no partner, drawn with two indicators: a box in the style's
// background behind the characters, and the style's text colour when it has one of its own
// (else the tag keeps its colour). In the first range only characters of the tag style take
// the highlight, so a start tag's attributes keep their colours.
class TagHighlight
{
public:
    explicit TagHighlight(CScintillaCtrl& control) : m_control(control) {}

    void setFirst(int start, int end, int style);
    void setSecond(int start, int end, int style);
    // Brace highlighting takes over: the tag ranges go.
    void end();
    bool active() const { return m_active; }

private:
    struct Range {
        int start = -1;
        int end = -1;
        int style = 0;
    };
    void redraw();
    void ensureStyledTo(int position);
    void paint(const Range& range, bool tagStyleOnly);

    CScintillaCtrl& m_control;
    Range m_first;
    Range m_second;
    bool m_active = false;
};
