// The parser frame: vocabulary and names table, line-end hiding, the virtual statement end, the
// recovery skip, the left-hand-side predicates and the binary-expression builder.

#include "Es3TestUtil.h"

#include "parsers/web/ES3ParserASTFactory.h"

#include "grammars/ES3Parser.hpp"

#include <antlr/MismatchedTokenException.hpp>
#include <antlr/NoViableAltException.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A lexer and parser over a text, set up as a script file parse.
struct Fixture
{
    // Each member is built from the one before it: input points into text, lexer reads input and
    // parser reads lexer. The order of the declarations below fixes this order and must not
    // change.
    explicit Fixture(const std::string& source)
        : text(source)
        , input(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), text.size(), false)
        , lexer(input)
        , parser(lexer)
    {
        lexer.useDirectInput(text.data(), text.size());
        lexer.setDiagnosticSink({});
        // The error list is declared after the parser, so its address is handed over here, in the
        // body, when all members exist.
        initES3Parser(parser, lexer, &errors, "test.js", 8, false);
    }

    std::string text;
    antlr::CharInputBuffer input;
    ES3Lexer lexer;
    ES3Parser parser;
    std::vector<Es3ParseError> errors;
};

TEST(Es3Vocabulary, NumbersAndNamesOfTheTable)
{
    using T = ES3TokenTypes;
    // The entries sample the table at the edges of its groups. Keywords and some operators are
    // named by their quoted text, other tokens by a plain name, and the unused type 0 by its
    // number.
    const std::pair<int, const char*> entries[] = {{0, "<0>"}, {1, "EOF"}, {3, "NULL_TREE_LOOKAHEAD"},
        {4, "JSP_CODE_BEGIN"}, {5, "COMMENT_DATA_JSP"}, {6, "\"null\""}, {26, "\"this\""}, {33, "\"with\""},
        {34, "\"abstract\""}, {64, "\"volatile\""}, {65, "\">>>=\""}, {66, "ARGS"}, {84, "POS"}, {85, "ERROR_"},
        {86, "ERROR_TOKEN"}, {89, "EOL"}, {90, "EOL_SP"}, {93, "LBRACE"}, {102, "LT_"}, {139, "DIVASS"},
        {140, "RegularExpressionLiteral"}, {143, "SCRIPT_END2"}, {144, "MultiLineComment"}};
    for (const auto& [type, name] : entries)
        EXPECT_STREQ(ES3Parser::nameOfType(type), name) << type;
    EXPECT_EQ(T::SHUASS, 65);
    EXPECT_EQ(T::Identifier, 91);
    EXPECT_EQ(T::DecimalLiteral, 141);

    Fixture f("");
    // The count is one more than the highest type: 0 to 144 are valid, and 145 is the first to
    // give a null name.
    EXPECT_EQ(f.parser.getNumTokens(), 145);
    EXPECT_STREQ(f.parser.getTokenName(144), "MultiLineComment");
    EXPECT_EQ(f.parser.getTokenName(145), nullptr);
    EXPECT_EQ(f.parser.getTokenName(146), nullptr);
}

// Two line ends stand between a and b, yet b is already the second token of look-ahead. The
// previous token is likewise the last visible one consumed.
TEST(Es3ParserFrame, LookAheadHidesLineEnds)
{
    Fixture f("a\n\nb c");
    EXPECT_EQ(f.parser.LT(1)->getText(), "a");
    EXPECT_EQ(f.parser.LT(2)->getText(), "b");
    f.parser.consume();
    EXPECT_EQ(f.parser.LT(1)->getText(), "b");
    EXPECT_EQ(f.parser.LT(2)->getText(), "c");
    f.parser.consume();
    EXPECT_EQ(f.parser.previousToken()->getText(), "b");
}

