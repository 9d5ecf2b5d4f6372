// The es3parse tool's model options: the declarations of several files with their totals, the
// type of an expression at a place, and the library listing.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include "support/TestProcess.h"

namespace {

// The outcome of one tool run. The two output streams stay apart, so that out can be compared
// exactly while err serves as the message of a failed check.
struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits up to 60 seconds for the tool to finish before reading its exit code and streams, both
// decoded as UTF-8.
ToolRun runEs3Parse(const QStringList& args)
{
    TestProcess p;
    p.start(QStringLiteral(QUENDRAIL_BIN_DIR "/es3parse"), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Returns the full path, which the tool takes as its argument and prints as the file's heading.
// The file is closed when out goes out of scope, so the text is on disk before the tool starts.
QString writeScript(const QTemporaryDir& dir, const char* name, const char* text)
{
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(text);
    return path;
}

TEST(Es3ParseModelTool, ModelOfSeveralFilesEvaluationAndLibrary)
{
    QTemporaryDir dir;
    const QString a = writeScript(dir, "a.js", "var x = 1;\nfunction f(p) { var q = 's'; return q; }\n");
    const QString b = writeScript(dir, "b.js", "o = {k: [1]};\n");
    ToolRun model = runEs3Parse({QStringLiteral("--model"), a, b});
    EXPECT_EQ(0, model.exitCode) << model.err.toStdString();
    QStringList lines = model.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The totals line is taken off so that the rest can be compared whole. Its time varies from
    // run to run, so only digits are asked for there; the six members are x, f, p, q, o and k.
    const QString last = lines.takeLast();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^files=2 members=6 functions=1 ms=\\d+$")).match(last).hasMatch())
        << last.toStdString();
    // Places are line:column counted from 1, at the name itself: q in the second line of a.js is
    // its 21st character. Indented lines are members of the one above, and a dash stands for no
    // known type, as for the parameter p.
    EXPECT_EQ((QStringList{a + QLatin1Char(':'), QStringLiteral("1:5 var x Number"), QStringLiteral("2:10 function f(p) String"),
                  QStringLiteral("  2:12 var p -"), QStringLiteral("  2:21 var q String"), b + QLatin1Char(':'),
                  QStringLiteral("1:1 var o UserObject"), QStringLiteral("  1:6 var k Array")}),
        lines);

    // Place 2:20 lies inside the body of f, where the local q is in scope. Without a place the
    // same name gives no type, and a malformed place ends with exit code 2.
    ToolRun eval = runEs3Parse({QStringLiteral("--eval"), QStringLiteral("q"), QStringLiteral("--at"), QStringLiteral("2:20"), a});
    EXPECT_EQ(0, eval.exitCode);
    EXPECT_TRUE(eval.out.startsWith(QStringLiteral("type=String\n"))) << eval.out.toStdString();
    EXPECT_TRUE(eval.out.contains(QStringLiteral("\ncharAt(index)\tString\n")));
    EXPECT_TRUE(eval.out.endsWith(QStringLiteral("\nmembers=33\n"))) << eval.out.toStdString();
    EXPECT_EQ(QStringLiteral("type=none\nmembers=0\n"), runEs3Parse({QStringLiteral("--eval"), QStringLiteral("q"), a}).out);
    EXPECT_EQ(2, runEs3Parse({QStringLiteral("--eval"), QStringLiteral("q"), QStringLiteral("--at"), QStringLiteral("x"), a}).exitCode);

    ToolRun library = runEs3Parse({QStringLiteral("--library")});
    EXPECT_EQ(0, library.exitCode);
    // The number after extends is the one that begins the parent's line: Window (15) extends 65,
    // which extends Object (3).
    EXPECT_TRUE(library.out.startsWith(QStringLiteral("3 Object extends=- members=1\n65 _topLevelObject extends=3 members=")))
        << library.out.left(200).toStdString();
    EXPECT_TRUE(library.out.contains(QStringLiteral("\n15 Window extends=65 members=")));
    EXPECT_TRUE(library.out.endsWith(QStringLiteral("\ntypes=110\n")));
}

} // namespace
