// The probe tool run as a program against the fixtures.
#include "JvmSession.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include "support/TestProcess.h"

// Runs the jdwpprobe program as a child process against Java fixtures and compares its standard
// output line by line. In plain mode the probe prints frames, locals and steps until the debuggee
// ends; in session mode it prints the call stack, locals and watches at each stop. Each test is
// skipped when the program is not built. The session tests share runSessionProbe, which starts the
// program, waits for it, checks its exit code and returns its lines.
TEST(JdwpProbeTest, PrintsFramesLocalsAndStepsUntilTheVmDies)
{
    const QString probe = QStringLiteral(QUENDRAIL_BIN_DIR "/jdwpprobe");
    if (!QFileInfo(probe).isExecutable())
        GTEST_SKIP() << "jdwpprobe is not built";
    ASSERT_FALSE(fixtureClasses().isEmpty());
    // Line numbers are looked up by marker in the fixture sources, so moving code in a fixture
    // does not break the expected output.
    const int fFirst = markerLine("Fixture.java", "f-first");
    const int later = markerLine("Later.java", "later-first");
    TestProcess p;
    p.start(probe, {"--cp", fixtureClasses(), "--main", "Fixture",
                    "--break", QStringLiteral("Fixture:%1").arg(fFirst),
                    "--break", QStringLiteral("Later:%1").arg(later), "--steps", "2"});
    ASSERT_TRUE(p.waitForFinished(180000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Skipping empty parts drops the empty string that the final line break would otherwise leave
    // at the end of the list.
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Used twice: as an indented frame line of the first stop, and with mid(2) cutting the two
    // leading spaces for the second step.
    const QString g = QStringLiteral("  Fixture.g(int a, java.lang.String s) line %1").arg(markerLine("Fixture.java", "g-call"));
    // The two steps requested go from the breakpoint to the return line of f, then back into g at
    // the line of its call. The run then continues to the breakpoint in Later.
    const QStringList expected = {
        QStringLiteral("breakpoint Fixture.java:%1").arg(fFirst),
        QStringLiteral("  Fixture.f(int x) line %1").arg(fFirst),
        g,
        QStringLiteral("  Fixture.main(java.lang.String[] args) line %1").arg(markerLine("Fixture.java", "main-g")),
        QStringLiteral("  x = 4"),
        QStringLiteral("step Fixture.f(int x) line %1").arg(markerLine("Fixture.java", "f-return")),
        QStringLiteral("step ") + g.mid(2),
        QStringLiteral("breakpoint Later.java:%1").arg(later),
        QStringLiteral("  Later.run(int v) line %1").arg(later),
        QStringLiteral("  Fixture.main(java.lang.String[] args) line %1").arg(markerLine("Fixture.java", "main-later")),
        QStringLiteral("  v = 78"),
        QStringLiteral("vm death"),
    };
    EXPECT_EQ(lines, expected);
}

namespace {
// The probe in session mode over the session fixtures with Main as the main class; its lines.
QStringList runSessionProbe(const QString& probe, const QStringList& args)
{
    TestProcess p;
    p.start(probe, QStringList{"--session", "--src", QStringLiteral(QUENDRAIL_TEST_DATA "/../ui/data/session"), "--main", "Main"} + args);
    // EXPECT is used here because gtest's ASSERT macros return without a value and do not compile
    // in a function that returns a list.
    EXPECT_TRUE(p.waitForFinished(180000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

TEST(JdwpProbeTest, SessionModePrintsThePanesAtEachStop)
{
    const QString probe = QStringLiteral(QUENDRAIL_BIN_DIR "/jdwpprobe");
    if (!QFileInfo(probe).isExecutable())
        GTEST_SKIP() << "jdwpprobe is not built";
    QStringList lines = runSessionProbe(probe, {"--break", "Main.java:12", "--break", "Later.java:4", "--watch", "x", "--watch", "THIS.COUNT"});
    // Object ids differ from run to run.
    for (QString& line : lines)
        line.replace(QRegularExpression(QStringLiteral("\\(id = \\d+\\)")), QStringLiteral("(id = N)"));
    // The watch x has a value at the first stop, where f has a local x = 4, and none at the
    // second, where twice has just v. Array elements are listed from the highest index down.
    const QStringList expected = {
        "stop", " call stack:",
        "  Main.java: f(int x) Line 12", "  Main.java: run(int n) Line 17",
        "  Main.java: main(java.lang.String[] args) Line 24",
        " locals:",
        "  x | 4 | int", "  a | int[3](id = N) | int[]", "    a[2] | 7 | int", "    a[1] | 6 | int", "    a[0] | 5 | int",
        "  none | <null> | java.lang.Object",
        " watches:", "  x | 4 | int", "  THIS.COUNT | (value not found) | ",
        "stop", " call stack:",
        "  Later.java: twice(int v) Line 4", "  Main.java: run(int n) Line 18",
        "  Main.java: main(java.lang.String[] args) Line 24",
        " locals:", "  v | 7 | int",
        " watches:", "  x | (value not found) | ", "  THIS.COUNT | (value not found) | ",
        "ended state=0",
    };
    EXPECT_EQ(lines, expected);
}

// A breakpoint given by class name; --steps prints the panes at the stop and after each step.
TEST(JdwpProbeTest, SessionModeStepsOverAtTheFirstStop)
{
    const QString probe = QStringLiteral(QUENDRAIL_BIN_DIR "/jdwpprobe");
    if (!QFileInfo(probe).isExecutable())
        GTEST_SKIP() << "jdwpprobe is not built";
    const QStringList lines = runSessionProbe(probe, {"--break", "Main:12", "--steps", "1"});
    const qsizetype step = lines.indexOf(QStringLiteral("step"));
    // indexOf gives -1 when there is no step line, and 0 would mean no stop came before it; the
    // mid calls below need a real split point.
    ASSERT_GT(step, 0) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"stop", " call stack:", "  Main.java: f(int x) Line 12"}));
    EXPECT_TRUE(lines.mid(0, step).contains(QStringLiteral("  x | 4 | int")));
    // Over the return: back in the caller, at the line of the call.
    EXPECT_EQ(lines.mid(step, 3), (QStringList{"step", " call stack:", "  Main.java: run(int n) Line 17"}));
    EXPECT_TRUE(lines.mid(step).contains(QStringLiteral(" locals:")));
    // One stop and one step, so the breakpoint is not reported a second time and --steps is not
    // exceeded.
    EXPECT_EQ(lines.count(QStringLiteral("stop")) + lines.count(QStringLiteral("step")), 2);
    EXPECT_EQ(lines.last(), QStringLiteral("ended state=0"));
}
