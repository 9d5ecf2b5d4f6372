// The HTML lexer's tokens and records and the HTML parser's tag index feed, script chains and
// event handlers, one table row per case.

#include "parsers/web/ES3TreeDump.h"
#include "parsers/web/HTMLParserBase.h"
#include "parsers/web/HtmlParse.h"
#include "parsers/web/HtmlTagIndex.h"

#include "parsers/java/TAdvNode.h"

#include <gtest/gtest.h>

namespace {

// Tokens as "TYPE LINE:COL TEXT" lines, then the records as "LINE:COL MESSAGE [TEXT]".
std::string lexed(const std::string& page, bool jspPage = false)
{
    std::vector<antlr::RefToken> tokens;
    HtmlParseOptions options;
    options.tokens = &tokens;
    options.parseScripts = false;
    options.pageExpressions = jspPage;
    HtmlParseResult result = parseHtmlText(page, options);
    std::string out;
    for (const antlr::RefToken& t : tokens)
        out += htmlTokenName(t->getType()) + " " + std::to_string(t->getLine()) + ":" + std::to_string(t->getColumn()) + " "
               + t->getText() + "\n";
    for (const ParseErrorRecord& e : result.errors)
        out += std::to_string(e.token->getLine()) + ":" + std::to_string(e.token->getColumn()) + " " + e.message + " ["
               + e.token->getText() + "]\n";
    return out;
}

struct RecordingIndex : HtmlTagIndex
{
    std::string log;
    void buildHtmlTagNode(const antlr::RefToken& t) override
    {
        if (t->getText().compare(0, 2, "</") == 0) {
            handleHtmlEndTag(t);
            return;
        }
        log += "tag " + t->getText() + " " + std::to_string(t->getLine()) + ":" + std::to_string(t->getColumn()) + "\n";
    }
    void handleHtmlEndTag(const antlr::RefToken& t) override
    {
        log += "end " + t->getText() + " " + std::to_string(t->getLine()) + ":" + std::to_string(t->getColumn()) + "\n";
    }
};

} // namespace

