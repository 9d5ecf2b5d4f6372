/*
 * Runs real programs to check output capture, stopping of process trees, detached launches and
 * port probing. Scripts report "ready" once their processes exist, and only then are they
 * inspected or stopped. Long sleeps stand for programs that never end on their own, so each test
 * that starts one also has to stop it. The machine needs a POSIX shell, Ant and a JDK on the
 * search path.
 */
#include "foundation/ProcessUtils.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QTcpServer>
#include <QThread>

#include <unistd.h>
#include "support/TestProcess.h"

namespace {

// Starts a shell script in its own group and waits until it printed "ready".
bool startScript(TestProcess& process, const QString& script)
{
    // The group has to be requested before start, because it is set up as the child process is
    // created.
    setOwnProcessGroup(process);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    if (!process.waitForStarted(30000))
        return false;
    // Output is gathered across reads, since "ready" may arrive in pieces. The deadline covers all
    // reads together, not each one.
    QByteArray seen;
    QDeadlineTimer deadline(30000);
    while (!seen.contains("ready") && !deadline.hasExpired()) {
        process.waitForReadyRead(int(deadline.remainingTime()));
        seen += process.readAllStandardOutput();
    }
    return seen.contains("ready");
}

bool anyRunning(const QList<qint64>& pids)
{
    for (const qint64 pid : pids) {
        if (IsProcessRunning(pid))
            return true;
    }
    return false;
}

} // namespace

TEST(CapturedProcessTest, CapturesTheVersionOfAntAndJavac)
{
    const QString ant = RunAndCaptureOutput(QStringLiteral("ant -version"));
    EXPECT_TRUE(ant.contains(QStringLiteral("Apache Ant"))) << ant.toStdString();
    EXPECT_TRUE(ant.contains(QStringLiteral("version"))) << ant.toStdString();

    // javac writes its version to standard error: both streams are captured.
    const QString javac = RunAndCaptureOutput(QStringLiteral("javac -version"));
    // The expected major version is fixed at 17, so another JDK on the search path fails here.
    EXPECT_TRUE(javac.trimmed().startsWith(QStringLiteral("javac 17"))) << javac.toStdString();
}

TEST(CapturedProcessTest, MissingProgramGivesEmptyText)
{
    EXPECT_EQ(RunAndCaptureOutput(QStringLiteral("/nonexistent/program -v")), QString());
    EXPECT_EQ(RunAndCaptureOutput(QString()), QString());
}

TEST(CapturedProcessTest, CharacterSplitBetweenWritesIsDecodedWhole)
{
    // The pauses force the bytes of one character into separate reads: octal 303 and 274 form ü,
    // and 342 202 followed by 254 forms €. Decoding each read alone would give replacement
    // characters.
    const QString out = RunAndCaptureOutput(
        QStringLiteral("/bin/sh -c \"printf '\\303'; sleep 0.3; printf '\\274 \\342\\202'; sleep 0.3; printf '\\254'\""));
    EXPECT_EQ(out, QStringLiteral("ü €"));
}

TEST(CapturedProcessTest, ProgramThatDoesNotEndIsStoppedAfterTheTimeout)
{
    QElapsedTimer timer;
    timer.start();
    // exec replaces the shell with sleep, so there is a single process to stop. What was printed
    // before the 3000 ms timeout is still returned.
    const QString out = RunAndCaptureOutput(QStringLiteral("/bin/sh -c \"echo begun; exec sleep 300\""), 3000);
    EXPECT_EQ(out, QStringLiteral("begun\n"));
    // The bound is loose for slow machines, yet far below the 300 seconds the program would take
    // by itself.
    EXPECT_LT(timer.elapsed(), 60000);
}

TEST(ProcessDecoderTest, EachStreamKeepsItsOwnState)
{
    ProcessOutputDecoder decoder;
    // An incomplete character yields no text and is kept. The two streams are interleaved here, so
    // one shared state would mix C3 with E2 82 and spoil both characters.
    EXPECT_EQ(decoder.decodeStandardOutput("\xC3"), QString());
    EXPECT_EQ(decoder.decodeStandardError("\xE2\x82"), QString());
    EXPECT_EQ(decoder.decodeStandardOutput("\xBC"), QStringLiteral("ü"));
    EXPECT_EQ(decoder.decodeStandardError("\xAC"), QStringLiteral("€"));
}

TEST(ProcessTreeTest, OwnProcessGroup)
{
    TestProcess process;
    ASSERT_TRUE(startScript(process, QStringLiteral("echo ready; exec sleep 300")));
    // A group leader's group id equals its own process id. The next check makes sure it is not the
    // group of the test program, which would otherwise be hit by a signal to that group.
    EXPECT_EQ(::getpgid(pid_t(process.processId())), pid_t(process.processId()));
    EXPECT_NE(::getpgid(pid_t(process.processId())), ::getpgrp());
    EXPECT_TRUE(StopProcessTree(process.processId()));
    EXPECT_TRUE(process.waitForFinished(30000));
}

