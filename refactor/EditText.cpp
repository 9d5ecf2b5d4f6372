/*
 * Answers questions about lines, columns and indentation for a text held as UTF-8 bytes. Nothing
 * is cached: lineFromPosition() and lineStart() scan from the first byte at each call, and
 * column(), findColumn() and lineIndentation() build on them. The scans count CR LF as one line
 * end, and tabs jump to the same stops throughout, so positions and columns fit together.
 */
#include "refactor/EditText.h"

int EditText::effectiveIndentWidth() const
{
    const int width = indentWidth();
    if (width > 0)
        return width;
    return tabWidth() > 0 ? tabWidth() : 8;
}

QByteArray EditText::lineEnd() const
{
    switch (eolMode()) {
    case CrLf:
        return QByteArrayLiteral("\r\n");
    case Cr:
        return QByteArrayLiteral("\r");
    default:
        return QByteArrayLiteral("\n");
    }
}

BufferEditText::BufferEditText(QByteArray text, int tabWidth, int indentWidth)
    : bytes(std::move(text)), tabs(tabWidth > 0 ? tabWidth : 8), indent(indentWidth)
{
    // The mode of the text's first line end.
    const int lf = int(bytes.indexOf('\n'));
    const int cr = int(bytes.indexOf('\r'));
    // The earlier line end decides, and a CR directly followed by LF means CrLf. A text without a
    // CR keeps the default Lf.
    if (cr >= 0 && (lf < 0 || cr < lf))
        eol = cr + 1 < bytes.size() && bytes.at(cr + 1) == '\n' ? CrLf : Cr;
}

int BufferEditText::lineFromPosition(int position) const
{
    int line = 0;
    for (int i = 0; i < position && i < bytes.size(); ++i) {
        if (bytes.at(i) == '\n' || (bytes.at(i) == '\r' && (i + 1 >= bytes.size() || bytes.at(i + 1) != '\n')))
            ++line;
    }
    return line;
}

int BufferEditText::lineStart(int line) const
{
    int position = 0;
    for (int l = 0; l < line && position < bytes.size(); ++position) {
        const char c = bytes.at(position);
        if (c == '\n' || (c == '\r' && (position + 1 >= bytes.size() || bytes.at(position + 1) != '\n')))
            ++l;
    }
    return position;
}

int BufferEditText::column(int position) const
{
    int column = 0;
    for (int i = lineStart(lineFromPosition(position)); i < position && i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes.at(i));
        // With tabs = 4, a tab at column 4 or 5 leads to column 8. UTF-8 continuation bytes add
        // nothing, so a multi-byte character takes one column.
        if (c == '\t')
            column = (column / tabs + 1) * tabs;
        else if ((c & 0xC0) != 0x80)
            ++column;
    }
    return column;
}

int BufferEditText::findColumn(int line, int wanted) const
{
    int position = lineStart(line);
    int column = 0;
    while (position < bytes.size() && column < wanted) {
        const unsigned char c = static_cast<unsigned char>(bytes.at(position));
        if (c == '\r' || c == '\n')
            break;
        // A tab that would jump past the wanted column is not entered: with tabs = 4, column 2 of
        // a line that starts with a tab gives the line's start.
        const int next = c == '\t' ? (column / tabs + 1) * tabs : column + 1;
        if (next > wanted)
            break;
        column = next;
        ++position;
        while (position < bytes.size() && (static_cast<unsigned char>(bytes.at(position)) & 0xC0) == 0x80)
            ++position;
    }
    return position;
}

char BufferEditText::charAt(int position) const
{
    return position >= 0 && position < bytes.size() ? bytes.at(position) : '\0';
}

QByteArray BufferEditText::textRange(int start, int end) const
{
    start = qBound(0, start, int(bytes.size()));
    end = qBound(start, end, int(bytes.size()));
    return bytes.mid(start, end - start);
}

int BufferEditText::lineIndentation(int line) const
{
    const int start = lineStart(line);
    return measureIndent(bytes.mid(start, qMax(0, findColumn(line, 1 << 20) - start)), tabs);
}

int measureIndent(const QByteArray& line, int tabWidth, int* length)
{
    const int tabs = tabWidth > 0 ? tabWidth : 8;
    int column = 0;
    int used = 0;
    for (char c : line) {
        if (c == ' ')
            ++column;
        else if (c == '\t')
            column = (column / tabs + 1) * tabs;
        else
            break;
        ++used;
    }
    if (length)
        *length = used;
    return column;
}
