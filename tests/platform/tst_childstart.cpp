#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <mutex>
#include <thread>
#include <vector>
#include "support/TestProcess.h"

// Child processes as every part of the program starts them (the thread-checker build starts
// them through its own fork): the exit, a failed start and a crash come back to the parent,
// and locks taken after a start keep working for the checker.

namespace {

struct ChildCase
{
    const char* name;
    QString program;
    QStringList arguments;
    QString workingFolder; // empty: the current one
    QProcess::ProcessError error;
    QProcess::ExitStatus status;
    int exitCode;
};

} // namespace

TEST(ChildStart, ExitFailedStartAndCrashReachTheParent)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString notRunnable = scratch.filePath(QStringLiteral("plain.txt"));
    {
        QFile file(notRunnable);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a program\n");
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QString sh = QStringLiteral("/bin/sh");
    const std::vector<ChildCase> cases = {
        {"exit code", sh, {QStringLiteral("-c"), QStringLiteral("exit 3")}, {}, QProcess::UnknownError, QProcess::NormalExit, 3},
        {"killed", sh, {QStringLiteral("-c"), QStringLiteral("kill -9 $$")}, {}, QProcess::Crashed, QProcess::CrashExit, -1},
        {"no exec format", notRunnable, {}, {}, QProcess::FailedToStart, QProcess::NormalExit, -1},
        {"missing folder", sh, {QStringLiteral("-c"), QStringLiteral("exit 0")}, scratch.filePath(QStringLiteral("gone")),
         QProcess::FailedToStart, QProcess::NormalExit, -1},
    };
    for (const ChildCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestProcess process;
        process.setProgram(c.program);
        process.setArguments(c.arguments);
        if (!c.workingFolder.isEmpty())
            process.setWorkingDirectory(c.workingFolder);
        process.start();
        if (c.error == QProcess::FailedToStart) {
            EXPECT_FALSE(process.waitForStarted(20000));
            EXPECT_EQ(process.error(), QProcess::FailedToStart);
            continue;
        }
        ASSERT_TRUE(process.waitForStarted(20000));
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitStatus(), c.status);
        EXPECT_EQ(process.error(), c.error);
        if (c.exitCode >= 0) {
            EXPECT_EQ(process.exitCode(), c.exitCode);
        }
    }
}

TEST(ChildStart, OutputAndInputPassThroughThePipes)
{
    TestProcess process;
    process.start(QStringLiteral("/bin/cat"), {});
    ASSERT_TRUE(process.waitForStarted(20000));
    process.write("line one\nline two\n");
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray("line one\nline two\n"));
}

// Data handed over under a mutex, by a thread that started a child just before: the thread
// checker must see the hand-over, not a race.
TEST(ChildStart, LocksAfterAStartStillOrderTheThreads)
{
    std::mutex lock;
    std::vector<int> shared;
    for (int round = 0; round < 20; ++round) {
        TestProcess process;
        process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")});
        ASSERT_TRUE(process.waitForFinished(20000));
        {
            std::lock_guard<std::mutex> hold(lock);
            shared.push_back(round);
        }
        std::thread reader([&] {
            std::lock_guard<std::mutex> hold(lock);
            shared.push_back(int(shared.size()));
        });
        {
            std::lock_guard<std::mutex> hold(lock);
            shared.push_back(-round);
        }
        reader.join();
    }
    EXPECT_EQ(shared.size(), 60u);
}