namespace {

struct TreeCase
{
    const char* name;
    const char* script;   // prints "ready" once all its processes exist
    // Counts the processes below the shell, not the shell itself. Nested has 3: a sleep, the inner
    // shell and that shell's sleep.
    qsizetype descendants;
    int graceMs;
};

class ProcessTreeStopTest : public ::testing::TestWithParam<TreeCase>
{
};

} // namespace

TEST_P(ProcessTreeStopTest, StopsTheWholeTreeDeepestFirst)
{
    TestProcess process;
    ASSERT_TRUE(startScript(process, QString::fromLatin1(GetParam().script)));
    const QList<qint64> tree = GetDescendantProcesses(process.processId());
    ASSERT_EQ(tree.size(), GetParam().descendants);
    // Every process comes before its parent.
    for (qsizetype i = 0; i < tree.size(); ++i) {
        // Only later entries need checking: if none of them descends from an earlier one, no
        // parent precedes its child.
        for (qsizetype j = i + 1; j < tree.size(); ++j)
            EXPECT_FALSE(GetDescendantProcesses(tree[i]).contains(tree[j]));
    }
    EXPECT_TRUE(StopProcessTree(process.processId(), GetParam().graceMs));
    EXPECT_FALSE(anyRunning(tree));
    EXPECT_FALSE(IsProcessRunning(process.processId()));
    EXPECT_TRUE(process.waitForFinished(30000));
}

// The second script ignores SIGTERM, and its sleeps inherit that, so the whole grace is waited
// out; 300 ms keeps this short.
INSTANTIATE_TEST_SUITE_P(
    Trees, ProcessTreeStopTest,
    ::testing::Values(TreeCase{"Nested", "sleep 300 & /bin/sh -c 'sleep 300 & echo ready; wait' & wait", 3, 2000},
                      // Processes that ignore SIGTERM are killed once the grace is over.
                      TreeCase{"IgnoringTerm", "trap '' TERM; sleep 300 & sleep 300 & echo ready; wait", 2, 300}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessTreeTest, RefusesToSignalItselfOrInit)
{
    EXPECT_FALSE(StopProcessTree(::getpid()));
    EXPECT_FALSE(StopProcessTree(1));
    // To kill(), process id 0 means the caller's whole group, so passing it on would signal the
    // test run itself.
    EXPECT_FALSE(StopProcessTree(0));
    EXPECT_TRUE(IsProcessRunning(::getpid()));
}

TEST(LaunchProcessTest, LaunchedProgramRunsOnItsOwnUntilStopped)
{
    qint64 pid = 0;
    ASSERT_TRUE(LaunchProcess(QStringLiteral("sleep 300"), &pid, QStringLiteral("/tmp")));
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(IsProcessRunning(pid));
    // The launched program has a group of its own, so stopping it by group cannot reach the test
    // program.
    EXPECT_NE(::getpgid(pid_t(pid)), ::getpgrp());
    EXPECT_TRUE(StopProcessTree(pid));
    EXPECT_FALSE(IsProcessRunning(pid));

    EXPECT_FALSE(LaunchProcess(QStringLiteral("/nonexistent/program"), &pid));
    EXPECT_FALSE(LaunchProcess(QString(), &pid));
}

TEST(PortProbeTest, FreePortIsFreeBeforeAndAfterTheProbe)
{
    QTcpServer finder;
    // Port 0 lets the system choose a free port, which is then closed and probed.
    ASSERT_TRUE(finder.listen(QHostAddress::LocalHost, 0));
    const quint16 port = finder.serverPort();
    finder.close();

    EXPECT_FALSE(IsPortInUse(port, QString()));
    EXPECT_FALSE(IsPortInUse(port, QStringLiteral("127.0.0.1")));
    // Listening on the port after both probes shows that they released it.
    QTcpServer server;
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost, port)) << "the probe left the port taken";
}

TEST(PortProbeTest, ListeningPortIsInUse)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::Any, 0));
    EXPECT_TRUE(IsPortInUse(server.serverPort(), QString()));
    EXPECT_TRUE(IsPortInUse(server.serverPort(), QStringLiteral("127.0.0.1")));

    QTcpServer loopback;
    ASSERT_TRUE(loopback.listen(QHostAddress::LocalHost, 0));
    EXPECT_TRUE(IsPortInUse(loopback.serverPort(), QString()));
    EXPECT_TRUE(IsPortInUse(loopback.serverPort(), QStringLiteral("127.0.0.1")));

    // What cannot be listened on is reported as in use: 70000 is above the highest port, 65535,
    // and the address below cannot be parsed.
    EXPECT_TRUE(IsPortInUse(70000, QString()));
    EXPECT_TRUE(IsPortInUse(8080, QStringLiteral("not-an-address")));
}
