/*
 * Keeps a file's bytes and answers where lines and columns lie in them. Line starts are computed
 * on the first question about lines and dropped by each edit that changes the bytes, so every line
 * lookup goes through ensureLines. Positions out of range are clamped rather than refused.
 */
#include "refactor/TextDocument.h"

#include <algorithm>

TextDocument::TextDocument(QByteArray text, int tabWidth) : bytes(std::move(text)), tab(tabWidth > 0 ? tabWidth : 8) {}

void TextDocument::ensureLines() const
{
    if (!starts.empty())
        return;
    starts.push_back(0);
    const int n = int(bytes.size());
    const char* d = bytes.constData();
    for (int i = 0; i < n; ++i) {
        // A CR LF pair is one line end: "a\r\nb" gives the starts 0 and 3. A lone CR ends a line
        // too.
        if (d[i] == '\r' && i + 1 < n && d[i + 1] == '\n')
            ++i;
        if (d[i] == '\n' || d[i] == '\r')
            starts.push_back(i + 1);
    }
}

int TextDocument::lineCount() const
{
    ensureLines();
    return int(starts.size());
}

QByteArray TextDocument::textRange(int start, int end) const
{
    start = std::clamp(start, 0, length());
    end = std::clamp(end, start, length());
    return bytes.mid(start, end - start);
}

int TextDocument::lineStart(int line) const
{
    ensureLines();
    if (line <= 0)
        return 0;
    if (line >= int(starts.size()))
        return length();
    return starts[size_t(line)];
}

int TextDocument::lineFromPosition(int position) const
{
    ensureLines();
    const auto it = std::upper_bound(starts.begin(), starts.end(), position);
    return std::max(0, int(it - starts.begin()) - 1);
}

int TextDocument::findColumn(int line, int column) const
{
    int position = lineStart(line);
    if (line < 0 || line >= lineCount())
        return position;
    int current = 0;
    const int n = length();
    while (current < column && position < n) {
        const unsigned char c = static_cast<unsigned char>(bytes.at(position));
        if (c == '\t') {
            current = (current / tab + 1) * tab;
            // A column inside a tab's span stays in front of the tab: with tab width 4, column 2
            // of a line that begins with a tab gives the line's start.
            if (current > column)
                return position;
            ++position;
        } else if (c == '\r' || c == '\n') {
            return position;
        } else {
            ++current;
            ++position;
            // Continuation bytes belong to the character just counted, so a multi-byte UTF-8
            // character takes one column and is not split.
            while (position < n && (static_cast<unsigned char>(bytes.at(position)) & 0xC0) == 0x80)
                ++position;
        }
    }
    return position;
}

void TextDocument::insertText(int position, const QByteArray& text)
{
    if (text.isEmpty())
        return;
    bytes.insert(std::clamp(position, 0, length()), text);
    starts.clear();
}

void TextDocument::deleteText(int position, int count)
{
    position = std::clamp(position, 0, length());
    count = std::clamp(count, 0, length() - position);
    if (count == 0)
        return;
    bytes.remove(position, count);
    starts.clear();
}
