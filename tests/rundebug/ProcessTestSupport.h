#pragma once

// Shared by the runner's tests: records what a ProcessRunner delivers and compiles the
// small Java programs of data/process once per test program.
#include "rundebug/process/ProcessRunner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include "support/TestProcess.h"

struct RunRecorder
{
    explicit RunRecorder(ProcessRunner& runner)
    {
        QObject::connect(&runner, &ProcessRunner::output, &runner, [this](const QString& text, int kind) {
            (kind == ProcessRunner::StandardErrorKind ? err : out) += text;
            ++chunks;
        });
        QObject::connect(&runner, &ProcessRunner::finished, &runner, [this](bool stderrSeen) {
            ++finishedCount;
            finishedStderr = stderrSeen;
        });
    }
    // Serves the event loop until the run has finished; false after the time-out.
    bool waitFinished(int timeoutMs = 60000) { return QTest::qWaitFor([this] { return finishedCount > 0; }, timeoutMs); }
    bool waitOutput(const QString& text, int timeoutMs = 60000)
    {
        return QTest::qWaitFor([this, &text] { return out.contains(text); }, timeoutMs);
    }

    QString out;
    QString err;
    int chunks = 0;
    int finishedCount = 0;
    bool finishedStderr = false;
};

// A command line that runs the script in the shell: the whole script is one argument in
// double quotes, a literal double quote inside it written as three.
inline QString shellCommand(QString script)
{
    script.replace(QLatin1Char('"'), QStringLiteral("\"\"\""));
    return QStringLiteral("/bin/sh -c \"%1\"").arg(script);
}

// The classes folder of the compiled data/process programs.
inline const QString& processFixtureClasses()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        TestProcess javac;
        javac.start(QStringLiteral("javac"), {QStringLiteral("-d"), dir.path(),
                                               QStringLiteral(QUENDRAIL_SOURCE_DIR "/tests/rundebug/data/process/Echo.java")});
        if (!javac.waitForFinished(120000) || javac.exitCode() != 0) {
            ADD_FAILURE() << "javac failed: " << javac.readAllStandardError().toStdString();
            return QString();
        }
        return dir.path();
    }();
    return path;
}

// Entries of /proc/self/fd: what a finished run must give back.
inline int openDescriptorCount()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}
