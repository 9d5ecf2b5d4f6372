// The es3parse tool: tokens, trees, errors as PATH:LINE:COL: TEXT, the statistics line and the
// page mode that parses each script element.

#include "Es3TestUtil.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>
#include "support/TestProcess.h"

namespace {

struct ToolRun
{
    int exitCode = -1;
    QString out;
};

ToolRun runTool(const QStringList& args)
{
    TestProcess p;
    p.start(QUENDRAIL_BIN_DIR "/es3parse", args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

TEST(Es3ParseTool, PrintsErrorsAndStatistics)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.js");
    const QString bad = dir.filePath("bad.js");
    writeTextFile(good.toStdString(), "var a = 1;\nfunction f() { return a; }\n");
    writeTextFile(bad.toStdString(), "x = 1\ny z\n");
    const ToolRun run = runTool({"--stats", good, bad});
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    EXPECT_EQ(lines[0], bad + ":2:3: unexpected token: z");
    EXPECT_TRUE(QRegularExpression("^files=2 lines=4 bytes=48 errors=1 files_with_errors=1 ms=\\d+$").match(lines[1]).hasMatch())
        << lines[1].toStdString();
}

// The output goes out line by line also into a pipe: the errors of the first file are there
// while the tool still waits for the second (a FIFO that nobody has opened for writing yet), as
// they would be for a tool killed at that point.
TEST(Es3ParseTool, PrintsEachLineAsItGoesIntoAPipe)
{
    // The first file's finding is in the pipe while the tool still reads a long second file (a
    // named pipe, which would hold the tool, is refused at once).
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.js");
    writeTextFile(bad.toStdString(), "x = 1\ny z\n");
    const QString longer = dir.filePath("longer.js");
    std::string text;
    for (int i = 0; i < 400000; ++i)
        text += "var a = [1, 2, 3];\n";
    writeTextFile(longer.toStdString(), text);
    TestProcess p;
    p.start(QUENDRAIL_BIN_DIR "/es3parse", {bad, longer});
    ASSERT_TRUE(p.waitForStarted());
    QByteArray printed;
    QElapsedTimer clock;
    clock.start();
    while (!printed.contains('\n') && clock.elapsed() < 30000 && p.state() == QProcess::Running) {
        p.waitForReadyRead(1000);
        printed += p.readAllStandardOutput();
    }
    EXPECT_EQ(p.state(), QProcess::Running);
    EXPECT_EQ(printed.toStdString(), (bad + ":2:3: unexpected token: z\n").toStdString());
    ASSERT_TRUE(p.waitForFinished(300000));
    EXPECT_EQ(p.exitCode(), 1);
}

TEST(Es3ParseTool, PrintsTokensAndTree)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.js");
    writeTextFile(file.toStdString(), "a\n/b/g");
    const ToolRun run = runTool({"--tokens", "--tree", file});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.toStdString(),
        "Identifier \"a\" 1:1\n"
        "EOL \"\\n\" 1:2\n"
        "RegularExpressionLiteral \"/b/g\" 2:1\n"
        "EOF \"\" 2:5\n"
        "Identifier \"a\" [1:1..1:1]\n"
        "RegularExpressionLiteral \"/b/g\" [2:1..2:1]\n");
}

TEST(Es3ParseTool, EmbeddedModeParsesEachScriptElementAtItsPlace)
{
    QTemporaryDir dir;
    const QString page = dir.filePath("page.html");
    writeTextFile(page.toStdString(),
        "<html><head>\n<script type=\"text/javascript\">\nvar a = 1;\n</script>\n</head>\n"
        "<body><SCRIPT>\n  b c\n</SCRIPT><p>text</p></body></html>\n");
    const ToolRun run = runTool({"--embedded", "--tree", page});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out.toStdString(),
        "(var [3:1..3:10]\n"
        "  (ASSIGN \"=\"\n"
        "    Identifier \"a\"\n"
        "    DecimalLiteral \"1\" [3:9..3:9]\n"
        "  )\n"
        ")\n"
        "(ERROR_ \"BAD_STAT\" [7:3..7:5]\n"
        "  Identifier \"b\" [7:3..7:3]\n"
        ")\n"
        + page.toStdString() + ":7:5: unexpected token: c\n");
}

TEST(Es3ParseTool, RejectsUnknownOptionsAndMissingFiles)
{
    EXPECT_EQ(runTool({"--nope", "x.js"}).exitCode, 2);
    EXPECT_EQ(runTool({"/nonexistent/file.js"}).exitCode, 2);
    EXPECT_EQ(runTool({}).exitCode, 2);
}

} // namespace
