/*
 * Converts styled text to RTF in two buffers, header and body, which finish joins. The constructor
 * writes the font and colour tables and prepares one control string per style. append then
 * translates the text byte by byte, and switchStyle writes only the control words that differ from
 * those last in force. Column, current style and a pending carriage return carry over from one
 * append to the next.
 */
#include "editcontrol/RtfWriter.h"

namespace {
constexpr int CopyStyles = 128;
constexpr int FileStyles = 32;

// Splits "\f0\fs20" into "\f0" and "\fs20", each word keeping its backslash.
QList<QByteArray> controlWords(const QByteArray& control)
{
    QList<QByteArray> words;
    for (qsizetype at = control.indexOf('\\'); at >= 0;) {
        const qsizetype next = control.indexOf('\\', at + 1);
        words.append(control.mid(at, next < 0 ? -1 : next - at));
        at = next;
    }
    return words;
}

// Decodes one UTF-8 sequence at text[i]; returns its length (1 for a byte that starts none).
int decodeUtf8(const QByteArray& text, qsizetype i, char32_t& codePoint)
{
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A sequence cut off by the end of the text, or broken by a wrong continuation byte further
    // down, is taken as one single byte whose value is the code point. The caller thus always
    // moves forward.
    if (length == 1 || i + length > text.size()) {
        codePoint = lead;
        return 1;
    }
    // The shift leaves just the payload bits of the lead byte. For E2 82 AC the length is 3 and
    // the mask 0x0F, giving 2, then 0x82, then 0x20AC.
    codePoint = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) {
            codePoint = lead;
            return 1;
        }
        codePoint = (codePoint << 6) | (c & 0x3F);
    }
    return length;
}

void appendUnit(QByteArray& out, unsigned int unit)
{
    // RTF takes the unit as a signed 16-bit number, so 0xD83D is written as -10179. The "?" is
    // what readers without Unicode support show.
    const int value = unit > 0x7FFF ? static_cast<int>(unit) - 0x10000 : static_cast<int>(unit);
    out += "\\u" + QByteArray::number(value) + "?";
}
} // namespace

RtfWriter::RtfWriter(const StyleTable& styles, const Options& options) : m_styles(styles), m_options(options)
{
    // append divides by the tab width, so it must not be zero.
    if (m_options.tabWidth <= 0)
        m_options.tabWidth = 4;
    writeHeader();
}

void RtfWriter::writeHeader()
{
    const StyleTable::Style& base = m_styles.at(StyleTable::DefaultStyle);
    const int characterSet = m_styles.at(0).characterSet;
    m_out = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl";
    m_fonts.append("Courier New");
    m_out += "{\\f0\\fnil\\fcharset" + QByteArray::number(characterSet) + " Courier New;}";
    // Entries 0 and 1 must be the default colours, because "\cf0" and "\highlight1" refer to them
    // by index.
    m_colours = {base.fore, base.back};
    const int count = m_options.kind == Kind::Copy ? CopyStyles : FileStyles;
    // controlString adds new fonts straight to m_out, so this loop has to run while the font table
    // is still open. Colours are only collected meanwhile and written after it.
    for (int style = 0; style < count; ++style)
        m_controls.append(m_styles.at(style).exported ? controlString(style) : QByteArray());
    if (m_options.kind == Kind::File)
        m_controls.append(QByteArray()); // style 32 writes nothing
    m_out += "}{\\colortbl";
    for (int colour : m_colours)
        m_out += "\\red" + QByteArray::number((colour >> 16) & 0xFF) + "\\green" + QByteArray::number((colour >> 8) & 0xFF)
            + "\\blue" + QByteArray::number(colour & 0xFF) + ";";
    // RTF counts font sizes in half points: 10 becomes "\fs20".
    const QByteArray defaultSize = QByteArray::number(base.size * 2);
    m_out += "}\n\\f0\\fs" + defaultSize + "\\cf0 ";
    m_running = "\\f0\\fs" + defaultSize + "\\cf0\\highlight1\\b0\\i0";
}

