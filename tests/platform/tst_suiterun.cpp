// The suite run of "./dev test" (tests/support/run-suite.sh) on small made-up suites: a crash
// report written during the run fails it whatever became of the test, and nothing is retried.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "support/TestProcess.h"

namespace {

// One test of a made-up suite: a shell command run by ctest.
struct SuiteCase
{
    const char* name;
    const char* command;   // "$D" is the suite's folder, "$C" the crash report folder
    bool runPasses;
    const char* printed;   // what the run's output must hold
};

// A test that crashes on its first run only stands for a crash that does not come again.
const SuiteCase cases[] = {
    {"all pass", "exit 0", true, "100% tests passed"},
    {"plain failure", "exit 1", false, "tests failed"},
    {"crash that does not come again",
     "if [ -f $D/ran ]; then exit 0; fi; touch $D/ran; echo '*** signal 11 in T.crashing' > $C/crash-1-1.txt; kill -SEGV $$",
     false, "*** signal 11 in T.crashing"},
    {"report of a started program, test passed", "echo '*** signal 6 in T.child' > $C/crash-2-1.txt; exit 0", false,
     "*** signal 6 in T.child"},
};

QString ctestQuoted(QString text)
{
    return QLatin1Char('"') + text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\"")) +
           QLatin1Char('"');
}

TEST(SuiteRun, ACrashReportFailsTheRunAndNothingIsRetried)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ctest")).isEmpty())
        GTEST_SKIP() << "no ctest";
    const QString script = QStringLiteral(QUENDRAIL_SOURCE_DIR "/tests/support/run-suite.sh");
    for (const SuiteCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir suite;
        ASSERT_TRUE(suite.isValid());
        const QString crashDir = suite.filePath(QStringLiteral("reports"));
        QString command = QString::fromLatin1(c.command);
        command.replace(QStringLiteral("$D"), suite.path()).replace(QStringLiteral("$C"), crashDir);
        QFile file(suite.filePath(QStringLiteral("CTestTestfile.cmake")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("add_test(made_up /bin/sh -c %1)\n").arg(ctestQuoted(command)).toUtf8());
        file.close();

        TestProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUENDRAIL_CRASH_DIR"), crashDir);
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(suite.path());
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(script, {});
        ASSERT_TRUE(run.waitForFinished(60000));
        const QString output = QString::fromUtf8(run.readAll());
        ASSERT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode() == 0, c.runPasses) << output.toStdString();
        EXPECT_TRUE(output.contains(QString::fromLatin1(c.printed))) << output.toStdString();
        EXPECT_EQ(output.count(QStringLiteral("Test #1: made_up")), 1) << "run more than once:\n" << output.toStdString();
    }
}

} // namespace
