// The JSP modules' own hypertext colouriser: on markup and client scripts it colours and folds
// as Scintilla's hypertext lexer does with the same words; server code has its own states; the
// "php" module colours as "jsp" does.

#include "EditControlTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Pages are coloured by the controls under test, and the resulting styles, fold levels and line
// states are compared with a reference. That reference is a stock Scintilla control, a table of
// expected styles, the control's own first pass over the whole text, or another module. In each
// case the lexer is selected before the text is coloured, since colouring uses what is set at that
// time. The random pages come from fixed seeds, so a failing page comes back on the next run.
void setMarkupProperties(QsciScintillaBase& editor)
{
    // Only the first entry names its type; that fixes the type of the list, and the other braces
    // convert to it.
    for (const auto& [name, value] : {std::pair{"fold", "1"}, {"fold.html", "1"}, {"fold.html.preprocessor", "1"},
             {"fold.compact", "0"}, {"fold.hypertext.comment", "1"}})
        editor.SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, name, value);
}

// Holds one style per byte of the text, and one level and one state per line, so two results can
// be compared index by index.
struct Lexed {
    std::vector<int> styles;
    std::vector<int> levels;
    std::vector<int> lineStates;
};

Lexed read(QsciScintillaBase& editor, const QByteArray& text)
{
    // The text is handed over as a C string and would end at a zero byte, while the loop below
    // runs over text.size(). The text must therefore hold no zero bytes.
    editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.constData());
    editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0ul, -1l);
    Lexed lexed;
    for (int i = 0; i < text.size(); ++i)
        lexed.styles.push_back(static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(i))));
    const int lines = static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
    for (int line = 0; line < lines; ++line) {
        // The low half: the line's level and flags (ours keeps the next line's level above it).
        lexed.levels.push_back(static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, static_cast<unsigned long>(line))) & 0xFFFF);
        // Only the low 20 bits of the state take part in the comparison; whatever a lexer keeps
        // above them is dropped.
        lexed.lineStates.push_back(static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line))) & 0xFFFFF);
    }
    return lexed;
}

class SameAsStockOnMarkup : public ::testing::TestWithParam<const char*>
{
};

TEST_P(SameAsStockOnMarkup, StylesLevelsAndLineStates)
{
    const QByteArray text = readData(QString::fromLatin1(GetParam()));
    // An empty text would give two equal, empty results, and the comparison would pass without
    // having tested anything.
    ASSERT_FALSE(text.isEmpty());

    CScintillaCtrl ours;
    ours.SendMessage(QsciScintillaBase::SCI_SETLEXER, 91);
    setMarkupProperties(ours);
    // One list is enough here, while the stock lexer below keeps separate lists for tags, scripts
    // and SGML. It gets the same words in lists 0, 1 and 5, so that a difference in style cannot
    // come from the words.
    ours.SendMessage(QsciScintillaBase::SCI_SETKEYWORDS, 0, MarkupFixtureWords);
    const Lexed jsp = read(ours, text);

    QsciScintillaBase stock;
    stock.SendScintilla(QsciScintillaBase::SCI_SETLEXER, 4ul);
    setMarkupProperties(stock);
    for (unsigned long list : {0ul, 1ul, 5ul})
        stock.SendScintilla(QsciScintillaBase::SCI_SETKEYWORDS, list, MarkupFixtureWords);
    const Lexed hypertext = read(stock, text);

    // Bytes are compared one at a time to stop at the first difference and show the 20 bytes from
    // there; later styles often differ only because of it.
    for (int i = 0; i < text.size(); ++i)
        ASSERT_EQ(jsp.styles[static_cast<size_t>(i)], hypertext.styles[static_cast<size_t>(i)])
            << "style at " << i << ": " << text.mid(i, 20).toStdString();
    EXPECT_EQ(jsp.levels, hypertext.levels);
    EXPECT_EQ(jsp.lineStates, hypertext.lineStates);
}

