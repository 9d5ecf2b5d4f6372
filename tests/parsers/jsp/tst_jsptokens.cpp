// The token record of a parse: every token the parser reads, in page order, whichever queue
// it was read on (the one behind `jspparse --tokens`). Block openers carry the vocabulary's
// type 4, named BLOCK in the names table.

#include "parsers/jsp/JspParse.h"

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

} // namespace
