// The Java lexer: operators split greedily, keywords, literals and their error tokens, and the
// position of every token (lines, UTF-8 character columns with tab stops, byte offsets). The
// direct read of tokens from memory gives what the rules give, over small cases and real sources.

#include "parsers/java/JavaToken.h"
#include "parsers/java/JavaTreeDump.h"

#include "grammars/JavaLexer.hpp"

#include <antlr/CharInputBuffer.hpp>

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>
#include "support/TestProcess.h"

namespace {

std::vector<antlr::RefToken> lex(const std::string& text, int tabSize = 8)
{
    antlr::CharInputBuffer input(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), text.size(), false);
    JavaLexer lexer(input);
    lexer.setTabsize(tabSize);
    std::vector<antlr::RefToken> tokens;
    for (;;) {
        antlr::RefToken t = lexer.nextToken();
        tokens.push_back(t);
        if (t->getType() == antlr::Token::EOF_TYPE)
            break;
    }
    return tokens;
}

// "TYPE:text TYPE:text ..." without the EOF token.
std::string kinds(const std::string& text)
{
    std::string out;
    for (const antlr::RefToken& t : lex(text)) {
        if (t->getType() == antlr::Token::EOF_TYPE)
            break;
        if (!out.empty())
            out += ' ';
        out += javaTokenSymbol(t->getType()) + ":" + t->getText();
    }
    return out;
}

struct LexCase
{
    const char* input;
    const char* expected;
};

class JavaLexerTest : public ::testing::TestWithParam<LexCase>
{
};

TEST_P(JavaLexerTest, Tokens)
{
    EXPECT_EQ(kinds(GetParam().input), GetParam().expected) << GetParam().input;
}

const LexCase lexCases[] = {
    {"a >>>= b", "IDENT:a BSR_ASSIGN:>>>= IDENT:b"},
    {">>>", "BSR:>>>"},
    {"> >", "GT:> GT:>"},
    {"List<List<X>>", "IDENT:List LT_:< IDENT:List LT_:< IDENT:X SR:>>"},
    {"!==", "NOT_EQUAL:!= ASSIGN:="},
    {"->", "MINUS:- GT:>"},
    {"=>", "ASSIGN:= GT:>"},
    {"+++", "INC:++ PLUS:+"},
    {"a # b", "IDENT:a IDENT:b"},
    {"enum assert threadsafe Enum goto const", "LITERAL_enum:enum LITERAL_assert:assert LITERAL_threadsafe:threadsafe IDENT:Enum IDENT:goto IDENT:const"},
    {"x = 1;", "IDENT:x ASSIGN:= NUM_INT:1 SEMI:;"},
    {"a/**/b", "IDENT:a IDENT:b"},
    {"/* never closed", "ERROR_TOKEN:/* never closed"},
    {"'a' '\\n'", "CHAR_LITERAL:'a' CHAR_LITERAL:'\\n'"},
    {"'ab'", "ERROR_TOKEN:'a IDENT:b ERROR_TOKEN:'"},
    {"''", "ERROR_TOKEN:''"},
    {"\"abc\n", "ERROR_TOKEN:\"abc"},
    {"\"a\\qb\"", "STRING_LITERAL:\"a\\qb\""},
    {"\"\\uuuu0041\" \"\\u00G1\"", "STRING_LITERAL:\"\\uuuu0041\" STRING_LITERAL:\"\\u00G1\""},
    {"0 0L 0x1F 0xFFL", "NUM_INT:0 NUM_LONG:0L NUM_INT:0x1F NUM_LONG:0xFFL"},
    {"0x;", "ERROR_TOKEN:0x SEMI:;"},
    {"017 089 09.5", "NUM_INT:017 NUM_INT:0 NUM_INT:89 NUM_DOUBLE:09.5"},
    {"1.5 1. .5 1e10 1E+10 2d 1.5D", "NUM_DOUBLE:1.5 NUM_DOUBLE:1. NUM_DOUBLE:.5 NUM_DOUBLE:1e10 NUM_DOUBLE:1E+10 NUM_DOUBLE:2d NUM_DOUBLE:1.5D"},
    // A hexadecimal literal with a fraction needs its binary exponent.
    {"1.5f 2F .5e-3f 0x1.5", "NUM_FLOAT:1.5f NUM_FLOAT:2F NUM_FLOAT:.5e-3f ERROR_TOKEN:0x1.5"},
    {"0x1.0p-53 0x1p3 0x1.8p1f 0X1P+2D 0x.8p1 0xAp0L", "NUM_DOUBLE:0x1.0p-53 NUM_DOUBLE:0x1p3 NUM_FLOAT:0x1.8p1f NUM_DOUBLE:0X1P+2D NUM_DOUBLE:0x.8p1 NUM_DOUBLE:0xAp0 IDENT:L"},
    {"0x.p1 0x1p;", "ERROR_TOKEN:0x. IDENT:p1 ERROR_TOKEN:0x1p SEMI:;"},
    {"a.b String... args .. ....", "IDENT:a DOT:. IDENT:b IDENT:String TRIPLE_DOT:... IDENT:args DOT:. DOT:. TRIPLE_DOT:... DOT:."},
    {"1..2", "NUM_DOUBLE:1. NUM_DOUBLE:.2"},
    {"$x _1 x$ 1x", "IDENT:$x IDENT:_1 IDENT:x$ NUM_INT:1 IDENT:x"},
    {"\xc3\xa4\xc3\xb6", "IDENT:\xc3\xa4\xc3\xb6"},
};