INSTANTIATE_TEST_SUITE_P(Data, SameAsStockOnMarkup, ::testing::Values("Markup.htm", "Page.html"), [](const auto& info) {
    std::string name = info.param;
    // Replaces the first dot only, so Markup.htm becomes Markup_htm. A name must contain a dot, or
    // find gives no valid index, and may have no other character that GoogleTest refuses.
    name[name.find('.')] = '_';
    return name;
});

// In the expected form a number in braces starts a run of that style, which lasts until the next
// such mark. The name becomes the test's name, so it must be unique and made of letters, digits or
// underscores.
struct ServerCase {
    const char* name;
    const char* text;
    const char* expected; // the ".styled" form
};

const ServerCase ServerCases[] = {
    {"ScriptletWords", "<% for (x) %>", "{15}<%{56} {62}for{56} {65}({56}x{65}){56} {15}%>"},
    {"DirectiveAndExpression", "<%@ page %><%= a %>", "{15}<%@{56} page {15}%><%={56} a {15}%>"},
    {"DeclarationMark", "<%! int a; %>", "{15}<%{65}!{56} {62}int{56} a{65};{56} {15}%>"},
    {"ServerCommentEndsInItsStyle", "<%-- c --%>x", "{15}<%--{20} c --%>{0}x"},
    {"ServerCommentEndsOnlyAtItsDashes", "<%--<%@ page %>--%>x", "{15}<%--{20}<%@ page %>--%>{0}x"},
    {"ServerCommentsDashesComeAfterItsStart", "<%--%> x --%>y", "{15}<%--{20}%> x --%>{0}y"},
    {"LineCommentEndsAtTheBlockEnd", "<% // c %>x", "{15}<%{56} {58}// c {15}%>{0}x"},
    {"BlockEndInsideAString", "<% \"a %>b\" %>", "{15}<%{56} {63}\"a {15}%>{0}b\" %>"},
    {"StringsEscapeNothing", "<% '\\' \"\\\" %>", "{15}<%{56} {64}'\\'{56} {63}\"\\\"{56} {15}%>"},
    {"CommentsAndDocComments", "<% /*a*/ /**b*/ /**/ %>", "{15}<%{56} {57}/*a*/{56} {59}/**b*/{56} {57}/**/{56} {15}%>"},
    {"Numbers", "<% 1.5e+3 0x1F .5 %>", "{15}<%{56} {60}1.5e+3{56} {60}0x1F{56} {65}.{60}5{56} {15}%>"},
    {"DottedWordsAreOneWord", "<% a.b.c(); %>", "{15}<%{56} a.b.c{65}();{56} {15}%>"},
    {"InsideAnUnknownTag", "<p a=\"<%= x %>\">", "{2}<p a=\"{15}<%={56} x {15}%>{2}\">"},
    {"InsideAMarkupComment", "<!-- <% x %> -->", "{9}<!-- {15}<%{56} x {15}%>{9} -->"},
};

class ServerCode : public ::testing::TestWithParam<ServerCase>
{
};