TEST(Es3ParserFrame, InsertEolSpOnlyBeforeALineEndAndOnlyOnce)
{
    // Once a is consumed, the hidden line end lies just before "++". The first call puts one
    // EOL_SP there and the second adds nothing, which is why LA(2) is already INC.
    Fixture f("a\n++b");
    f.parser.consume();
    EXPECT_EQ(f.parser.LA(1), ES3TokenTypes::INC);
    f.parser.insertEolSp();
    f.parser.insertEolSp();
    EXPECT_EQ(f.parser.LA(1), ES3TokenTypes::EOL_SP);
    EXPECT_EQ(f.parser.LA(2), ES3TokenTypes::INC);
    f.parser.consume();
    EXPECT_EQ(f.parser.LA(1), ES3TokenTypes::INC);

    // Here no line end precedes "++", so the call leaves the look-ahead as it was.
    Fixture g("a ++b");
    g.parser.consume();
    g.parser.insertEolSp();
    EXPECT_EQ(g.parser.LA(1), ES3TokenTypes::INC);
}

TEST(Es3ParserFrame, RecoverConsumesTheFirstTokenAndStopsAtBracesAndSemicolons)
{
    // The set needs one bit for each token type, hence the highest type plus one. Only the closing
    // parenthesis is a follow token in the cases below.
    antlr::BitSet follow(ES3TokenTypes::MultiLineComment + 1);
    follow.add(ES3TokenTypes::RPAREN);
    {
        // A semicolon is not skipped even when it is the very token the error stands at.
        Fixture f("; x");
        f.parser.recover(antlr::NoViableAltException(f.parser.LT(1), "test.js"), follow);
        EXPECT_EQ(f.parser.LA(1), ES3TokenTypes::SEMIC);
        EXPECT_EQ(f.parser.errorCount(), 1);
    }
    {
        // The error stands at a follow token, which is consumed all the same. Seeing c as the
        // second token proves that the skip stopped at the second parenthesis and not at the
        // first.
        Fixture f(") a b ) c");
        f.parser.recover(antlr::NoViableAltException(f.parser.LT(1), "test.js"), follow);
        EXPECT_EQ(f.parser.LA(1), ES3TokenTypes::RPAREN);
        EXPECT_EQ(f.parser.LT(2)->getText(), "c");
    }
    {
        // The opening brace is not in the follow set but still stops the skip, so a following
        // block is not swallowed.
        Fixture f("a b { c");
        f.parser.recover(antlr::NoViableAltException(f.parser.LT(1), "test.js"), follow);
        EXPECT_EQ(f.parser.LA(1), ES3TokenTypes::LBRACE);
    }
}

TEST(Es3ParserFrame, AMissingClosingBraceSkipsToTheMatchingOne)
{
    // The parser expects a closing brace but stands at x. The skip passes the inner pair around y,
    // takes the next closing brace as the missing one and consumes it too, which leaves w.
    Fixture f("x { y } z } w");
    const antlr::MismatchedTokenException ex(f.parser.getTokenNames(), f.parser.getNumTokens(), f.parser.LT(1),
        ES3TokenTypes::RBRACE, false, "test.js");
    f.parser.recover(ex, antlr::BitSet());
    EXPECT_EQ(f.parser.LT(1)->getText(), "w");
}

TEST(Es3ParserFrame, LeftHandSideAndAssignmentPredicates)
{
    // The predicate looks at the shape of the tree: a sum is refused, while a name in parentheses,
    // a string literal and even a null tree are accepted.
    const Es3ParseResult sum = parseEs3ForTest("a + b");
    EXPECT_FALSE(ES3ParserBase::isLeftHandSide(sum.tree));
    EXPECT_TRUE(ES3ParserBase::isLeftHandSide(parseEs3ForTest("(a)").tree));
    EXPECT_TRUE(ES3ParserBase::isLeftHandSide(parseEs3ForTest("\"s\"").tree));
    EXPECT_TRUE(ES3ParserBase::isLeftHandSide(antlr::RefAST()));

    // Both after an identifier: the lexer decides between division and '/=' by the last token.
    Fixture a("x / 2");
    Fixture b("x /= 2");
    a.parser.consume();
    b.parser.consume();
    const antlr::RefAST name = parseEs3ForTest("x").tree;
    // -1 stands for an answer not yet worked out; the call stores 0 or 1 in its place. Each parser
    // needs its own variable, or the second call could meet the first one's answer.
    int cacheA = -1;
    int cacheB = -1;
    EXPECT_FALSE(a.parser.isAssignment(name, cacheA));
    EXPECT_TRUE(b.parser.isAssignment(name, cacheB));
    EXPECT_EQ(cacheA, 0);
    EXPECT_EQ(cacheB, 1);
}

