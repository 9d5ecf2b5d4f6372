// The process runner with real programs: output of both streams, console input, decoding
// across reads, late output, start failures, stopping whole process trees and releasing
// every resource of a run.
#include "ProcessTestSupport.h"

#include "foundation/ProcessUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <signal.h>
#include <unistd.h>

namespace {

QString shell(const QString& script)
{
    return shellCommand(script);
}

TEST(ProcessRunnerTest, BothStreamsArriveInTheirKindsAndTheNoticeCarriesStderrSeen)
{
    const struct {
        const char* script;
        const char* out;
        const char* err;
        bool stderrSeen;
    } cases[] = {
        {"echo one; echo two", "one\ntwo\n", "", false},
        {"echo oops >&2", "", "oops\n", true},
        {"echo a; echo b >&2; exit 3", "a\n", "b\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ProcessRunner runner;
        RunRecorder run(runner);
        ASSERT_TRUE(runner.start(shell(QString::fromUtf8(c.script))));
        ASSERT_TRUE(run.waitFinished());
        EXPECT_EQ(run.out, QString::fromUtf8(c.out));
        EXPECT_EQ(run.err, QString::fromUtf8(c.err));
        EXPECT_EQ(run.finishedStderr, c.stderrSeen);
        EXPECT_EQ(runner.stderrSeen(), c.stderrSeen);
        EXPECT_FALSE(runner.isRunning());
        EXPECT_EQ(run.finishedCount, 1);
    }
}

TEST(ProcessRunnerTest, MultibyteCharacterSplitBetweenReadsDecodesWhole)
{
    ProcessRunner runner;
    RunRecorder run(runner);
    // The two bytes of "é" with a pause between them, on both streams.
    runner.start(shell(QStringLiteral("printf \"\\303\"; printf \"\\342\\202\" >&2; sleep 0.4; printf \"\\251\\n\"; "
                                      "printf \"\\254\\n\" >&2")));
    ASSERT_TRUE(run.waitFinished());
    EXPECT_EQ(run.out, QStringLiteral("\u00e9\n"));
    EXPECT_EQ(run.err, QStringLiteral("\u20ac\n"));
}

TEST(ProcessRunnerTest, OutputOfChildrenThatOutliveTheProgramIsNotLost)
{
    ProcessRunner runner;
    RunRecorder run(runner);
    // The shell ends at once; its background child writes to both streams later.
    runner.start(shell(QStringLiteral("(sleep 0.5; echo late; echo late-err >&2) & echo early")));
    ASSERT_TRUE(run.waitFinished());
    EXPECT_EQ(run.out, QStringLiteral("early\nlate\n"));
    EXPECT_EQ(run.err, QStringLiteral("late-err\n"));
}

// A caller that keeps the event loop waiting (the debugger before it attaches) reads the
// output itself until the text comes: the output still reaches the pane, in its order.
TEST(ProcessRunnerTest, WaitingForATextReadsTheOutputWithoutTheEventLoop)
{
    const struct {
        const char* script;
        const char* text;
        bool seen;
        const char* out;  // what reached output() by the wait's end
    } cases[] = {
        {"echo one; sleep 0.3; echo 'Listening at 6000'; sleep 30", "Listening at 6000\n", true, "one\nListening at 6000\n"},
        {"echo 'Listening at 60001'; echo failed >&2; exit 1", "Listening at 6000\n", false, "Listening at 60001\n"},
        {"echo already; echo here", "already\n", true, "already\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ProcessRunner runner;
        RunRecorder run(runner);
        ASSERT_TRUE(runner.start(shell(QString::fromUtf8(c.script))));
        QElapsedTimer waited;
        waited.start();
        EXPECT_EQ(runner.waitForOutput(QString::fromUtf8(c.text), 20000), c.seen);
        EXPECT_LT(waited.elapsed(), 10000); // neither the program's end nor the time limit awaited
        EXPECT_TRUE(run.out.startsWith(QString::fromUtf8(c.out))) << run.out.toStdString();
        EXPECT_EQ(run.finishedCount, 0); // the notice still comes from the event loop
    }
}

TEST(ProcessRunnerTest, NoticeComesAfterAGraceWhenOneStreamStaysOpen)
{
    ProcessRunner runner;
    RunRecorder run(runner);
    // The background child keeps standard output open for long, standard error is closed.
    // The shell prints its pid, which is the run's process group.
    runner.start(shell(QStringLiteral("exec 2>&-; (sleep 30) & echo $$")));
    ASSERT_TRUE(run.waitFinished(20000));
    const qint64 group = run.out.trimmed().toLongLong();
    ASSERT_GT(group, 1);
    // The sleeper is outside the runner's concern now; do not leave it behind.
    ::kill(pid_t(-group), SIGKILL);
}

TEST(ProcessRunnerTest, ProgramThatCannotStartIsReportedAndStillFinishes)
{
    for (const QString& command : {QStringLiteral("/no/such/program --flag"), QStringLiteral("no-such-program-h10a"),
                                   QStringLiteral("/etc/hostname"), QString()}) {
        ProcessRunner runner;
        RunRecorder run(runner);
        EXPECT_TRUE(runner.start(command));
        ASSERT_TRUE(run.waitFinished());
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_TRUE(run.err.endsWith(QStringLiteral("\n\n"))) << run.err.toStdString();
        EXPECT_FALSE(runner.isRunning());
        EXPECT_FALSE(runner.isBusy());
    }
}

TEST(ProcessRunnerTest, SecondStartIsRefusedWhileARunLasts)
{
    ProcessRunner runner;
    RunRecorder run(runner);
    ASSERT_TRUE(runner.start(shell(QStringLiteral("sleep 0.5; echo first"))));
    EXPECT_FALSE(runner.start(shell(QStringLiteral("echo second"))));
    ASSERT_TRUE(run.waitFinished());
    EXPECT_EQ(run.out, QStringLiteral("first\n"));
    ASSERT_TRUE(runner.start(shell(QStringLiteral("echo second"))));
    run.finishedCount = 0;
    ASSERT_TRUE(run.waitFinished());
    EXPECT_EQ(run.out, QStringLiteral("first\nsecond\n"));
}

TEST(ProcessRunnerTest, JavaProgramReceivesTypedLinesAsUtf8Bytes)
{
    ASSERT_FALSE(processFixtureClasses().isEmpty());
    ProcessRunner runner;
    RunRecorder run(runner);
    runner.start(QStringLiteral("java -cp \"%1\" Echo").arg(processFixtureClasses()));
    ASSERT_TRUE(run.waitOutput(QStringLiteral("ready\n")));
    EXPECT_TRUE(runner.writeInput(QStringLiteral("42\n").toUtf8()));
    ASSERT_TRUE(run.waitOutput(QStringLiteral("got: 34 32 0a\n")));
    EXPECT_TRUE(runner.writeInput(QStringLiteral("Grüße\n").toUtf8()));
    ASSERT_TRUE(run.waitOutput(QStringLiteral("got: 47 72 c3 bc c3 9f 65 0a\n")));
    runner.terminateProcessTree();
    ASSERT_TRUE(run.waitFinished());
    EXPECT_FALSE(runner.writeInput("late\n"));
}

TEST(ProcessRunnerTest, StoppingAShellTreeLeavesNoProcessAlive)
{
    ProcessRunner runner;
    RunRecorder run(runner);
    runner.start(shell(QStringLiteral("sh -c \"sleep 300 & sleep 300\" & sleep 300 & echo up; wait")));
    ASSERT_TRUE(run.waitOutput(QStringLiteral("up\n")));
    const qint64 root = runner.processId();
    ASSERT_GT(root, 0);
    QList<qint64> tree;
    ASSERT_TRUE(QTest::qWaitFor([&] { tree = GetDescendantProcesses(root); return tree.size() >= 4; }, 20000));
    tree.append(root);
    EXPECT_TRUE(runner.terminateProcessTree());
    ASSERT_TRUE(run.waitFinished());
    for (const qint64 pid : tree)
        EXPECT_FALSE(IsProcessRunning(pid)) << pid;
}

TEST(ProcessRunnerTest, StoppingAntDuringALongTargetLeavesNoProcessAlive)
{
    QTemporaryDir dir;
    QFile build(dir.filePath(QStringLiteral("build.xml")));
    ASSERT_TRUE(build.open(QIODevice::WriteOnly));
    build.write("<project name=\"long\" default=\"long\">\n"
                "  <target name=\"long\">\n"
                "    <echo message=\"starting\"/>\n"
                "    <exec executable=\"sh\"><arg value=\"-c\"/><arg value=\"sleep 300 &amp; sleep 300\"/></exec>\n"
                "  </target>\n"
                "</project>\n");
    build.close();
    ProcessRunner runner;
    RunRecorder run(runner);
    runner.start(QStringLiteral("ant -f \"%1\" long").arg(build.fileName()));
    ASSERT_TRUE(run.waitOutput(QStringLiteral("starting")));
    const qint64 root = runner.processId();
    QList<qint64> tree;
    // Ant's launcher script, its JVM, the shell and its two sleepers.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            tree = GetDescendantProcesses(root);
            int sleepers = 0;
            for (const qint64 pid : tree) {
                QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
                if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "sleep")
                    ++sleepers;
            }
            return sleepers == 2;
        },
        60000));
    tree.append(root);
    EXPECT_TRUE(runner.terminateProcessTree(0));
    ASSERT_TRUE(run.waitFinished());
    for (const qint64 pid : tree)
        EXPECT_FALSE(IsProcessRunning(pid)) << pid;
}

