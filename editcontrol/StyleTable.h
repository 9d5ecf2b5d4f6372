#pragma once

#include <QByteArray>

#include <vector>

class CScintillaCtrl;

// The attributes of the edit control's styles that the exports write, read once per export.
// Colours are 0xRRGGBB with 0 meaning "not set" (as the exports treat black).
class StyleTable
{
public:
    struct Style {
        int fore = 0;
        int back = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int size = 0;
        QByteArray font;
        bool visible = true;
        bool exported = false;
        int characterSet = 0;
    };
    static constexpr int DefaultStyle = 32;

    // Reads styles 0 .. count - 1 of the control.
    StyleTable(CScintillaCtrl& control, int count);
    const Style& at(int style) const;
    int count() const { return static_cast<int>(m_styles.size()); }
    // "#rrggbb".
    static QByteArray colourText(int rgb);

private:
    std::vector<Style> m_styles;
};
