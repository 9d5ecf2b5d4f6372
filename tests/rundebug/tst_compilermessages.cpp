// The compiler-message parser against the real JDK compiler's output, fed in every split
// of its bytes into reads, and the jump from a compiler message in an output pane.
#include "foundation/ProcessUtils.h"
#include "rundebug/process/CompilerMessageParser.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "support/TestProcess.h"

namespace {

const QString Data = QStringLiteral(QUENDRAIL_TEST_DATA "/process");

// What javac writes to standard error for the sources, as raw bytes.
QByteArray compilerErrorBytes(const QStringList& options, const QString& source)
{
    QTemporaryDir out;
    TestProcess javac;
    javac.start(QStringLiteral("javac"), options + QStringList{QStringLiteral("-d"), out.path(), source});
    EXPECT_TRUE(javac.waitForFinished(120000));
    return javac.readAllStandardError();
}

// Feeds the bytes in reads ending at the given offsets, through the stream's decoder as the
// runner does, and finishes as the build's end does.
QList<CompilerMessage> parseInReads(const QByteArray& bytes, const QList<qsizetype>& cuts)
{
    ProcessOutputDecoder decoder;
    CompilerMessageParser parser;
    QList<CompilerMessage> rows;
    qsizetype from = 0;
    for (const qsizetype cut : cuts + QList<qsizetype>{bytes.size()}) {
        rows += parser.parse(decoder.decodeStandardError(bytes.mid(from, cut - from)));
        from = cut;
    }
    rows += parser.finish();
    return rows;
}

struct ExpectedRow
{
    const char* fileName;  // empty: no location
    int line;
    int column;
    bool tab;
    const char* description;
    bool warning;
};

struct CompileCase
{
    const char* name;
    QStringList options;
    const char* source;
    std::vector<ExpectedRow> rows;
};

class CompilerOutputTest : public ::testing::TestWithParam<int>
{
};

const std::vector<CompileCase>& compileCases()
{
    static const std::vector<CompileCase> cases = {
        {"syntax",
         {},
         "Broken.java",
         {{"Broken.java", 5, 18, true, "error: ';' expected", false},
          // The excerpt holds the operator "^" followed by more text: not a caret line.
          {"Broken.java", 9, 24, false, "error: illegal start of expression", false}}},
        {"lint",
         {QStringLiteral("-Xlint:all"), QStringLiteral("-source"), QStringLiteral("8"), QStringLiteral("-target"),
          QStringLiteral("8")},
         "Semantic.java",
         {{"", 0, 1, false, "warning: [options] bootstrap class path not set in conjunction with -source 8", true},
          {"Semantic.java", 7, 9, false, "warning: [rawtypes] found raw type: List", true},
          {"Semantic.java", 7, 24, false, "warning: [rawtypes] found raw type: ArrayList", true},
          {"Semantic.java", 8, 16, false, "warning: [unchecked] unchecked call to add(E) as a member of the raw type List",
           true},
          {"Semantic.java", 9, 9, false, "error: cannot find symbol", false},
          {"Semantic.java", 13, 16, false, "error: incompatible types: String cannot be converted to int", false}}},
    };
    return cases;
}

TEST_P(CompilerOutputTest, RealCompilerOutputGivesTheSameRowsForEverySplitIntoReads)
{
    const CompileCase& c = compileCases().at(size_t(GetParam()));
    const QString source = Data + u'/' + QLatin1String(c.source);
    const QByteArray bytes = compilerErrorBytes(c.options, source);
    ASSERT_FALSE(bytes.isEmpty()) << c.name;
    ASSERT_FALSE(bytes.contains('\r'));  // this JDK ends its lines with LF alone

    const QList<CompilerMessage> whole = parseInReads(bytes, {});
    ASSERT_EQ(whole.size(), qsizetype(c.rows.size())) << c.name << "\n" << bytes.toStdString();
    for (size_t i = 0; i < c.rows.size(); ++i) {
        const ExpectedRow& want = c.rows[i];
        const CompilerMessage& got = whole.at(qsizetype(i));
        SCOPED_TRACE(std::string(c.name) + " row " + std::to_string(i));
        if (*want.fileName)
            EXPECT_EQ(got.file, QDir::cleanPath(Data + u'/' + QLatin1String(want.fileName)));
        else
            EXPECT_TRUE(got.file.isEmpty());
        EXPECT_EQ(got.line, want.line);
        EXPECT_EQ(got.lineText, want.line ? QString::number(want.line) : QString());
        EXPECT_EQ(got.column, want.column);
        EXPECT_EQ(got.tabInCaretLine, want.tab);
        EXPECT_EQ(got.description, QString::fromUtf8(want.description));
        EXPECT_EQ(got.isWarning, want.warning);
    }

    // Every split into two reads (through multibyte characters too), one byte per read,
    // and random splits into many reads.
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut)
        ASSERT_EQ(parseInReads(bytes, {cut}), whole) << c.name << " cut at " << cut;
    QList<qsizetype> everyByte;
    for (qsizetype i = 1; i < bytes.size(); ++i)
        everyByte.append(i);
    EXPECT_EQ(parseInReads(bytes, everyByte), whole);
    QRandomGenerator random(7);
    for (int round = 0; round < 200; ++round) {
        QList<qsizetype> cuts;
        for (qsizetype at = random.bounded(1, 40); at < bytes.size(); at += random.bounded(1, 40))
            cuts.append(at);
        ASSERT_EQ(parseInReads(bytes, cuts), whole) << c.name << " round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Javac, CompilerOutputTest, ::testing::Values(0, 1));

TEST(CompilerMessageParserTest, RowAppearsOnlyOnceItsCaretLineHasArrived)
{
    CompilerMessageParser parser;
    EXPECT_TRUE(parser.parse(QStringLiteral("/p/A.java:3: error: ';' expected\n    int x = 1\n")).isEmpty());
    EXPECT_TRUE(parser.parse(QStringLiteral("             ^")).isEmpty());  // the line is not ended yet
    const QList<CompilerMessage> rows = parser.parse(QStringLiteral("\n1 error\n"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].file, QStringLiteral("/p/A.java"));
    EXPECT_EQ(rows[0].column, 14);
    EXPECT_TRUE(parser.finish().isEmpty());  // the total never becomes a row
}

TEST(CompilerMessageParserTest, TableOfMessageShapes)
{
    const struct {
        const char* text;
        int rows;
        const char* file;
        int line;
        int column;
        const char* description;
        bool warning;
    } cases[] = {
        // CR LF line ends give the same row as LF.
        {"C:/w/B.java:12: error: x\r\n      foo();\r\n      ^\r\n", 1, "C:/w/B.java", 12, 7, "error: x", false},
        // The operator "^" in the excerpt does not end the message.
        {"/w/B.java:2: error: y\n  a ^ b;\n      ^\n", 1, "/w/B.java", 2, 7, "error: y", false},
        // Text beginning with "warning:" without location: the whole text is the description.
        {"warning: first line\n  second line\n", 1, "", 0, 1, "warning: first line\nsecond line", true},
        {"error: invalid flag: -foo\nUsage: javac <options> <source files>\n", 1, "", 0, 1,
         "error: invalid flag: -foo", false},
        // A line number of 0, or not a number, does not make a message.
        {"/w/B.java:0: error: z\n x\n ^\n", 0, "", 0, 1, "", false},
        {"/w/B.java:abc: error: z\n x\n ^\n", 0, "", 0, 1, "", false},
        // Notes and totals are no rows.
        {"Note: Some input files use unchecked or unsafe operations.\n2 errors\n", 0, "", 0, 1, "", false},
        // A caret under a tab counts to the next multiple of 8.
        {"/w/T.java:4: Warning: tabbed\n\t\tx\n\t\t^\n", 1, "/w/T.java", 4, 17, "Warning: tabbed", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CompilerMessageParser parser;
        QList<CompilerMessage> rows = parser.parse(QString::fromUtf8(c.text));
        rows += parser.finish();
        ASSERT_EQ(rows.size(), c.rows);
        if (!c.rows)
            continue;
        EXPECT_EQ(rows[0].file, QString::fromUtf8(c.file));
        EXPECT_EQ(rows[0].line, c.line);
        EXPECT_EQ(rows[0].column, c.column);
        EXPECT_EQ(rows[0].description, QString::fromUtf8(c.description));
        EXPECT_EQ(rows[0].isWarning, c.warning);
    }
}

TEST(CompilerMessageParserTest, ClearForgetsAHalfReceivedMessage)
{
    CompilerMessageParser parser;
    parser.parse(QStringLiteral("/w/A.java:1: error: a\n  x\n"));
    parser.clear();
    EXPECT_TRUE(parser.pendingText().isEmpty());
    EXPECT_TRUE(parser.parse(QStringLiteral("  ^\n")).isEmpty());
    EXPECT_TRUE(parser.finish().isEmpty());
}

TEST(CompilerJumpTest, TableOfOutputLines)
{
    const struct {
        QStringList lines;
        bool ant;
        bool matches;
        const char* file;
        int line;
        int column;
    } cases[] = {
        {{"/w/src/B.java:12: error: cannot find symbol", "      foo();", "      ^"}, false, true, "/w/src/B.java", 12, 6},
        // Ant: the task's name in brackets before the path and before the caret line.
        {{"    [javac] /w/src/B.java:12: error: x", "    [javac]       foo();", "    [javac]       ^"}, true, true,
         "/w/src/B.java", 12, 6},
        // A tab before the caret counts to the next multiple of 8.
        {{"B.java:3: e", "\tx", "\t^"}, false, true, "B.java", 3, 8},
        {{"B.java:0: e", "x", "^"}, false, false, "", 0, -1},
        {{"B.java:x: e", "x", "^"}, false, false, "", 0, -1},
        {{"B.java:12", "x", "^"}, false, false, "", 0, -1},  // no colon after the number
        // The next message comes before a caret line: no column.
        {{"B.java:3: e", "C.java:4: f", " ^"}, false, true, "B.java", 3, -1},
        // The caret line is searched among the next 7 lines (Ant: 4) only.
        {{"B.java:3: e", "1", "2", "3", "4", "5", "6", "7", "  ^"}, false, true, "B.java", 3, -1},
        {{"B.java:3: e", "1", "2", "3", "4", "5", "6", "  ^"}, false, true, "B.java", 3, 2},
        {{"[javac] B.java:3: e", "[javac] 1", "[javac] 2", "[javac] 3", "[javac] 4", "[javac]   ^"}, true, true,
         "B.java", 3, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.join(QLatin1Char('|')).toStdString());
        const std::optional<CompilerJump> jump = FindCompilerJump(c.lines, 0, c.ant);
        ASSERT_EQ(jump.has_value(), c.matches);
        if (!jump)
            continue;
        EXPECT_EQ(jump->file, QString::fromUtf8(c.file));
        EXPECT_EQ(jump->line, c.line);
        EXPECT_EQ(jump->column, c.column);
    }
}

} // namespace