TEST(ProcessRunnerTest, DestroyingTheRunnerStopsTheRunWithoutNotice)
{
    qint64 pid = 0;
    int finished = 0;
    {
        ProcessRunner runner;
        QObject::connect(&runner, &ProcessRunner::finished, [&] { ++finished; });
        runner.start(shell(QStringLiteral("echo up; sleep 300")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return runner.processId() > 0; }, 20000));
        pid = runner.processId();
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(IsProcessRunning(pid));
    EXPECT_EQ(finished, 0);
}

TEST(ProcessRunnerTest, EveryFinishedRunReleasesItsResources)
{
    ProcessRunner runner;
    RunRecorder run(runner);
    // One run first, so that what Qt sets up once for all processes is in place.
    runner.start(shell(QStringLiteral("echo warm")));
    ASSERT_TRUE(run.waitFinished());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int before = openDescriptorCount();
    for (int i = 0; i < 20; ++i) {
        run.finishedCount = 0;
        runner.start(i % 2 ? shell(QStringLiteral("echo x; echo y >&2")) : QStringLiteral("/no/such/program"));
        ASSERT_TRUE(run.waitFinished());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openDescriptorCount(), before);
    // No child is left, not even as a zombie.
    EXPECT_TRUE(QTest::qWaitFor([] { return GetDescendantProcesses(::getpid()).isEmpty(); }, 10000));
}

} // namespace
