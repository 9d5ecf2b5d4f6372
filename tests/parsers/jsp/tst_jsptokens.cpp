// The token record of a parse: every token the parser reads, in page order, whichever queue
// it was read on (the one behind `jspparse --tokens`). Block openers carry the vocabulary's
// type 4, named BLOCK in the names table.

#include "parsers/jsp/JspParse.h"

#include "parsers/java/JavaTreeDump.h"
#include "parsers/java/MemoryInputBuffer.h"

#include <antlr/CharInputBuffer.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string recordedTokens(const std::string& page)
{
    std::vector<antlr::RefToken> tokens;
    JspParseOptions options;
    options.tokens = &tokens;
    const JspParseResult result = parseJspText(page, options);
    EXPECT_TRUE(result.errors.empty()) << page;
    std::string out;
    for (const antlr::RefToken& token : tokens)
        out += jspTokenSymbol(token->getType()) + " " + token->getText() + " " + std::to_string(token->getLine()) + ":"
            + std::to_string(token->getColumn()) + "\n";
    return out;
}

TEST(JspTokens, EveryBlockKindInPageOrder)
{
    EXPECT_EQ(recordedTokens("<% int a; %>x\n<%= a %><%! int b; %><%@ page %>"),
        "BLOCK <% 1:1\n"
        "LITERAL_int int 1:4\n"
        "IDENT a 1:8\n"
        "SEMI ; 1:9\n"
        "BLOCK <%= 2:1\n"
        "IDENT a 2:5\n"
        "VIRTUAL_JSP_CODE_END %> 2:7\n"
        "JSP_CODE_END %> 2:7\n"
        "BLOCK <%! 2:9\n"
        "LITERAL_int int 2:13\n"
        "IDENT b 2:17\n"
        "SEMI ; 2:18\n"
        "VIRTUAL_JSP_CODE_END %> 2:20\n"
        "JSP_CODE_END %> 2:20\n"
        "BLOCK <%@ 2:22\n"
        "ReadJspDirective  page  2:25\n"
        "EOF  2:33\n");
}

TEST(JspTokens, AStatementAcrossScriptletsReadsAsOneStream)
{
    // The scriptlet's "%>" is dropped by the end hook; the next block's code follows.
    const std::string tokens = recordedTokens("<% if (a) { %>x<% } %>");
    EXPECT_EQ(tokens.find("JSP_CODE_END"), std::string::npos) << tokens;
    EXPECT_NE(tokens.find("LCURLY { 1:11\nBLOCK <% 1:16\nRCURLY } 1:19\nEOF  1:23\n"), std::string::npos) << tokens;
    EXPECT_EQ(tokens.find("EOF"), tokens.rfind("EOF")) << "the end is read once";
}

// The template text between blocks is passed over at once when the page is in memory; the
// next block then stands where a byte-by-byte reading of a plain buffer puts it, whatever the
// line ends, tabs and UTF-8 characters of the text (tab stops every 8 columns).
TEST(JspTokens, ABlockAfterTemplateTextStandsWhereAByteByByteReadingPutsIt)
{
    const auto lastBlockAt = [](const std::string& page, bool inMemory) {
        std::vector<antlr::RefToken> tokens;
        JspParseOptions options;
        options.tokens = &tokens;
        auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(page.data()));
        antlr::CharInputBuffer plain(bytes, page.size(), false);
        MemoryInputBuffer memory(page.data(), page.size());
        antlr::InputBuffer& buffer = inMemory ? static_cast<antlr::InputBuffer&>(memory) : plain;
        parseJspShared(antlr::LexerSharedInputState(new antlr::LexerInputState(buffer)), options);
        std::string at = "none";
        for (const antlr::RefToken& token : tokens)
            if (token->getText() == "<%")
                at = std::to_string(token->getLine()) + ":" + std::to_string(token->getColumn());
        return at;
    };
    const struct
    {
        std::string text;
        std::string at;
    } cases[] = {
        {"", "1:13"},
        {"ab\ncd", "2:3"},
        {"a\r\nb", "2:2"},
        {"a\rb", "2:2"},
        {"a\n\r\n\rb\r", "5:1"},
        {"<p>\n\n<b>\n", "4:1"},
        {"x\n\t\tyz", "2:19"},
        {"\ty\n", "2:1"},
        {"\ty", "1:18"},
        {"\xc3\xa9\n\xc3\xbc\xe2\x82\xac", "2:3"},
        {"<a <b<p", "1:20"}, // a "<" that opens no block
        {"\xc3\xa9\t\r\n\t\xe2\x82\xac\rq", "3:2"},
    };
    for (const auto& c : cases) {
        const std::string page = "<% int a; %>" + c.text + "<% int b; %>";
        EXPECT_EQ(lastBlockAt(page, true), c.at) << page;
        EXPECT_EQ(lastBlockAt(page, false), c.at) << page;
    }
}

// Over an input state the page's recognisers share, the page is read from wherever the state
// stands to the end (from memory when the buffer is in memory, look-ahead queued or not), with
// the trees, errors and positions a parse of the whole text gives, and the state left at the end.
TEST(JspShared, ReadsTheRestOfTheSharedInputAsTheWholeTextReads)
{
    const auto errorsAt = [](const std::vector<ParseErrorRecord>& errors) {
        std::string out;
        for (const ParseErrorRecord& e : errors)
            out += std::to_string(e.token->getLine()) + ":" + std::to_string(e.token->getColumn()) + " " + e.message + "\n";
        return out;
    };
    const std::string prefix = "<p>\n<b>";
    const std::string text = prefix
        + "<%@ page import=\"java.util.*\" %>\n<% for (int i = 0; i < 3; i++) { %>\n<li><%= i %>\n<% } %>\n"
          "<%-- <% no --%><%! int n; %>\t<% x( %>\n";
    const JspParseResult whole = parseJspText(text);
    ASSERT_FALSE(whole.errors.empty());
    for (const bool inMemory : {false, true}) {
        for (const unsigned int lookAhead : {1u, 4u}) {
            auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(text.data()));
            antlr::CharInputBuffer plain(bytes, text.size(), false);
            MemoryInputBuffer memory(text.data(), text.size());
            antlr::InputBuffer& buffer = inMemory ? static_cast<antlr::InputBuffer&>(memory) : plain;
            antlr::LexerSharedInputState state(new antlr::LexerInputState(buffer));
            for (const char c : prefix) {
                buffer.LA(lookAhead);
                buffer.consume();
                state->column = c == '\n' ? 1 : state->column + 1;
                state->line += c == '\n' ? 1 : 0;
            }
            const JspParseResult shared = parseJspShared(state);
            const std::string what = std::string(inMemory ? "memory" : "buffer") + " look-ahead " + std::to_string(lookAhead);
            EXPECT_EQ(dumpJavaTree(shared.tree), dumpJavaTree(whole.tree)) << what;
            EXPECT_EQ(errorsAt(shared.errors), errorsAt(whole.errors)) << what;
            ASSERT_EQ(shared.directives.size(), whole.directives.size()) << what;
            EXPECT_EQ(shared.directives[0]->getText(), whole.directives[0]->getText()) << what;
            EXPECT_EQ(buffer.LA(1), EOF) << what;
        }
    }
}

} // namespace
