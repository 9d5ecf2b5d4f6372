/*
 * Edits and measures the text of a parameter tip by plain character search, with no parsing of
 * types. Commas alone separate arguments, so the count and the ranges agree with each other.
 */
#include "editors/CallTipText.h"

#include <algorithm>

std::string CallTipText::dropQualifiers(const std::string& tip)
{
    if (tip.empty() || tip.back() != ')')
        return tip;
    const size_t open = tip.find('(');
    if (open == std::string::npos)
        return tip;
    std::string text = tip;
    // Runs backwards so that an erase leaves the part still to be scanned in place. From the last
    // dot of "java.lang.String" the inner loop reaches back to the bracket, space or comma, so
    // "java.lang." goes in one erase.
    for (size_t at = text.size(); at-- > open + 1;) {
        if (text[at] != '.')
            continue;
        size_t from = at;
        while (from > open + 1 && text[from - 1] != ' ' && text[from - 1] != '(' && text[from - 1] != ',')
            --from;
        text.erase(from, at + 1 - from);
        at = from;
    }
    return text;
}

int CallTipText::commaCount(const std::string& tip)
{
    return int(std::count(tip.begin(), tip.end(), ','));
}

// In "f(int a, int b)" index 0 gives {2, 7} and index 1 gives {8, 14}, the space after the comma
// included; index 2 would start at 15, past the last character, and gives {-1, -1}.
std::pair<int, int> CallTipText::argumentRange(const std::string& tip, int index)
{
    const size_t open = tip.find('(');
    if (open == std::string::npos)
        return { -1, -1 };
    const int last = int(tip.size()) - 1;
    int start = int(open) + 1;
    size_t comma = tip.find(',', size_t(start));
    int end = comma == std::string::npos ? last : int(comma);
    for (int i = 0; i < index; ++i) {
        start = end + 1;
        if (start < 1 || start > last)
            return { -1, -1 };
        comma = tip.find(',', size_t(start));
        end = comma == std::string::npos ? last : int(comma);
    }
    if (start > end || start < 1)
        return { -1, -1 };
    return { start, end };
}
