/*
 * Reads a tag's text piece by piece through a cursor that moves on success alone: scanTagStart
 * passes the tag name, then repeated calls of scanTagAttribute take one attribute each. The text
 * must end with a null character, which the loops use as their stop. advancePagePosition turns the
 * distance between two places into a line and column.
 */
#include "parsers/web/TagTextScanner.h"

#include "parsers/web/ByteStops.h"

#include <cstring>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The bytes that end an attribute name besides the end of the text: white space and the tag's
// punctuation. A table, as the page's tags are scanned once for handlers and once for checks.
constexpr ByteStops nameStops(" \t\r\n\v\f=</>!%?\"#&';");

bool isNameChar(char c)
{
    return c != '\0' && !nameStops.has(c);
}

bool isUnquotedValueChar(char c)
{
    return c != '\0' && !isSpace(c) && c != '<' && c != '>';
}

} // namespace

bool scanTagStart(const char*& cursor)
{
    const char* p = cursor;
    if (*p != '<')
        return false;
    ++p;
    const char* nameStart = p;
    while (*p != '\0' && *p != '<' && *p != '>' && !isSpace(*p))
        ++p;
    if (p == nameStart)
        return false;
    while (isSpace(*p))
        ++p;
    // Nothing follows the name, so there is no attribute or ">" to put the cursor on.
    if (*p == '\0')
        return false;
    cursor = p;
    return true;
}

bool scanTagAttribute(const char** valueStart, std::string& value, const char*& cursor, char name[61])
{
    const char* p = cursor;
    while (isSpace(*p))
        ++p;
    const char* nameStart = p;
    while (p - nameStart < 60 && isNameChar(*p))
        ++p;
    if (p == nameStart)
        return false;
    std::memcpy(name, nameStart, size_t(p - nameStart));
    name[p - nameStart] = '\0';
    const char* afterName = p;
    while (isSpace(*p))
        ++p;
    bool hasValue = *p == '=';
    if (hasValue) {
        ++p;
        while (isSpace(*p))
            ++p;
        hasValue = *p != '\0';
    }
    // The cursor goes back to just behind the name, so in "disabled checked" the next call starts
    // at the space and reads "checked".
    if (!hasValue) {
        // No "=" (a bare flag) or nothing after it: the name alone.
        cursor = afterName;
        value.clear();
        if (valueStart)
            *valueStart = nullptr;
        return true;
    }
    const char c = *p;
    if (valueStart)
        *valueStart = p;
    value.clear();
    if (c == '"' || c == '\'') {
        const char* q = p + 1;
        // Only the same kind of quote closes the value, so "f('x')" in double quotes keeps its
        // single quotes.
        const char* end = std::strchr(q, c);
        if (!end)
            return false;
        value.assign(q, size_t(end - q));
        cursor = end + 1;
        return true;
    }
    const char* q = p;
    // Punctuation such as "/" or "=" belongs to an unquoted value: href=a/b?c=d is read whole.
    while (isUnquotedValueChar(*q))
        ++q;
    if (q == p)
        return false;
    value.assign(p, size_t(q - p));
    cursor = q;
    return true;
}

void advancePagePosition(const char* text, int& column, int length, int& line, int tabWidth)
{
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        // The pair counts as one line end. From column 1 with tab width 8, "ab\r\n\tc" ends on the
        // next line at column 10.
        if (c == '\r' && i + 1 < length && text[i + 1] == '\n') {
            ++i;
            ++line;
            column = 1;
        } else if (c == '\r' || c == '\n') {
            ++line;
            column = 1;
        } else if (c == '\t') {
            column += tabWidth;
        } else {
            ++column;
        }
    }
}
