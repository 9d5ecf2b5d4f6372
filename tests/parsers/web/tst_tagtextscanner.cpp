// The tag-text scanners: tag start, attributes with and without values, long names and values,
// open quotes, and the page-position rule.

#include "parsers/web/TagTextScanner.h"

#include <gtest/gtest.h>

namespace {

// "name=value" per attribute, "name" for a bare flag; "|" when the scan stopped early.
std::string attributes(const std::string& tag)
{
    const char* cursor = tag.c_str();
    if (!scanTagStart(cursor))
        return "no start";
    std::string out;
    for (;;) {
        char name[61];
        std::string value;
        const char* valueStart = nullptr;
        if (!scanTagAttribute(&valueStart, value, cursor, name))
            break;
        out += std::string(name) + (valueStart ? "=" + value : std::string()) + " ";
    }
    return out + "|" + std::string(cursor);
}

} // namespace

TEST(TagTextScanner, Attributes)
{
    struct Case
    {
        std::string tag;
        std::string expected;
    } cases[] = {
        {"<a href = 'x y' title=\"t\">", "href=x y title=t |>"},
        {"<script defer src=a.js>", "defer src=a.js |>"},
        {"<input checked>", "checked |>"},
        {"<p class=\"open>", "|class=\"open>"},
        {"<p a=<b>", "|a=<b>"},
        {"<br/>", "|>"}, // the name runs to ">"
        {"<br", "no start"},
        {"<br />", "|/>"},
        {"<p a=\"\">", "a= |>"},
        {"<x " + std::string(61, 'n') + "=1>", std::string(60, 'n') + " n=1 |>"},
        {"<x v=\"" + std::string(600, 'v') + "\">", "v=" + std::string(600, 'v') + " |>"},
        {"<p>", "|>"},
        {"<p", "no start"},
        // Each stop character ends a name; the bytes of a UTF-8 character do not.
        {"<x a!b>", "a |!b>"},
        {"<x a%b>", "a |%b>"},
        {"<x a?b>", "a |?b>"},
        {"<x a#b>", "a |#b>"},
        {"<x a&b>", "a |&b>"},
        {"<x a'b>", "a |'b>"},
        {"<x a;b>", "a |;b>"},
        {"<x a\"b>", "a |\"b>"},
        {"<x a<b>", "a |<b>"},
        {"<x a\vb\fc>", "a b c |>"},
        {"<x caf\xc3\xa9=1 \xe2\x82\xac-_.:9>", "caf\xc3\xa9=1 \xe2\x82\xac-_.:9 |>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(attributes(c.tag), c.expected) << c.tag;
}

TEST(TagTextScanner, PagePosition)
{
    int line = 1;
    int column = 1;
    const char text[] = "ab\r\nc\td\re\n";
    advancePagePosition(text, column, 4, line, 4);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(column, 1);
    advancePagePosition(text + 4, column, 3, line, 4);
    EXPECT_EQ(column, 7); // "c" then a tab of 4, then "d"
    advancePagePosition(text + 7, column, 2, line, 4);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(column, 2);
}
