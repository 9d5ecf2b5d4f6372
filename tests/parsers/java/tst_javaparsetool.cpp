// The javaparse dump tool: tokens, trees and error records of files named directly or in a list,
// and the one-line statistics.

#include "JavaTestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include "support/TestProcess.h"

namespace {

const QString toolPath = QStringLiteral(QUENDRAIL_BIN_DIR "/javaparse");

// Runs the tool to its end and returns its standard output as text. An empty workDir leaves the
// child in the test's own working directory, so relative arguments need one passed.
QString runTool(const QStringList& args, const QString& workDir = QString())
{
    TestProcess p;
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(toolPath, args);
    // A run that fails to start or outlasts 60 seconds yields a marker that matches no
    // expectation, so the caller's check fails and prints it.
    if (!p.waitForFinished(60000))
        return QStringLiteral("<timeout>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(JavaParseToolTest, TokensTreeAndErrors)
{
    if (!QFileInfo::exists(toolPath))
        GTEST_SKIP() << "javaparse is not built";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeTextFile(dir.filePath(QStringLiteral("A.java")).toStdString(), "class A {\n\tint x = ;\n}\n");
    const QString out = runTool({QStringLiteral("--tokens"), QStringLiteral("--tree"), dir.filePath(QStringLiteral("A.java"))});
    EXPECT_TRUE(out.contains(QStringLiteral("LITERAL_class \"class\" 1:1 @0"))) << out.toStdString();
    // The tab at offset 10 moves the column to 9 but counts as one byte, so "int" is at 2:9 yet
    // @11. The stray ';' is eight characters on, at 2:17 @19.
    EXPECT_TRUE(out.contains(QStringLiteral("LITERAL_int \"int\" 2:9 @11"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("(CLASS_DEF [1:1..3:1]"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("error 2:17 @19: unexpected token: ;"))) << out.toStdString();
}

TEST(JavaParseToolTest, StatsOverAListFile)
{
    if (!QFileInfo::exists(toolPath))
        GTEST_SKIP() << "javaparse is not built";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("src"));
    writeTextFile(dir.filePath(QStringLiteral("src/Good.java")).toStdString(), "class Good {\n}\n");
    writeTextFile(dir.filePath(QStringLiteral("src/Bad.java")).toStdString(), "class Bad {\n int = 1;\n x\n}\n");
    writeTextFile(dir.filePath(QStringLiteral("files.txt")).toStdString(), "src/Good.java\nsrc/Bad.java\n");
    // The list file and its entries are relative paths, so the tool has to run inside the
    // temporary folder.
    const QString out = runTool({QStringLiteral("--stats"), QStringLiteral("@files.txt")}, dir.path());
    // Good.java has 2 lines and 15 bytes, Bad.java 4 lines and 27 bytes, which gives 6 and 42. The
    // error count stays open because it depends on how the parser recovers; only the time is
    // equally free.
    const QRegularExpression line(QStringLiteral(
        "^files=2 lines=6 bytes=42 errors=(\\d+) files_with_errors=1 ms=\\d+\\n$"));
    const auto m = line.match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    EXPECT_GE(m.captured(1).toInt(), 1);
}

// A character no token takes is an error like the parser's: printed with its position and
// counted, and its file counts as one with errors; nothing goes to the error stream.
TEST(JavaParseToolTest, LexerErrorsArePrintedAndCounted)
{
    if (!QFileInfo::exists(toolPath))
        GTEST_SKIP() << "javaparse is not built";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeTextFile(dir.filePath(QStringLiteral("A.java")).toStdString(), "class A {\n  int x = 1; #\n}\n");
    // Started directly because runTool drops the error stream, which is checked below.
    TestProcess p;
    p.start(toolPath, {dir.filePath(QStringLiteral("A.java"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("error 2:14 @\\d+: unexpected char"))))
        << out.toStdString();
    EXPECT_TRUE(p.readAllStandardError().isEmpty());
    const QString stats = runTool({QStringLiteral("--stats"), dir.filePath(QStringLiteral("A.java"))});
    // The spaces at both ends keep counts such as 10 from matching.
    EXPECT_TRUE(stats.contains(QStringLiteral(" errors=1 files_with_errors=1 "))) << stats.toStdString();
}

} // namespace