TEST(Es3ParserFrame, BinaryBuilderLeavesNoSiblingsBehind)
{
    // The operators run through the binary precedence levels, with "||" binding loosest and so
    // ending up as the root.
    const Es3ParseResult r = parseEs3ForTest("a * b + c - d << e < f == g & h ^ i | j && k || l;");
    ASSERT_TRUE(r.tree);
    EXPECT_EQ(r.tree->getType(), ES3TokenTypes::LOR);
    // The walk starts below the root. Each turn follows one whole chain of siblings and pushes
    // only first children, so each node is counted once.
    std::vector<antlr::RefAST> stack{r.tree->getFirstChild()};
    int nodes = 0;
    while (!stack.empty()) {
        antlr::RefAST n = stack.back();
        stack.pop_back();
        for (antlr::RefAST c = n; c; c = c->getNextSibling()) {
            ++nodes;
            int children = 0;
            for (antlr::RefAST k = c->getFirstChild(); k; k = k->getNextSibling())
                ++children;
            // An operand has no children and an operator exactly two; a sibling link left over
            // from building would show up as a third child or an extra node.
            EXPECT_TRUE(children == 0 || children == 2) << c->getText();
            if (c->getFirstChild())
                stack.push_back(c->getFirstChild());
        }
    }
    // Twelve operands and eleven operators make 23 nodes; the root is not visited.
    EXPECT_EQ(nodes, 23 - 1);
}

TEST(Es3ParserFrame, GetAstBeforeAnyRuleIsNull)
{
    Fixture f("a");
    EXPECT_FALSE(f.parser.getAST());
}

TEST(Es3ParserFrame, TheTreeOutlivesParserAndLexer)
{
    // Declared outside the block, so the tree is dumped after the fixture with its text, lexer and
    // parser has been destroyed.
    antlr::RefAST tree;
    {
        Fixture f("function f(a) { return a.b; }");
        f.parser.program();
        tree = f.parser.getAST();
    }
    ASSERT_TRUE(tree);
    EXPECT_EQ(dumpEs3Tree(tree).substr(0, 10), "(function ");
}

TEST(Es3ParserFrame, ErrorsGoToTheListWithLineAndColumnAndLexerReportsDoNot)
{
    Es3ParseOptions options;
    options.fileName = "x.js";
    std::vector<std::string> lexerReports;
    options.lexerSink = [&](const std::string& line) { lexerReports.push_back(line); };
    options.lexerSinkSet = true;
    // On the second line b is at column 3, c at 5 and "#" at 7. The parser's error at c goes to
    // the list and the lexer's report of "#" to the sink, one entry each.
    const Es3ParseResult r = parseEs3Text("a = 1;\n  b c # d;\n", options);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].line, 2);
    EXPECT_EQ(r.errors[0].column, 5);
    EXPECT_EQ(r.errors[0].message, "unexpected token: c");
    ASSERT_EQ(lexerReports.size(), 1u);
    EXPECT_EQ(lexerReports[0], "x.js:2:7: unexpected char: '#'");
}

TEST(Es3ParserFrame, FactoryMakesAdvancedNodesForBracesOnly)
{
    // The outer braces form a block and the inner ones an object literal; the assignment between
    // them gets the plain node type.
    const Es3ParseResult r = parseEs3ForTest("{ o = {a: 1}; }");
    ASSERT_TRUE(r.tree);
    EXPECT_STREQ(r.tree->typeName(), "TAdvNode");
    EXPECT_EQ(r.tree->getType(), ES3TokenTypes::BLOCK);
    antlr::RefAST assign = r.tree->getFirstChild();
    EXPECT_STREQ(assign->typeName(), "TNode");
    // The first child of the assignment is the name o, and its sibling is the object literal.
    antlr::RefAST object = assign->getFirstChild()->getNextSibling();
    EXPECT_STREQ(object->typeName(), "TAdvNode");
    EXPECT_EQ(object->getType(), ES3TokenTypes::OBJECT);
}

} // namespace

