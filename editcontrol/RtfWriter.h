#pragma once

#include "editcontrol/StyleTable.h"

#include <QByteArray>
#include <QList>

// Rich Text of styled text, for the selection copied to the clipboard and for the whole
// document exported to a file. Text outside ASCII is written as "\uN?" (signed 16-bit units,
// surrogate pairs above the basic plane), so the "\ansi" document stays valid.
class RtfWriter
{
public:
    enum class Kind { Copy, File };
    struct Options {
        Kind kind = Kind::File;
        bool tabsAsControlWords = false; // "export.rtf.tabs"
        int tabWidth = 4;
    };

    RtfWriter(const StyleTable& styles, const Options& options);
    // Text with one style byte per text byte; a break between parts writes a paragraph
    // (the line parts of a rectangular selection).
    void append(const QByteArray& text, const QByteArray& styles);
    void appendBreak();
    QByteArray finish();

private:
    void writeHeader();
    QByteArray controlString(int style);
    void switchStyle(int style);

    const StyleTable& m_styles;
    Options m_options;
    QByteArray m_out;
    QByteArray m_body;
    QList<QByteArray> m_fonts;
    QList<int> m_colours;
    QList<QByteArray> m_controls;
    QByteArray m_running;
    int m_currentStyle = -1;
    int m_column = 0;
    bool m_afterCr = false;
};
