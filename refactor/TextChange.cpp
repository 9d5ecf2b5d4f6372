/*
 * Turns a change's line and column places into byte positions of a ChangeDocument and renders the
 * changed line for the change list. Positions hold only for the document's current text, so
 * recordPosition has to run before the change alters it. describeHtml reads the preview text
 * instead, starting from previewPosition.
 */
#include "refactor/TextChange.h"

#include "refactor/ChangeDocument.h"

#include <algorithm>

namespace {

bool isBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

} // namespace

QString escapeChangeHtml(const QString& text)
{
    // toHtmlEscaped also escapes double quotes, which become plain ones again here. An entity
    // spelled out in the text is not hit, as its ampersand is already escaped.
    return text.toHtmlEscaped().replace(QLatin1String("&quot;"), QLatin1String("\""));
}

int TextChange::startPosition(const ChangeDocument& document) const
{
    return document.findColumn(startLine, startColumn);
}

int TextChange::endPosition(const ChangeDocument& document) const
{
    return hasEnd() ? document.findColumn(endLine, endColumn) : -1;
}

bool TextChange::isSwitchedOn() const
{
    return enabled && (!group || group->enabled);
}

int TextChange::recordPosition(const ChangeDocument& document)
{
    recordedDelta = lengthDelta(document);
    recordedStart = startPosition(document);
    return recordedStart;
}

QString TextChange::describeHtml(const ChangeDocument& document) const
{
    int p = previewPosition;
    const int length = document.length();
    int line = startLine;
    if (p <= 0) {
        p = 0;
    } else {
        // Skipping blanks may carry p over a line end, so the line is looked up afterwards.
        while (p < length && static_cast<unsigned char>(document.charAt(p)) <= ' ')
            ++p;
        line = document.lineFromPosition(p);
    }
    const int lineStart = document.lineStart(line);
    const QByteArray whole = document.textRange(lineStart, document.lineStart(line + 1) > lineStart ? document.lineStart(line + 1) : length);
    int left = 0;
    while (left < whole.size() && isBlankByte(whole.at(left)))
        ++left;
    int right = int(whole.size());
    while (right > left && isBlankByte(whole.at(right - 1)))
        --right;
    const QByteArray trimmed = whole.mid(left, right - left);
    // For "    int b = 1;" starting at 100 with p 108, left is 4 and the offset 108 - 104 = 4; a
    // one-byte newText then puts just the b in bold.
    const int offset = std::clamp(p - (lineStart + left), 0, int(trimmed.size()));
    const int end = std::min(int(trimmed.size()), offset + std::min(int(newText.size()), int(trimmed.size())));
    return escapeChangeHtml(QString::fromUtf8(trimmed.left(offset))) + QLatin1String("<b>")
           + escapeChangeHtml(QString::fromUtf8(trimmed.mid(offset, end - offset))) + QLatin1String("</b>")
           + escapeChangeHtml(QString::fromUtf8(trimmed.mid(end)));
}
