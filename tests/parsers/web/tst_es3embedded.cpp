// Page scripts: over an input state shared with the page's other lexers and positioned after a
// script start tag, embeddedScript reads to the end tag, returns its token and leaves the state
// right after it; JSP blocks inside the script vanish.

#include "Es3TestUtil.h"

#include "parsers/java/JavaToken.h"

#include <gtest/gtest.h>

namespace {

// A page as the HTML lexer would leave it: the shared input state after the start tag.
struct Page
{
    explicit Page(const std::string& source)
        : text(source)
        , input(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), text.size(), false)
        , state(new antlr::LexerInputState(input))
    {
        toNextScript();
    }

    // Reads on to the place after the next "<script>" as the HTML lexer would; false at the end.
    bool toNextScript()
    {
        const std::string tag = "<script>";
        const size_t found = text.find(tag, place);
        if (found == std::string::npos)
            return false;
        for (const size_t end = found + tag.size(); place < end; ++place) {
            if (text[place] == '\n') {
                state->line++;
                state->column = 1;
            } else {
                state->column++;
            }
            state->getInput().LA(1); // the buffer reads on look-ahead only
            state->getInput().consume();
        }
        return true;
    }

    // After a parse that ended at a "</script>": where the state now stands.
    void passEndTag() { place = text.find("</script>", place) + std::string("</script>").size(); }

    Es3ParseResult parse()
    {
        Es3ParseOptions options;
        options.fileName = "page.html";
        options.embedded = true;
        options.lexerSinkSet = true;
        return parseEs3Shared(state, options);
    }

    // The next character the page's other lexers read.
    int next() { return state->getInput().LA(1); }

    std::string text;
    antlr::CharInputBuffer input;
    antlr::LexerSharedInputState state;
    size_t place = 0; // of the next character in text
};

TEST(Es3Embedded, ReadsToTheEndTagAndLeavesTheStateAfterIt)
{
    Page page("<html>\n<script>\nvar a = 1; <%= x %>\nb = a <%-- note\n--%>+ 2\n</script><p>after</p>\n");
    const Es3ParseResult r = page.parse();
    EXPECT_TRUE(r.errors.empty()) << dumpEs3Errors(r.errors);
    ASSERT_TRUE(r.scriptEnd);
    EXPECT_EQ(r.scriptEnd->getType(), ES3TokenTypes::SCRIPT_END2);
    EXPECT_EQ(r.scriptEnd->getText(), "</script>");
    EXPECT_EQ(r.scriptEnd->getLine(), 6);
    EXPECT_EQ(r.scriptEnd->getColumn(), 1);
    EXPECT_EQ(page.state->line, 6);
    EXPECT_EQ(page.state->column, 10);
    EXPECT_EQ(page.next(), '<');
    EXPECT_EQ(dumpEs3Tree(r.tree),
        "(var [3:1..3:10]\n"
        "  (ASSIGN \"=\"\n"
        "    Identifier \"a\"\n"
        "    DecimalLiteral \"1\" [3:9..3:9]\n"
        "  )\n"
        ")\n"
        "(ASSIGN \"=\" [4:1..5:7]\n"
        "  Identifier \"b\"\n"
        "  (ADD \"+\" [4:5..5:7]\n"
        "    Identifier \"a\"\n"
        "    DecimalLiteral \"2\"\n"
        "  )\n"
        ")\n");
}

TEST(Es3Embedded, TheEndTagEndsAStatementWithoutSemicolon)
{
    Page page("<script>x = 1</SCRIPT >rest");
    const Es3ParseResult r = page.parse();
    EXPECT_TRUE(r.errors.empty()) << dumpEs3Errors(r.errors);
    ASSERT_TRUE(r.scriptEnd);
    EXPECT_EQ(r.scriptEnd->getText(), "</SCRIPT >");
    EXPECT_EQ(page.next(), 'r');
    EXPECT_EQ(page.state->column, 24);
}

TEST(Es3Embedded, AnEmptyScriptGivesNoTreeButTheEndTag)
{
    for (const char* text : {"<script></script>", "<script>\n  <!-- hide\n</script>"}) {
        Page page(text);
        const Es3ParseResult r = page.parse();
        EXPECT_FALSE(r.tree) << text;
        EXPECT_TRUE(r.errors.empty()) << text;
        ASSERT_TRUE(r.scriptEnd) << text;
        EXPECT_EQ(r.scriptEnd->getType(), ES3TokenTypes::SCRIPT_END2);
    }
}

TEST(Es3Embedded, AScriptEndingWithThePageReturnsNoEndTag)
{
    Page page("<script>var x = 1;\n");
    const Es3ParseResult r = page.parse();
    EXPECT_TRUE(r.tree);
    EXPECT_FALSE(r.scriptEnd);
    EXPECT_TRUE(r.errors.empty()) << dumpEs3Errors(r.errors);
}

TEST(Es3Embedded, AnEndTagWithoutItsBracketStillEndsTheScript)
{
    Page page("<script>a = 1;\n</script\n<p>x</p>");
    const Es3ParseResult r = page.parse();
    ASSERT_TRUE(r.scriptEnd);
    EXPECT_EQ(r.scriptEnd->getText(), "</script\n");
    EXPECT_EQ(page.next(), '<');
    EXPECT_EQ(page.state->line, 3);
}