QByteArray RtfWriter::controlString(int style)
{
    const StyleTable::Style& s = m_styles.at(style);
    const StyleTable::Style& base = m_styles.at(StyleTable::DefaultStyle);
    QByteArray control;
    if (s.font.isEmpty()) {
        control += "\\f0";
    } else {
        qsizetype index = -1;
        // Font names match without regard to case, so a style using "courier new" shares entry 0.
        for (qsizetype i = 0; i < m_fonts.size(); ++i)
            if (m_fonts[i].compare(s.font, Qt::CaseInsensitive) == 0)
                index = i;
        if (index < 0) {
            index = m_fonts.size();
            m_fonts.append(s.font);
            m_out += "{\\f" + QByteArray::number(index) + "\\fnil\\fcharset" + QByteArray::number(m_styles.at(0).characterSet) + " "
                + s.font + ";}";
        }
        control += "\\f" + QByteArray::number(index);
    }
    // A zero size or colour counts as not set and falls back to the default style's value.
    control += "\\fs" + QByteArray::number((s.size ? s.size : base.size) * 2);
    const auto colourIndex = [&](int colour) {
        qsizetype index = m_colours.indexOf(colour);
        if (index < 0) {
            index = m_colours.size();
            m_colours.append(colour);
        }
        return QByteArray::number(index);
    };
    control += s.fore ? "\\cf" + colourIndex(s.fore) : QByteArray("\\cf0");
    control += s.back ? "\\highlight" + colourIndex(s.back) : QByteArray("\\highlight1");
    control += s.bold ? "\\b" : "\\b0";
    control += s.italic ? "\\i" : "\\i0";
    control += s.underline ? "\\ul" : "\\ulnone";
    return control;
}

void RtfWriter::switchStyle(int style)
{
    if (style == m_currentStyle)
        return;
    m_currentStyle = style;
    const QByteArray& control = m_controls[style];
    const QList<QByteArray> words = controlWords(control);
    const QList<QByteArray> running = controlWords(m_running);
    bool wrote = false;
    // Words are compared by position, which works because controlString writes the same seven
    // kinds in the same order. If only bold changes, just "\b" is written.
    for (qsizetype i = 0; i < words.size(); ++i)
        if (i >= running.size() || running[i] != words[i]) {
            m_body += words[i];
            wrote = true;
        }
    // The space ends the last control word and is swallowed by the reader; without it, following
    // letters or digits would become part of the word.
    if (wrote)
        m_body += ' ';
    // After a style with an empty control string nothing counts as running, so the next style
    // writes all its words.
    m_running = control;
}

void RtfWriter::append(const QByteArray& text, const QByteArray& styles)
{
    for (qsizetype i = 0; i < text.size();) {
        // Text bytes beyond the style array take style 0. The limits below keep the index inside
        // m_controls: 128 entries for Copy, 33 for File.
        int style = static_cast<unsigned char>(i < styles.size() ? styles[i] : 0);
        if (m_options.kind == Kind::Copy)
            style &= 0x7F;
        else if (style > FileStyles)
            style = 0;
        switchStyle(style);
        const char c = text[i];
        const bool afterCr = m_afterCr;
        m_afterCr = c == '\r';
        if (c == '{' || c == '}' || c == '\\') {
            m_body += '\\';
            m_body += c;
            ++m_column;
        } else if (c == '\t') {
            // A tab fills up to the next stop: at column 5 with width 4 it takes 3 spaces and ends
            // at column 8.
            const int spaces = m_options.tabWidth - m_column % m_options.tabWidth;
            if (m_options.tabsAsControlWords)
                m_body += "\\tab ";
            else
                m_body += QByteArray(spaces, ' ');
            m_column += spaces;
        } else if (c == '\r' || c == '\n') {
            // A CR LF pair gives one paragraph, even when it is split between two append calls,
            // because m_afterCr is a member.
            if (!(c == '\n' && afterCr))
                m_body += "\\par\n";
            m_column = 0;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            char32_t codePoint = 0;
            const int length = decodeUtf8(text, i, codePoint);
            // U+1F600 leaves 0xF600, which becomes the pair D83D and DE00.
            if (codePoint > 0xFFFF) {
                const char32_t v = codePoint - 0x10000;
                appendUnit(m_body, 0xD800 + (v >> 10));
                appendUnit(m_body, 0xDC00 + (v & 0x3FF));
            } else {
                appendUnit(m_body, codePoint);
            }
            ++m_column;
            // The whole sequence is consumed under the style of its first byte and counts as one
            // column.
            i += length;
            continue;
        } else {
            m_body += c;
            ++m_column;
        }
        ++i;
    }
}

void RtfWriter::appendBreak()
{
    m_body += "\\par\n";
    m_column = 0;
    // Without this reset, a line feed at the start of the next part would be taken as the second
    // half of a CR LF pair and dropped.
    m_afterCr = false;
}

// The brace closes the group opened by "{\rtf1". Neither buffer is changed, so more text can be
// appended afterwards.
QByteArray RtfWriter::finish() { return m_out + m_body + "}"; }
