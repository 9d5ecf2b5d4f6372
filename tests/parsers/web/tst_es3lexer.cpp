// Lexer tables: every case of data/lexer_cases.txt lexed on its own; the tokens (type, text,
// line:column) and the lexer's reports are compared with data/lexer_cases.expected.

#include "Es3TestUtil.h"
#include "support/GoldenFile.h"

#include <gtest/gtest.h>

namespace {

std::string lexAllCases()
{
    std::string out;
    for (const Es3Case& c : readEs3Cases(QUENDRAIL_TEST_DATA "/lexer_cases.txt")) {
        // The heading carries the case's name and mode, so a difference in the long joined text
        // can be traced to its case.
        out += "=== " + c.name + (c.embedded ? " embedded" : "") + "\n";
        out += lexEs3ForTest(c.input, c.embedded);
    }
    return out;
}

TEST(Es3Lexer, CasesMatchTheirTable)
{
    const std::string expectedPath = QUENDRAIL_TEST_DATA "/lexer_cases.expected";
    const std::string actual = lexAllCases();
    EXPECT_TRUE(golden::matchesFile(expectedPath, actual));
}

// With a tab size of 4 the stops are at columns 1, 5 and 9. A tab at column 1 and one at column 3
// (after "ab") both lead to column 5.
TEST(Es3Lexer, TabStopsFollowTheTabSize)
{
    EXPECT_EQ(lexEs3ForTest("\tx", false, 4), "Identifier \"x\" 1:5\nEOF \"\" 1:6\n");
    EXPECT_EQ(lexEs3ForTest("ab\tx", false, 4), "Identifier \"ab\" 1:1\nIdentifier \"x\" 1:5\nEOF \"\" 1:6\n");
}

TEST(Es3Lexer, EndOfInputRepeats)
{
    const std::string text = "a";
    // The buffer reads the string's own memory and, with false as the last argument, does not free
    // it; text must therefore outlive the lexer.
    antlr::CharInputBuffer input(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), text.size(), false);
    ES3Lexer lexer(input);
    lexer.setDiagnosticSink({});
    EXPECT_EQ(lexer.nextToken()->getType(), ES3TokenTypes::Identifier);
    // Asking again after the end must give another end token each time, as look-ahead may read
    // past it.
    for (int i = 0; i < 3; ++i) {
        antlr::RefToken t = lexer.nextToken();
        EXPECT_EQ(t->getType(), antlr::Token::EOF_TYPE);
        EXPECT_EQ(t->getText(), "");
    }
}

TEST(Es3Lexer, ReadsThroughTheScannerInputAsThroughDirectInput)
{
    // The shared-state path (pages) must lex exactly as the direct path (script files).
    for (const Es3Case& c : readEs3Cases(QUENDRAIL_TEST_DATA "/lexer_cases.txt")) {
        antlr::CharInputBuffer input(reinterpret_cast<unsigned char*>(const_cast<char*>(c.input.data())), c.input.size(), false);
        antlr::LexerSharedInputState state(new antlr::LexerInputState(input));
        ES3Lexer lexer(state);
        lexer.setEmbeddedScript(c.embedded);
        std::string out;
        // Reports go into the same string as the tokens, so the comparison also covers where among
        // the tokens each report comes.
        lexer.setDiagnosticSink([&out](const std::string& line) { out += "report: " + line + "\n"; });
        for (;;) {
            antlr::RefToken t = lexer.nextToken();
            // The end token is written before the loop stops, so its position is compared too.
            out += dumpEs3Token(t) + "\n";
            if (t->getType() == antlr::Token::EOF_TYPE)
                break;
        }
        EXPECT_EQ(lexEs3ForTest(c.input, c.embedded), out) << c.name;
    }
}

} // namespace
