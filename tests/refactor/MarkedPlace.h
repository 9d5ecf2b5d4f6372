#pragma once

// Where a marked text ("String |k(long") stands in a file: line and column from 1 of the
// character after the bar; line 0 when the text is not there.

#include <QByteArray>

namespace marked {

struct Place
{
    int line = 0;
    int column = 0;
};

inline Place placeOf(const QByteArray& text, const char* marked)
{
    QByteArray pattern(marked);
    const int bar = int(pattern.indexOf('|'));
    pattern.remove(bar, 1);
    const int at = int(text.indexOf(pattern));
    if (at < 0)
        return {};
    const int offset = at + bar;
    const int lineStart = int(text.lastIndexOf('\n', offset - 1)) + 1;
    return {int(text.left(offset).count('\n')) + 1, offset - lineStart + 1};
}

} // namespace marked