TEST_P(ServerCode, Styles)
{
    LexedControl lexed(GetParam().text, QStringLiteral("jsp"));
    EXPECT_EQ(LexDump::styled(*lexed.control).toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ServerCode, ::testing::ValuesIn(ServerCases), [](const auto& info) { return std::string(info.param.name); });

TEST(JspColouriser, ServerBlocksFoldAndAServerCommentIsBalanced)
{
    LexedControl lexed("<%--\n c\n--%>\n<%\n x\n%>\n<div>\n</div>\n", QStringLiteral("jsp"));
    EXPECT_TRUE(lexed.header(0));
    EXPECT_EQ(lexed.number(1), 0x401);
    // Back at the base level after the comment, so its end takes away just what its start added.
    EXPECT_EQ(lexed.number(3), 0x400);
    EXPECT_TRUE(lexed.header(3));
    EXPECT_EQ(lexed.number(6), 0x400);
    EXPECT_EQ(lexed.next(6), 0x401);
    EXPECT_EQ(lexed.number(8), 0x400);
}

TEST(JspColouriser, ServerCodeBracesFoldAcrossBlocks)
{
    LexedControl lexed("<% if (a) { /* x\n y */ %>\nz\n<% } \"{\" // {\n%>\n", QStringLiteral("jsp"));
    const int numbers[] = {0x400, 0x403, 0x401, 0x401, 0x401, 0x400};
    const bool headers[] = {true, false, false, false, false, false};
    for (int line = 0; line < 6; ++line) {
        EXPECT_EQ(lexed.number(line), numbers[line]) << "line " << line;
        EXPECT_EQ(lexed.header(line), headers[line]) << "line " << line;
    }
}

TEST(JspColouriser, ClientScriptBracesAndBlockCommentsFold)
{
    // Scintilla's lexer raises the level at a doc comment's "/**" but never lowers it.
    LexedControl lexed("<script>\n/* a\n b */\nif (x) {\n y('}');\n}\n/** c\n d */\n</script>\n", QStringLiteral("jsp"));
    // The text was already lexed by the constructor, so after the change of words it is coloured
    // again before anything is read.
    lexed.send(QsciScintillaBase::SCI_SETKEYWORDS, 0, reinterpret_cast<long>("script if"));
    lexed.send(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    EXPECT_EQ(lexed.style(lexed.find("if")), 47);
    EXPECT_EQ(lexed.style(lexed.find("/**")), 44);
    const int numbers[] = {0x400, 0x401, 0x402, 0x401, 0x402, 0x402, 0x401, 0x402, 0x401, 0x400};
    const bool headers[] = {true, true, false, true, false, false, true, false, false, false};
    for (int line = 0; line < 10; ++line) {
        EXPECT_EQ(lexed.number(line), numbers[line]) << "line " << line;
        EXPECT_EQ(lexed.header(line), headers[line]) << "line " << line;
    }
}

// Random pages made of the characters that switch states, each lexed by a control that
// `select` sets up: every line start must be a safe place to resume.
void expectRestylesFromEveryLine(const char* alphabet, unsigned seed, int pages, const std::function<void(CScintillaCtrl&)>& select,
                                 const std::function<std::string(CScintillaCtrl&)>& dump)
{
    const size_t letters = std::strlen(alphabet);
    // The seed is captured by reference, so each page goes on in the sequence instead of repeating
    // the first. The high half is used because the low bits of such a generator repeat after short
    // periods.
    const auto next = [&seed]() { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int page = 0; page < pages; ++page) {
        QByteArray text;
        for (int i = 0; i < 240; ++i)
            text += alphabet[next() % letters];
        CScintillaCtrl control;
        select(control);
        LexDump::lexWhole(control, text);
        // The dump after one pass over the whole page is the reference for every later pass.
        const std::string whole = dump(control);
        const int lines = static_cast<int>(control.SendMessage(QsciScintillaBase::SCI_GETLINECOUNT));
        // Each pass colours from a line's start to the end and has only what the lines before left
        // behind to resume from. A difference ends the function at once, so a wrong result is not
        // carried into the check of the next line.
        for (int line = lines - 1; line >= 0; --line) {
            const long start = control.SendMessage(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
            control.SendMessage(QsciScintillaBase::SCI_COLOURISE, static_cast<unsigned long>(start), -1);
            ASSERT_EQ(whole, dump(control)) << "page " << page << " from line " << line << ":\n" << text.toStdString();
        }
    }
}

TEST(JspColouriser, RandomPagesRestyleFromEveryLineAsOneWholePass)
{
    // The line ends include lone carriage returns as well as pairs, and a second newline in the
    // alphabet makes lines shorter, which gives more places to resume.
    expectRestylesFromEveryLine("<%>!-/*\"'{}?[]&;#=@ \n\r\nabscriptCDATA", 12345, 1000, [](CScintillaCtrl& control) {
        LexDump::selectLexer(control, QStringLiteral("jsp"));
        LexDump::applyViewDefaults(control, QStringLiteral("jsp"));
        control.SendMessage(QsciScintillaBase::SCI_SETKEYWORDS, 0, "script a b");
    }, [](CScintillaCtrl& control) { return LexDump::state(control).toStdString(); });
}

// The JSP editor's page colouring (expressions, Java strings) too: an expression or a string
// over a line end resumes where it was.
TEST(JspColouriser, PagesOfTheJspEditorRestyleFromEveryLineAsOneWholePass)
{
    // The dollar sign and the backslash are added to the alphabet, so expression starts and
    // escapes can form, also across line ends.
    expectRestylesFromEveryLine("<%>!-/*\"'{}$#\\[]&;=@ \n\r\nabscript", 4242, 500, [](CScintillaCtrl& control) {
        control.setJspPages(true);
        control.SendMessage(QsciScintillaBase::SCI_SETLEXER, 4);
        LexDump::applyViewDefaults(control, QStringLiteral("jsp"));
        control.SendMessage(QsciScintillaBase::SCI_SETKEYWORDS, 1, "script a b");
    }, [](CScintillaCtrl& control) {
        // The colouriser's part: styles, line states and fold levels.
        std::string out = LexDump::styled(control).toStdString();
        const int lines = static_cast<int>(control.SendMessage(QsciScintillaBase::SCI_GETLINECOUNT));
        // Levels are taken unmasked here, so the next line's level in the high half must survive a
        // restyle too.
        for (int line = 0; line < lines; ++line)
            out += ' ' + std::to_string(control.SendMessage(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line))) + '/'
                + std::to_string(control.SendMessage(QsciScintillaBase::SCI_GETFOLDLEVEL, static_cast<unsigned long>(line)));
        return out;
    });
}

TEST(JspColouriser, PhpModuleColoursAsJsp)
{
    const QByteArray text = readData(QStringLiteral("Server.jsp"));
    LexedControl jsp(text, QStringLiteral("jsp"));
    CScintillaCtrl php;
    php.SendMessage(QsciScintillaBase::SCI_SETLEXERLANGUAGE, 0, "php");
    // The php control gets the view defaults of jsp, so the two dumps can differ only through the
    // modules.
    LexDump::applyViewDefaults(php, QStringLiteral("jsp"));
    LexDump::lexWhole(php, text);
    EXPECT_EQ(php.SendMessage(QsciScintillaBase::SCI_GETLEXER), 30);
    EXPECT_EQ(LexDump::state(php).toStdString(), LexDump::state(*jsp.control).toStdString());
}

TEST(JspColouriser, OneKeywordListServesTagsAttributesAndScripts)
{
    for (unsigned long lexer : {91ul, 30ul, 89ul}) {
        CScintillaCtrl control;
        control.SendMessage(QsciScintillaBase::SCI_SETLEXER, lexer);
        // With a null buffer the call returns the length without the terminating zero. The buffer
        // is one byte longer for that zero, which is cut off again before the comparison.
        const long length = control.SendMessage(QsciScintillaBase::SCI_DESCRIBEKEYWORDSETS, 0, 0L);
        std::string descriptions(static_cast<size_t>(length) + 1, '\0');
        EXPECT_EQ(control.SendMessage(QsciScintillaBase::SCI_DESCRIBEKEYWORDSETS, 0, descriptions.data()), length);
        descriptions.resize(static_cast<size_t>(length));
        // This lexer's descriptions are split by line ends and only the first is checked. For the
        // other two the whole string must match, which shows that they have a single list.
        if (lexer == 89ul)
            EXPECT_EQ(descriptions.substr(0, descriptions.find('\n')), "Primary keywords and identifiers");
        else
            EXPECT_EQ(descriptions, "Server-Side Programming keywords");
    }
}

} // namespace