INSTANTIATE_TEST_SUITE_P(Cases, JavaLexerTest, ::testing::ValuesIn(lexCases));

// Every token with its type, text, line, column and offset, then the lexer's error records: by the
// generated rules over the character queue, or read directly from memory.
std::string dumpTokens(const std::string& text, int tabSize, bool direct)
{
    antlr::CharInputBuffer input(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), text.size(), false);
    JavaLexer lexer(input);
    lexer.setTabsize(tabSize);
    std::vector<ParseErrorRecord> errors;
    lexer.setErrorList(&errors);
    if (direct)
        lexer.useDirectInput(text.data(), text.size());
    std::string out;
    for (;;) {
        int type = antlr::Token::INVALID_TYPE;
        const antlr::RefToken t = direct ? lexer.nextTokenWithType(type) : lexer.nextToken();
        if (direct && type != t->getType())
            out += "type told " + std::to_string(type) + "\n";
        out += javaTokenSymbol(t->getType()) + " [" + t->getText() + "] " + std::to_string(t->getLine()) + ":"
               + std::to_string(t->getColumn()) + " @" + std::to_string(tokenOffset(t)) + "\n";
        if (t->getType() == antlr::Token::EOF_TYPE)
            break;
    }
    for (const ParseErrorRecord& e : errors)
        out += "error " + std::to_string(e.token->getLine()) + ":" + std::to_string(e.token->getColumn()) + " " + e.message + "\n";
    return out;
}

void expectSameTokensBothWays(const std::string& text)
{
    for (int tab : {8, 4, 1}) {
        EXPECT_EQ(dumpTokens(text, tab, true), dumpTokens(text, tab, false)) << "tab size " << tab << ": " << text;
        if (::testing::Test::HasFailure())
            return;
    }
}

