#include "foundation/XmlNesting.h"

#include <cstring>

namespace {

// Index just past the first occurrence of the terminator at or after i; size when it is missing.
std::size_t skipPast(const char* data, std::size_t size, std::size_t i, const char* terminator)
{
    const std::size_t length = std::strlen(terminator);
    for (; i + length <= size; ++i)
        if (std::memcmp(data + i, terminator, length) == 0)
            return i + length;
    return size;
}

bool startsWith(const char* data, std::size_t size, std::size_t i, const char* text)
{
    const std::size_t length = std::strlen(text);
    return i + length <= size && std::memcmp(data + i, text, length) == 0;
}

} // namespace

int xmlNestingDepth(const char* data, std::size_t size, int stopAbove)
{
    int depth = 0;
    int deepest = 0;
    std::size_t i = 0;
    while (i < size) {
        const char* open = static_cast<const char*>(std::memchr(data + i, '<', size - i));
        if (!open)
            break;
        i = std::size_t(open - data);
        if (startsWith(data, size, i, "<!--")) {
            i = skipPast(data, size, i + 4, "-->");
        } else if (startsWith(data, size, i, "<![CDATA[")) {
            i = skipPast(data, size, i + 9, "]]>");
        } else if (startsWith(data, size, i, "<?")) {
            i = skipPast(data, size, i + 2, "?>");
        } else if (startsWith(data, size, i, "<!")) {
            // A document type declaration may hold an internal subset in brackets.
            int brackets = 0;
            for (i += 2; i < size; ++i) {
                if (data[i] == '[')
                    ++brackets;
                else if (data[i] == ']' && brackets > 0)
                    --brackets;
                else if (data[i] == '>' && brackets == 0)
                    break;
            }
            ++i;
        } else if (startsWith(data, size, i, "</")) {
            i = skipPast(data, size, i + 2, ">");
            if (depth > 0)
                --depth;
        } else {
            char quote = 0;
            char previous = 0;
            for (++i; i < size; ++i) {
                const char c = data[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
                previous = c;
            }
            ++i;
            if (previous != '/') {
                ++depth;
                if (depth > deepest) {
                    deepest = depth;
                    if (deepest > stopAbove)
                        return deepest;
                }
            }
        }
    }
    return deepest;
}

bool checkXmlNesting(const QByteArray& data, QString* error)
{
    if (xmlNestingDepth(data.constData(), std::size_t(data.size()), MaxXmlNestingDepth) <= MaxXmlNestingDepth)
        return true;
    if (error)
        *error = QStringLiteral("XML elements nested more than %1 levels deep").arg(MaxXmlNestingDepth);
    return false;
}
