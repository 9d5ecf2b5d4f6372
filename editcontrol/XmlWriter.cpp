#include "editcontrol/XmlWriter.h"

#include "editcontrol/MarkupEscape.h"

QByteArray XmlWriter::write(const Options& options, const QByteArray& text, const QByteArray& styles)
{
    const int tabSize = options.tabSize > 0 ? options.tabSize : 4;
    QByteArray out = "<?xml version='1.0' encoding='utf-8'?>\n";
    out += "<document xmlns='urn:quendrail:edit-control:export' filename='" + markupEscaped(options.fileName)
        + "' type='unknown' version='1.0'>\n";
    out += "<data comment='This element is reserved for future usage.'/>\n";
    out += "<text>\n";
    int lineNumber = 1;
    bool lineOpen = false;
    bool runOpen = false;
    int runStyle = -1;
    int blanks = 0;
    int column = 0;
    int emptyLines = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ') {
            ++blanks;
            ++column;
            continue;
        }
        if (c == '\t') {
            const int spaces = tabSize - column % tabSize;
            blanks += spaces;
            column += spaces;
            continue;
        }
        if (c == '\f')
            continue;
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            if (runOpen)
                out += "</t>";
            runOpen = false;
            runStyle = -1;
            if (lineOpen) {
                out += "</line>\n";
            } else if (options.collapseLines) {
                ++emptyLines;
            } else {
                out += "<line n='" + QByteArray::number(lineNumber) + "'/>\n";
            }
            lineOpen = false;
            blanks = 0;
            column = 0;
            ++lineNumber;
            continue;
        }
        if (options.collapseLines && emptyLines > 0) {
            out += "<line/>\n";
            emptyLines = 0;
        }
        if (!lineOpen) {
            out += "<line n='" + QByteArray::number(lineNumber) + "'>";
            lineOpen = true;
        }
        const int style = static_cast<unsigned char>(i < styles.size() ? styles[i] : 0);
        if (style != runStyle && runOpen) {
            out += "</t>";
            runOpen = false;
        }
        if (blanks > 0) {
            if (options.collapseSpaces)
                out += blanks == 1 ? QByteArray("<s/>") : "<s n='" + QByteArray::number(blanks) + "'/>";
            else
                for (int k = 0; k < blanks; ++k)
                    out += "<s/>";
            blanks = 0;
        }
        if (style != runStyle) {
            out += "<t n='" + QByteArray::number(style) + "'>";
            runOpen = true;
            runStyle = style;
        }
        switch (c) {
        case '#': out += "<h/>"; break;
        case '&': out += "<a/>"; break;
        case '<': out += "<l/>"; break;
        case '>': out += "<g/>"; break;
        default: out += c;
        }
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++column;
    }
    if (runOpen)
        out += "</t>";
    if (lineOpen)
        out += "</line>\n";
    out += "</text>\n</document>\n";
    return out;
}