// Inputs at the edges of what the direct read takes itself: each token kind followed by what
// ends it, cut at the end of the input, and next to what it hands to the rules.
const char* const directCases[] = {
    "( ) [ ] { } , : ; ? @ ~",
    "= == === ! != !== / /= //x\ny /*z*/ + += ++ +++ - -= -- --- * *= % %= %> ^ ^= | |= || ||| & &= && &&&",
    "< <= << <<= <<< > >= >> >>= >>> >>>= >>>> >>>>=",
    "a>b a>>b a>>>b a>>=b a>=b a<b a<<b a<=b a<<=b",
    "x=1;y=22;z=333L;w=0;v=00;u=0x1;t=1.;s=1e3;r=1f;q=1d;p=1D;o=1E2;n=1F;m=0l;k=9.5",
    "1x 1_0 12abc 0a 0b1 0_ 07 08 0.5 0e1 0f 0d 0L 0X1 1",
    "0", "12", "a", "ab", ">", ">>", ">>>", "<", "<<", "=", "!", "+", "-", "&", "|", "%", ".", "\"", "\"a", "'", "'a", "'\\",
    "\"\" \"a\" \"a\\nb\" \"\\t\\r\\b\\f\\\"\\'\\\\\" \"\\u0041\" \"\\101\" \"\\q\" \"a\\\"",
    "\"a\nb\" \"a\rb\" \"a\r\nb\" \"a\x01b\" \"\x02\" \"tab\there\" \"\xc3\xa9\xc3\xa9\" \"%>\"",
    "'a' ' ' '\\n' '\\'' '\\\\' '\\u0041' '\\7' '\\77' '\\q' 'ab' '' '\t' '\xc3\xa9' '\x7f' '\x01' '\"'",
    ". .. ... .... a.b .5 .e1 .x a. 1.a",
    "\xc3\xa4\xc3\xb6 = \xc3\xa9t\xc3\xa9; \xe2\x82\xac1 a\xc3\xa9b \x80 \xbf\xbf x\xff",
    "\t\tx\t=\ty;\f\fz\r\nw\rv\n\n\tu",
    "  \t  a \t\t b\t c",
    "class enum assert int if else for while return true false null instanceof const goto Class intx",
    "$ _ $a _b a$ b_ a1 a$1_",
    "# ` \\ \x01 \x02 a\x01b",
    "x // comment %> here\ny /* %> */ z",
    "/* never closed",
    "\"never closed",
    "'never closed",
};

class JavaLexerDirectTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(JavaLexerDirectTest, SameTokensAsTheRules)
{
    expectSameTokensBothWays(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, JavaLexerDirectTest, ::testing::ValuesIn(directCases));

TEST(JavaLexerDirectTest, SameTokensAsTheRulesForTheTableAbove)
{
    for (const LexCase& c : lexCases)
        expectSameTokensBothWays(c.input);
}

// The Java sources of java.util in this JDK's source archive: every token, position and error
// the same both ways.
// Control bytes as javac reads them: a string or char literal and a comment may hold them; inside
// a name those that javac ignores there are left out of it; where a token would begin they are an
// illegal character, reported and skipped. The same by the rules and read directly.
struct ControlByteCase
{
    std::string input;
    std::string tokens;
    std::string errors;
};

class JavaLexerControlByteTest : public ::testing::TestWithParam<ControlByteCase>
{
};

TEST_P(JavaLexerControlByteTest, LiteralsAndCommentsHoldThemElsewhereTheyAreIllegal)
{
    using namespace std::string_literals;
    const ControlByteCase& c = GetParam();
    EXPECT_EQ(kinds(c.input), c.tokens);
    const std::string dump = dumpTokens(c.input, 8, false);
    EXPECT_EQ(dump.substr(std::min(dump.find("error "), dump.size())), c.errors);
    expectSameTokensBothWays(c.input);
}

using namespace std::string_literals;
INSTANTIATE_TEST_SUITE_P(Cases, JavaLexerControlByteTest, ::testing::Values(
    ControlByteCase{"\"a\0b\" \"\1\2\""s, "STRING_LITERAL:\"a\0b\" STRING_LITERAL:\"\1\2\""s, ""},
    ControlByteCase{"'\0' '\2'"s, "CHAR_LITERAL:'\0' CHAR_LITERAL:'\2'"s, ""},
    ControlByteCase{"a /* \0 */ b // \0 \1\nc"s, "IDENT:a IDENT:b IDENT:c", ""},
    ControlByteCase{"/** \0"s, "ERROR_TOKEN:/** \0"s, ""},
    ControlByteCase{"int \0x = 1;"s, "LITERAL_int:int IDENT:x ASSIGN:= NUM_INT:1 SEMI:;", "error 1:5 unexpected char: 0x00\n"},
    ControlByteCase{"x = 1 \1;"s, "IDENT:x ASSIGN:= NUM_INT:1 SEMI:;", "error 1:7 unexpected char: 0x01\n"},
    ControlByteCase{"\"a\0\nb"s, "ERROR_TOKEN:\"a\0 IDENT:b"s, ""},
    // Inside a name they are dropped from its text, which keeps its place and length in bytes.
    ControlByteCase{"int a\1b = ab\0;"s, "LITERAL_int:int IDENT:ab ASSIGN:= IDENT:ab SEMI:;", ""},
    ControlByteCase{"i\177f (a\33\16b\10)"s, "LITERAL_if:if LPAREN:( IDENT:ab RPAREN:)", ""},
    ControlByteCase{"a\34b"s, "IDENT:a IDENT:b", "error 1:2 unexpected char: 0x1C\n"}));

TEST(JavaLexerDirectTest, SameTokensAsTheRulesOverJdkSources)
{
    const QString archive = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64/lib/src.zip");
    if (!QFileInfo::exists(archive))
        GTEST_SKIP() << "no JDK source archive";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TestProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-q"), archive, QStringLiteral("java.base/java/util/*"),
                                          QStringLiteral("-d"), dir.path()});
    ASSERT_TRUE(unzip.waitForFinished(120000));
    ASSERT_EQ(unzip.exitCode(), 0);
    int files = 0;
    QDirIterator it(dir.path(), {QStringLiteral("*.java")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const std::string text(bytes.constData(), static_cast<size_t>(bytes.size()));
        ASSERT_EQ(dumpTokens(text, 4, true), dumpTokens(text, 4, false)) << file.fileName().toStdString();
        ++files;
    }
    EXPECT_GT(files, 300);
}

TEST(JavaLexerPositionTest, EmptyInputGivesEofAtStart)
{
    const auto tokens = lex("");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0]->getLine(), 1);
    EXPECT_EQ(tokens[0]->getColumn(), 1);
    EXPECT_EQ(tokenOffset(tokens[0]), 0);
}

TEST(JavaLexerPositionTest, TabsMoveToTheNextStop)
{
    for (int tab : {8, 4}) {
        const auto a = lex("\tx", tab);
        EXPECT_EQ(a[0]->getColumn(), tab + 1);
        const auto b = lex("ab\tc", tab);
        EXPECT_EQ(b[1]->getColumn(), tab + 1);
    }
}

TEST(JavaLexerPositionTest, Utf8LettersCountAsOneColumnButTheirBytes)
{
    const auto tokens = lex("\xc3\xa4 = x;");
    EXPECT_EQ(tokens[1]->getColumn(), 3);
    EXPECT_EQ(tokenOffset(tokens[1]), 3);
    EXPECT_EQ(tokens[2]->getColumn(), 5);
    EXPECT_EQ(tokenOffset(tokens[2]), 5);
}

TEST(JavaLexerPositionTest, CommentsAndLineEnds)
{
    // A line comment at the end of the input still ends its line.
    auto tokens = lex("x // c");
    EXPECT_EQ(tokens.back()->getLine(), 2);
    // Three CR LF inside a block comment are three lines.
    tokens = lex("/*\r\n\r\n\r\n*/ y");
    EXPECT_EQ(tokens[0]->getLine(), 4);
    EXPECT_EQ(tokens[0]->getColumn(), 4);
    EXPECT_EQ(tokenOffset(tokens[0]), 11);
    // The line end in a broken character literal is part of it and still ends the line.
    tokens = lex("'\nz");
    EXPECT_EQ(javaTokenSymbol(tokens[0]->getType()), "ERROR_TOKEN");
    EXPECT_EQ(tokens[0]->getText(), "'\n");
    EXPECT_EQ(tokens[1]->getLine(), 2);
    EXPECT_EQ(tokens[1]->getColumn(), 1);
    // CR LF after a quote: the CR belongs to the token, the LF ends the line.
    tokens = lex("'\r\nz");
    EXPECT_EQ(tokens[0]->getText(), "'\r");
    EXPECT_EQ(tokens[1]->getLine(), 2);
}

TEST(JavaLexerPositionTest, BrokenExponentSkipsToTheSuffix)
{
    const auto tokens = lex("1e;\nx = 2f;");
    EXPECT_EQ(javaTokenSymbol(tokens[0]->getType()), "NUM_FLOAT");
    EXPECT_EQ(tokens[0]->getText(), "1e;\nx = 2f");
}

// The line ends a broken exponent skips over still end lines: the token after the recovery, and
// every token after it, is where a full scan of the text says.
struct AfterExponentCase
{
    const char* input;
    int line;
    int column;
    int offset;
};

class JavaLexerExponentLinesTest : public ::testing::TestWithParam<AfterExponentCase>
{
};

TEST_P(JavaLexerExponentLinesTest, TokenAfterTheRecoveryKeepsItsPosition)
{
    const AfterExponentCase& c = GetParam();
    const auto tokens = lex(c.input);
    ASSERT_GE(tokens.size(), 3u) << c.input;
    const antlr::RefToken& after = tokens[1];
    EXPECT_EQ(javaTokenSymbol(after->getType()), "SEMI") << c.input;
    EXPECT_EQ(after->getLine(), c.line) << c.input;
    EXPECT_EQ(after->getColumn(), c.column) << c.input;
    EXPECT_EQ(tokenOffset(after), c.offset) << c.input;
    // The identifier on the next line is counted from there.
    EXPECT_EQ(tokens[2]->getLine(), c.line + 1) << c.input;
    EXPECT_EQ(tokens[2]->getColumn(), 1) << c.input;
}

const AfterExponentCase afterExponentCases[] = {
    {"1e;\nx = 2f;\nz", 2, 7, 10},
    {"1e{\n\n\n  d;\nz", 4, 4, 9},
    {"1e{\r\n\r\n  d;\nz", 3, 4, 10},
    {"1e{\r\r  f;\nz", 3, 4, 8},
    {"1e\n  f;\nz", 2, 4, 6},
    {"1e+\n\tD;\nz", 2, 10, 6},
};

INSTANTIATE_TEST_SUITE_P(Cases, JavaLexerExponentLinesTest, ::testing::ValuesIn(afterExponentCases));

TEST(JavaLexerPositionTest, ALineEndAfterABrokenCharLiteralStillEndsTheLine)
{
    // An opening quote, or a quote and a backslash, at the end of a line: the literal is
    // broken, and the identifier after it still lies on the next line.
    for (const char* input : {"a = '\nb", "a = '\\\nb", "a = '\r\nb", "a = '\rb"}) {
        const auto tokens = lex(input);
        ASSERT_GE(tokens.size(), 4u) << input;
        EXPECT_EQ(tokens[3]->getText(), "b") << input;
        EXPECT_EQ(tokens[3]->getLine(), 2) << input;
        EXPECT_EQ(tokens[3]->getColumn(), 1) << input;
    }
}

TEST(JavaLexerPositionTest, OctalEscapesStopAtThreeDigits)
{
    EXPECT_EQ(kinds("\"\\377\" \"\\400\""), "STRING_LITERAL:\"\\377\" STRING_LITERAL:\"\\400\"");
}

} // namespace