namespace {

TEST(Es3ParserFrame, DeepNestingEndsInAnErrorInsteadOfExhaustingTheStack)
{
    // A construct nested 5,000 deep: before, the opening part repeated, the middle, the
    // closing part repeated.
    const struct
    {
        const char* before;
        const char* open;
        const char* middle;
        const char* close;
    } cases[] = {
        {"x = ", "(", "a", ")"},
        {"x = ", "[", "a", "]"},
        {"x = ", "-", "a", ""},
        {"", "if (a) ", "a", ""},
        // Functions declared in function bodies, and function expressions in them.
        {"", "function f(){", "", "}"},
        {"x = ", "function(){ return ", "1", ";}"},
        // Blocks, and functions with statements beside the nested one.
        {"", "{", "", "}"},
        {"", "function f(){ a = 1; function g(){ b(); }", "", "}"},
    };
    for (const auto& c : cases) {
        std::string text = c.before;
        // An empty closing part adds nothing, so prefix operators and nested if statements go
        // through the same loops as the bracketed cases.
        for (int i = 0; i < 5000; ++i)
            text += c.open;
        text += c.middle;
        for (int i = 0; i < 5000; ++i)
            text += c.close;
        // The semicolon ends the deep expression in the cases that need it. The assignment on the
        // next line shows whether parsing is back at the top level after the error.
        text += ";\ny = 1;\n";
        const Es3ParseResult r = parseEs3ForTest(text);
        ASSERT_FALSE(r.errors.empty()) << c.open;
        EXPECT_EQ(r.errors.front().message, "nesting too deep") << c.open;
        // One error for the whole region past the bound, not some per level there.
        EXPECT_EQ(r.errors.size(), 1u) << c.open << dumpEs3Errors(r.errors).substr(0, 400);
        // The statement after the deep one is parsed normally.
        antlr::RefAST last = r.tree;
        // Top-level statements are linked as siblings, so the last one in the chain must be the
        // assignment to y.
        while (last && last->getNextSibling())
            last = last->getNextSibling();
        ASSERT_TRUE(last) << c.open;
        EXPECT_EQ(dumpEs3Tree(last).substr(0, 12), "(ASSIGN \"=\" ") << c.open;
    }
}

TEST(Es3ParserFrame, NestingWithinTheBoundParsesWithoutErrors)
{
    std::string text = "x = ";
    // Each round leaves four brackets open: the call, the function body, the if block and the
    // array. At the deepest point 240 are open, which must still pass.
    for (int i = 0; i < 60; ++i)
        text += "f(function () { if (a) { return [";
    for (int i = 0; i < 60; ++i)
        text += "]; } })";
    text += ";\n";
    const Es3ParseResult r = parseEs3ForTest(text);
    EXPECT_EQ(dumpEs3Errors(r.errors), "");
}

} // namespace

// One text parser over many texts gives what a parse of each on its own gives: positions from
// each text's own start, its own errors, and nothing of the text before (a '/' after the last
// token of the text before still starts a regular expression).
TEST(Es3TextParser, EachTextAsIfParsedAlone)
{
    // The line and column give the place in the page where the text's first character stands;
    // positions in the results count from there.
    struct Text
    {
        const char* source;
        int line;
        int column;
    };
    // Texts with a syntax error, an unclosed string and an incomplete number are each followed by
    // another text, so an error or token carried over would show up there.
    const Text texts[] = {
        {"update(this.form); x", 3, 10},
        {"/ab+c/.test(value)", 7, 2},
        {"if (a) { b(; }", 1, 1},
        {"var s = 'open", 12, 30},
        {"1e+", 2, 5},
        {"return confirm(\"sure?\")", 40, 8},
    };
    // This one parser lives across the whole loop, while parseEs3Text provides the separate parse
    // to compare with.
    Es3TextParser reused;
    for (const Text& t : texts) {
        Es3ParseOptions options;
        options.fileName = "page.html";
        options.firstLine = t.line;
        options.firstColumn = t.column;
        options.lexerSinkSet = true;
        const Es3ParseResult alone = parseEs3Text(t.source, options);
        const Es3ParseResult again = reused.parse(t.source, options);
        EXPECT_EQ(dumpEs3Tree(again.tree), dumpEs3Tree(alone.tree)) << t.source;
        EXPECT_EQ(dumpEs3Errors(again.errors), dumpEs3Errors(alone.errors)) << t.source;
        EXPECT_EQ(again.abortMessage, alone.abortMessage) << t.source;
    }
}
