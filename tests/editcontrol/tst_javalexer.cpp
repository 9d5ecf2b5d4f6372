// The Java lexer and folder: the edge cases of import runs, class and member lines, comment
// blocks and "} else {" lines, then the golden files of whole sources compared through the
// same dump that the lexdump tool prints.

#include "EditControlTestUtil.h"
#include "support/GoldenFile.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>
#include "support/TestProcess.h"

namespace {

// Small sources written into the tests go through a LexedControl, which lexes them so that each
// check can read a line's level, label, key values, state or a byte's style. Offsets are looked up
// in the source with find, whose second argument counts occurrences from zero. The later tests
// take whole files from the data directory and compare two dumps with stored ones. The last one
// runs the lexdump program on one of those files and expects the same two dumps joined. Levels are
// written relative to this base, the level of a line outside any block.
constexpr int Base = 0x400;

TEST(JavaLexer, TwoImportsFoldAsOneRunLabelledAtImport)
{
    LexedControl lexed("  import a.B;\nimport c.D;\nclass X {}\n");
    EXPECT_TRUE(lexed.header(0));
    EXPECT_EQ(lexed.number(0), Base);
    EXPECT_EQ(lexed.next(0), Base + 1);
    // The label sits at the word import, after the two leading spaces, so its position is 2 and
    // not the line start.
    EXPECT_EQ(lexed.labelKind(0), 131);
    EXPECT_EQ(lexed.labelPos(0), 2);
    EXPECT_FALSE(lexed.header(1));
    EXPECT_EQ(lexed.number(1), Base + 1);
    EXPECT_EQ(lexed.next(1), Base);
    // A key is the level returned to, less Base, and its value is the offset that closes the
    // block. Here key 0 holds the second semicolon, offset 24, because the run ends with that
    // import.
    EXPECT_EQ(lexed.keyValue(1, 0), lexed.find(";", 1));
    EXPECT_EQ(lexed.state(0), 100);
    EXPECT_EQ(lexed.state(1), 100);
}

TEST(JavaLexer, SingleImportIsNoHeader)
{
    LexedControl lexed("import a.B;\n\nclass X {}\n");
    EXPECT_FALSE(lexed.header(0));
    EXPECT_EQ(lexed.next(0), Base);
}

TEST(JavaLexer, DeclaredClassNameMarksLaterLines)
{
    LexedControl lexed("class Point {\n  Point next;\n  int x;\n}\n");
    EXPECT_EQ(lexed.state(0), 102);
    // State 101 depends on the earlier line having declared Point; the line with int x; names no
    // declared class and stays 0.
    EXPECT_EQ(lexed.state(1), 101);
    EXPECT_EQ(lexed.state(2), 0);
    EXPECT_EQ(lexed.labelKind(0), 132);
    EXPECT_EQ(lexed.style(lexed.find("Point", 1)), 11);
}

TEST(JavaLexer, ClassKeywordThenModifierEndsAsMemberLine)
{
    LexedControl lexed("class A { public int f() {\n return 1; } }\n");
    // The modifier after the brace replaces the class line's state 102 by 101, so the last
    // declaration on a line decides.
    EXPECT_EQ(lexed.state(0), 101);
    EXPECT_EQ(lexed.labelKind(0), 133);
}

TEST(JavaLexer, CommentBlocksTakeTheirKinds)
{
    LexedControl lexed("/**\n * doc\n */\n/*\n plain\n */\n");
    EXPECT_TRUE(lexed.header(0));
    EXPECT_EQ(lexed.labelKind(0), 130);
    EXPECT_EQ(lexed.labelPos(0), 0);
    // The stored offset is that of the closing slash, 13 here, not of the asterisk before it.
    EXPECT_EQ(lexed.keyValue(2, 0), lexed.find("*/") + 1);
    EXPECT_TRUE(lexed.header(3));
    EXPECT_EQ(lexed.labelKind(3), 129);
    EXPECT_EQ(lexed.labelPos(3), lexed.find("/*", 1));
}

TEST(JavaLexer, CommentEndingAtLineEndDoesNotCloseThere)
{
    // The comment's last character is followed by the line end: the block stays open.
    LexedControl lexed("/* one */\nint x;\n");
    EXPECT_EQ(lexed.next(0), Base);
    LexedControl open("/* a\n b */\nint x;\n");
    EXPECT_EQ(open.next(0), Base + 1);
    EXPECT_EQ(open.next(1), Base);
}

TEST(JavaLexer, ElseLineIsHeaderAtTheLowerLevel)
{
    LexedControl lexed("void f() {\n if (a) {\n  b();\n } else {\n  c();\n }\n}\n");
    // The line first closes the if block, from Base + 2 to Base + 1, then opens the else block
    // again. The lower level is the line's own, so the else block folds apart from the if block.
    // Key 1 holds the closing brace at 29, the label the opening one at 36.
    const int elseLine = 3;
    EXPECT_TRUE(lexed.header(elseLine));
    EXPECT_EQ(lexed.number(elseLine), Base + 1);
    EXPECT_EQ(lexed.next(elseLine), Base + 2);
    EXPECT_EQ(lexed.keyValue(elseLine, 1), lexed.find("} else"));
    EXPECT_EQ(lexed.labelPos(elseLine), lexed.find("{", 2));
}

TEST(JavaLexer, StylesOfLiteralsAndComments)
{
    // A slash after the operand a divides, while one after an opening parenthesis starts a regular
    // expression, in which the escaped slash does not end it.
    LexedControl lexed("x = a / b; y = (/re\\/x/gi); s = \"q\\\"x\"; c = 'c'; n = 0x1F; /** @param p @bad */ // l\nt = \"open\n");
    EXPECT_EQ(lexed.style(lexed.find("/ b")), 10);
    EXPECT_EQ(lexed.style(lexed.find("/re")), 14);
    EXPECT_EQ(lexed.style(lexed.find("/gi") + 2), 14); // flags belong to the expression
    EXPECT_EQ(lexed.style(lexed.find("\\\"x")), 6);
    EXPECT_EQ(lexed.style(lexed.find("'c'")), 7);
    EXPECT_EQ(lexed.style(lexed.find("0x1F") + 3), 4);
    EXPECT_EQ(lexed.style(lexed.find("@param")), 17);
    EXPECT_EQ(lexed.style(lexed.find("@bad")), 18);
    EXPECT_EQ(lexed.style(lexed.find("// l")), 2);
    EXPECT_EQ(lexed.style(lexed.find("\"open")), 12);
    EXPECT_EQ(lexed.style(lexed.find("x =")), 11);
}

// --- golden files ---

std::vector<std::string> goldenCases()
{
    // The directory is read when the cases are set up, so a new source with its dumps needs no
    // change here. Names such as Imports.java.styled do not match, as the patterns must fit the
    // whole name.
    std::vector<std::string> names;
    for (const QString& name : QDir(QStringLiteral(QUENDRAIL_TEST_DATA)).entryList({"*.java", "*.js", "*.jsp", "*.html", "*.xml"}, QDir::Files, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

QString lexerFor(const QString& name)
{
    if (name.endsWith(QLatin1String(".js")))
        return QStringLiteral("js");
    if (name.endsWith(QLatin1String(".jsp")))
        return QStringLiteral("jsp");
    if (name.endsWith(QLatin1String(".html")))
        return QStringLiteral("hypertext");
    if (name.endsWith(QLatin1String(".xml")))
        return QStringLiteral("xml");
    return QStringLiteral("java");
}

QByteArray expectedDump(const QByteArray& styled, const QByteArray& folded)
{
    // A blank line must part the dumps whether or not the styled one ends in a line end, so one is
    // added only when missing.
    QByteArray out = styled;
    if (!out.endsWith('\n'))
        out += '\n';
    return out + "\n" + folded;
}

class LexerGolden : public ::testing::TestWithParam<std::string>
{
};

TEST_P(LexerGolden, StyledAndFoldedMatch)
{
    const QString name = QString::fromStdString(GetParam());
    LexedControl lexed(readData(name), lexerFor(name));
    const QByteArray styled = LexDump::styled(*lexed.control);
    const QByteArray folded = LexDump::folded(*lexed.control);
    const std::string base = QStringLiteral(QUENDRAIL_TEST_DATA "/").toStdString() + GetParam();
    EXPECT_TRUE(golden::matchesFile(base + ".styled", styled.toStdString()));
    EXPECT_TRUE(golden::matchesFile(base + ".folded", folded.toStdString()));
}

INSTANTIATE_TEST_SUITE_P(Data, LexerGolden, ::testing::ValuesIn(goldenCases()), [](const auto& info) {
    std::string name = info.param;
    // GoogleTest takes only letters, digits and underscores in a case name: Imports.java becomes
    // Imports_java. The cast keeps isalnum defined for bytes above 127.
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

TEST(LexDumpTool, PrintsStyledThenFolded)
{
    TestProcess tool;
    tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/lexdump"), {QStringLiteral(QUENDRAIL_TEST_DATA "/Imports.java")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(tool.readAllStandardOutput().toStdString(),
        expectedDump(readData("Imports.java.styled"), readData("Imports.java.folded")).toStdString());

    TestProcess props;
    props.start(QStringLiteral(QUENDRAIL_BIN_DIR "/lexdump"),
        {"--prop", "fold.import=0", "--lexer", "java", QStringLiteral(QUENDRAIL_TEST_DATA "/Imports.java")});
    ASSERT_TRUE(props.waitForFinished(60000));
    const QByteArray out = props.readAllStandardOutput();
    // Without import folding the first import line is no header.
    EXPECT_TRUE(out.contains("\n400 400 - -1 39 - | import java.util.List;\n")) << out.toStdString();
}

} // namespace