TEST(Es3Embedded, AnUnclosedCommentEndsBeforeTheEndTag)
{
    Page page("<script>a = 1; /* never closed\n</script><p>page</p>");
    const Es3ParseResult r = page.parse();
    ASSERT_TRUE(r.scriptEnd);
    EXPECT_EQ(r.scriptEnd->getLine(), 2);
    EXPECT_EQ(page.next(), '<');
    EXPECT_EQ(page.state->column, 10);
}

TEST(Es3Embedded, TheSameScriptAsAFileDoesNotEndAtTheTag)
{
    // "<" compares with the regular expression "/script>/g".
    const Es3ParseResult r = parseEs3ForTest("x = 1</script>/g");
    EXPECT_FALSE(r.scriptEnd);
    EXPECT_NE(dumpEs3Tree(r.tree).find("(LT_ \"<\""), std::string::npos) << dumpEs3Tree(r.tree);
    EXPECT_TRUE(r.errors.empty()) << dumpEs3Errors(r.errors);
}

} // namespace

namespace {

TEST(Es3Embedded, TheSharedInputStateOutlivesTheScriptLexer)
{
    Page page("<script>a;</script>rest");
    {
        ES3Lexer lexer(page.state);
        lexer.setEmbeddedScript(true);
        EXPECT_EQ(lexer.nextToken()->getText(), "a");
    }
    // The page's other lexers read on where the script lexer stopped.
    EXPECT_EQ(page.next(), ';');
    EXPECT_EQ(page.state->column, 10);
}

} // namespace

namespace {

// One parser reads a page's scripts one after another, with event-handler texts parsed between
// them, and gives for each what a new parser gives: the tree, the errors, the end tag and the
// place it leaves the shared state at. Nothing of the script or text before carries over (a '/'
// after a name ending the script before still starts a regular expression).
TEST(Es3Embedded, OneParserReadsEachScriptAsANewOneWould)
{
    const std::string source = "<p>\n<script>\nvar a = b</script>\n"
                               "<script>/x+/.test(a) <%= y %></script><i>\n"
                               "<script>if (a) { b(; }\n</script>\n"
                               "<script>\n/* open </script>\n"
                               "<script>c = a / 2; // note\n</script>end\n";
    Page alone(source);
    Page reused(source);
    Es3TextParser parser;
    Es3ParseOptions options;
    options.fileName = "page.html";
    options.embedded = true;
    options.lexerSinkSet = true;
    Es3ParseOptions handler;
    handler.fileName = "page.html";
    handler.firstLine = 9;
    handler.firstColumn = 4;
    handler.lexerSinkSet = true;
    int scripts = 0;
    do {
        ++scripts;
        const Es3ParseResult expected = alone.parse();
        const Es3ParseResult got = parser.parseShared(reused.state, options);
        EXPECT_EQ(dumpEs3Parse(got), dumpEs3Parse(expected)) << "script " << scripts;
        EXPECT_EQ(reused.state->line, alone.state->line) << "script " << scripts;
        EXPECT_EQ(reused.state->column, alone.state->column) << "script " << scripts;
        EXPECT_EQ(reused.next(), alone.next()) << "script " << scripts;
        // The end tag's offset counts from the script's own start.
        ASSERT_TRUE(got.scriptEnd && expected.scriptEnd) << "script " << scripts;
        EXPECT_EQ(static_cast<const JavaToken*>(got.scriptEnd.get())->getOffset(),
            static_cast<const JavaToken*>(expected.scriptEnd.get())->getOffset()) << "script " << scripts;
        if (scripts % 2 == 0) {
            const Es3ParseResult text = parser.parse("update(this.form) / 2", handler);
            EXPECT_EQ(dumpEs3Parse(text), dumpEs3Parse(parseEs3Text("update(this.form) / 2", handler)));
        }
        alone.passEndTag();
        reused.passEndTag();
    } while (alone.toNextScript() && reused.toNextScript());
    EXPECT_EQ(scripts, 5);
    EXPECT_EQ(reused.next(), 'e');
}

} // namespace

namespace {

// One parser reads event-handler texts one after another, each right after a text that left it
// in some state of its own: an error and its recovery, nesting past the bound, an open guess, an
// unclosed construct at the end, a line end a statement end waits for. Each text gives what a new
// parser gives for it alone.
TEST(Es3Embedded, OneParserReadsEachHandlerAsANewOneWould)
{
    const std::string deep = std::string(500, '(') + "a" + std::string(500, ')');
    const std::vector<std::string> texts = {
        "update(this.form)",
        "if (a) { b(; }",
        "go()",
        deep,
        "x = 1",
        "a = { b: [1, 2, (3 +",
        "for (k in o) f(k)",
        "for (var i = 0; i < n; i++",
        "return a\n/ 2",
        "/x+/.test(a) ; b / c / d",
        "",
        "} } ) ]",
        "var v = form.elements[0].value; return v.length > 3;",
        "function (",
        "a\n++b",
    };
    Es3TextParser parser;
    Es3ParseOptions options;
    options.fileName = "page.html";
    options.firstLine = 3;
    options.firstColumn = 10;
    options.lexerSinkSet = true;
    // Every text after every other, so that each one follows each kind of leftover.
    for (size_t before = 0; before < texts.size(); ++before) {
        for (size_t i = 0; i < texts.size(); ++i) {
            if (i == before)
                continue;
            parser.parse(texts[before], options);
            const Es3ParseResult got = parser.parse(texts[i], options);
            EXPECT_EQ(dumpEs3Parse(got), dumpEs3Parse(parseEs3Text(texts[i], options)))
                << "text " << i << " after text " << before;
        }
    }
}

} // namespace