TEST(HtmlLexer, EdgeCases)
{
    struct Case
    {
        const char* page;
        std::string expected;
    } cases[] = {
        // Double quotes and '>' in text are text: nothing reported.
        {"<p>say \"hi\"</p>", "GENERIC_TAG 1:1 <p>\nGENERIC_TAG 1:12 </p>\n"},
        {"<p>a -> \"b\" >> c</p>\n<i>", "GENERIC_TAG 1:1 <p>\nGENERIC_TAG 1:17 </p>\nGENERIC_TAG 2:1 <i>\n"},
        // Characters below 3 still are.
        {"a\x01" "b<i>", "GENERIC_TAG 1:4 <i>\n1:2 unexpected char: 0x01 [\x01]\n"},
        // A '>' inside quotes does not end the tag.
        {"<a href='x>y'>", "GENERIC_TAG 1:1 <a href='x>y'>\n"},
        // A JSP block inside a tag is blanked; inside a quoted value it stays.
        {"<input <%= attrs %>>", "GENERIC_TAG 1:1 <input " + std::string(12, ' ') + ">\n"},
        {"<input value=\"<%= v %>\">", "GENERIC_TAG 1:1 <input value=\"<%= v %>\">\n"},
        {"<SCRIPT type=\"text/javascript\">", "OSCRIPT_TAG 1:1 <SCRIPT type=\"text/javascript\">\n"},
        // The style body makes no token.
        {"<style>a < b {}</style>", "GENERIC_TAG 1:1 <style>\nGENERIC_TAG 1:16 </style>\n"},
        {"<!DOCTYPE html>\n<![CDATA[ x ]]>",
         "OTHER_TAGS 1:1 <!DOCTYPE html>\nOTHER_TAGS 2:1 <![CDATA[ x ]]>\n"},
        {"<!-- a -- b -->", ""},
        {"<!-x y", "1:4 expecting a '-' [x]\n"},
        // A comment typo ends at its '>': the tags after it stay.
        {"<!-x>\n<p>a</p>", "GENERIC_TAG 2:1 <p>\nGENERIC_TAG 2:5 </p>\n1:4 expecting a '-' [x]\n"},
        {"<!-\nx > <b>", "GENERIC_TAG 2:5 <b>\n1:4 expecting a '-' [\n]\n"},
        {"<?xml version=\"1.0\"?>", ""},
        {"a < b", "1:3 Wrong tag: < b [< b]\n"},
        {"<                                       >",
         "1:1 Wrong tag: <              ...      > [<                                       >]\n"},
        {"</>", "1:3 expecting a NAME [>]\n"},
        {"<%-- c --%><% x(); %><p>", "GENERIC_TAG 1:22 <p>\n"},
        {"<%--%> rest", "1:12 missing '--%>' []\n"},
        // A JSP block outside tags is passed over as the characters it holds: tabs, UTF-8
        // characters, a '%' without '>', line ends.
        {"<% a\tb %><p>", "GENERIC_TAG 1:13 <p>\n"},
        {"<% \xC3\xA9 % x %%><p>", "GENERIC_TAG 1:13 <p>\n"},
        {"<%= a\r\nbb\n%><p>", "GENERIC_TAG 3:3 <p>\n"},
        {"<% x %", "1:7 missing '%>' []\n"},
        {"<div class=a", "GENERIC_TAG 1:1 <div class=a\n1:13 missing '>' []\n"},
        // A quoted value left open at the end ends the tag quietly.
        {"<div class=\"a", "GENERIC_TAG 1:1 <div class=\"a\n"},
        // Lines and tabs (tab width 8): columns count characters.
        {"\t<b>\r\n\xC3\xA9<i>", "GENERIC_TAG 1:9 <b>\nGENERIC_TAG 2:2 <i>\n"},
        {"x > y", ""},
        // A tag name goes on over letters, digits, '-', '.', ':', '_' and UTF-8 bytes, and
        // stops at anything else; at the end of the text it ends the tag.
        {"<h1.x-y:z_9 a=1><\xC3\xA9l\xC3\xA9ment> <a\x7F" "b>",
         "GENERIC_TAG 1:1 <h1.x-y:z_9 a=1>\nGENERIC_TAG 1:17 <\xC3\xA9l\xC3\xA9ment>\nGENERIC_TAG 1:27 <a\x7F" "b>\n"},
        {"<a.b", "GENERIC_TAG 1:1 <a.b\n1:5 missing '>' []\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lexed(c.page), c.expected) << c.page;
}

// In a JSP page "${...}" and "#{...}" are expressions: nothing in them is markup, also inside
// their string literals; an HTML page reads the same text as text and tags.
TEST(HtmlLexer, JspPageExpressionsAreNoMarkup)
{
    struct Case
    {
        const char* page;
        std::string expected;
    } cases[] = {
        {"<p>${1 < 2}</p>", "GENERIC_TAG 1:1 <p>\nGENERIC_TAG 1:12 </p>\n"},
        {"<p>#{a<b} ${a <= b} ${a > b}</p>", "GENERIC_TAG 1:1 <p>\nGENERIC_TAG 1:29 </p>\n"},
        {"${x}<i>", "GENERIC_TAG 1:5 <i>\n"},
        {"<p>${'<b>'} ${\"}<i>\"} ${m[\"a\\\"<\"]}</p>", "GENERIC_TAG 1:1 <p>\nGENERIC_TAG 1:35 </p>\n"},
        {"${ {1, 2}.size() < 3 }<i>", "GENERIC_TAG 1:23 <i>\n"},
        // Over lines, the tags after it keep their places.
        {"${a\n < b}\n<i>", "GENERIC_TAG 3:1 <i>\n"},
        // An escaped expression is text: its '<' opens a tag.
        {"\\${a}<i>", "GENERIC_TAG 1:6 <i>\n"},
        {"\\${a <i>}", "GENERIC_TAG 1:6 <i>\n"},
        // '$' and '#' without a brace are text.
        {"$ 5 # 3 <i>", "GENERIC_TAG 1:9 <i>\n"},
        // Attribute values: a quote or '>' inside the expression ends nothing.
        {"<c:if test=\"${a > b}\">", "GENERIC_TAG 1:1 <c:if test=\"${a > b}\">\n"},
        {"<c:out value=\"${m[\"k\"]}\"/><i>", "GENERIC_TAG 1:1 <c:out value=\"${m[\"k\"]}\"/>\nGENERIC_TAG 1:27 <i>\n"},
        {"<a title='${x < \"}\"}'>", "GENERIC_TAG 1:1 <a title='${x < \"}\"}'>\n"},
        // Left open at the end of the page.
        {"<p>${a < b", "GENERIC_TAG 1:1 <p>\n1:11 missing '}' []\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lexed(c.page, true), c.expected) << c.page;
    // An HTML page has no expressions.
    EXPECT_EQ(lexed("<p>${1 < 2}</p>"), "GENERIC_TAG 1:1 <p>\nGENERIC_TAG 1:12 </p>\n1:8 Wrong tag: < 2} [< 2}]\n");
}

TEST(HtmlParser, ScriptBodiesAndTagIndex)
{
    RecordingIndex index;
    HtmlParseOptions options;
    options.index = &index;
    std::vector<std::string> starts;
    options.scriptStartTag = [&starts](const std::string& tag) { starts.push_back(tag); };
    const std::string page = "<html><script src=\"a.js\">var a = 1 < 2;</script>\n"
                             "<p>text<SCRIPT>function f() {}</Script></html>";
    HtmlParseResult result = parseHtmlText(page, options);
    EXPECT_EQ(index.log, "tag <html> 1:1\ntag <script src=\"a.js\"> 1:7\nend </script> 1:40\ntag <p> 2:1\n"
                         "tag <SCRIPT> 2:8\nend </Script> 2:31\nend </html> 2:40\n");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], "<script src=\"a.js\">");
    ASSERT_TRUE(result.scripts);
    // Two statements in page order: the var of the first script, the function of the second.
    EXPECT_EQ(result.scripts->getText(), "var");
    ASSERT_TRUE(result.scripts->getNextSibling());
    EXPECT_EQ(result.scripts->getNextSibling()->getText(), "function");
    EXPECT_FALSE(result.scripts->getNextSibling()->getNextSibling());
    EXPECT_TRUE(result.errors.empty());
}

TEST(HtmlParser, ScriptSyntaxErrorsReachTheList)
{
    HtmlParseResult result = parseHtmlText("<script>var = ;</script><p>");
    EXPECT_FALSE(result.errors.empty());
}

TEST(HtmlParser, EventHandlers)
{
    struct Case
    {
        const char* page;
        int handlers;
    } cases[] = {
        {"<a onclick=\"alert(1)\">", 1},
        {"<a onClick=\"alert(1)\">", 1}, // names compare without case
        {"<a click=\"alert(1)\" on=\"x()\">", 0}, // whole names only
        {"<a onclickx=\"x()\" ONMOUSEOUT=\"y()\">", 1}, // the list the completion lists share
        {"<a onclick=\"\">", 0},
        {"<body onload='init()' onunload=done()>", 2},
        {"<!DOCTYPE onclick=\"x()\">", 0},
    };
    for (const Case& c : cases) {
        HtmlParseResult result = parseHtmlText(c.page);
        int n = 0;
        for (antlr::RefAST f = result.eventHandlers; f; f = f->getNextSibling())
            ++n;
        EXPECT_EQ(n, c.handlers) << c.page;
    }
    // The wrapped function: "function" with ARGS and a block at the opening quote.
    HtmlParseResult result = parseHtmlText("<p>\n  <a href=x onclick=\"alert(1)\">");
    ASSERT_TRUE(result.eventHandlers);
    antlr::RefAST f = result.eventHandlers;
    EXPECT_EQ(f->getText(), "function");
    antlr::RefAST args = f->getFirstChild();
    ASSERT_TRUE(args);
    EXPECT_EQ(args->getText(), "ARGS");
    antlr::RefAST block = args->getNextSibling();
    ASSERT_TRUE(block);
    EXPECT_EQ(block->getText(), "{");
    EXPECT_EQ(asTNode(block)->getLine(), 2);
    EXPECT_EQ(asTNode(block)->getColumn(), 21);
    ASSERT_TRUE(block->getFirstChild());
    EXPECT_EQ(block->getFirstChild()->getText(), "CALL");
    // The call's tokens keep their page places: after the quote.
    EXPECT_EQ(asTNode(block->getFirstChild()->getFirstChild())->getLine(), 2);
    EXPECT_EQ(asTNode(block->getFirstChild()->getFirstChild())->getColumn(), 22);
}

// Handlers after other attributes of a tag that runs over several lines: each block stands at
// its value's opening quote (or first character), counted over line ends, tabs (the tab width
// each) and values that hold line ends.
TEST(HtmlParser, EventHandlerPlacesInAMultiLineTag)
{
    HtmlParseResult result = parseHtmlText("<p>\r\n<input\tdisabled value=\"a\r\nb\" onclick='x()'\r\n"
                                           "\tonblur=y() title=\"\" onfocus=\"z()\">");
    std::vector<std::pair<int, int>> places;
    for (antlr::RefAST f = result.eventHandlers; f; f = f->getNextSibling()) {
        antlr::RefAST block = f->getFirstChild()->getNextSibling();
        places.emplace_back(asTNode(block)->getLine(), asTNode(block)->getColumn());
    }
    const std::vector<std::pair<int, int>> expected = {{3, 12}, {4, 16}, {4, 37}};
    EXPECT_EQ(places, expected);
}

TEST(HtmlParser, CharacterReferences)
{
    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"a&lt;b", "a<b"}, {"&amp;&quot;&apos;&gt;", "&\"'>"}, {"&#x41;&#66;", "AB"},
        {"&#1234;", "\xD3\x92"}, {"&#x1F600;", "\xF0\x9F\x98\x80"}, {"&#233;", "\xC3\xA9"},
        {"&nbsp;", "&nbsp;"}, {"&#0;", "&#0;"}, {"&#x110000;", "&#x110000;"}, {"& x", "& x"},
        {"&# 5;", "&# 5;"}, {"&#12", "&#12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HTMLParserBase::decodeCharacterReferences(c.in), c.out) << c.in;
}

TEST(HtmlParser, PageWithoutTags)
{
    RecordingIndex index;
    HtmlParseOptions options;
    options.index = &index;
    HtmlParseResult result = parseHtmlText("just text\nand more", options);
    EXPECT_EQ(index.log, "");
    EXPECT_FALSE(result.scripts);
    EXPECT_FALSE(result.eventHandlers);
}
