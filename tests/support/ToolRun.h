#pragma once

// Runs one of the program's command-line tools in a scratch home (its per-user folder under
// home/config), offscreen, and gives back how it ended and what it printed.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include "support/TestProcess.h"

struct ToolRun {
    bool crashed = true;
    int exitCode = -1;
    QString out;
    QString err;
};

// The environment a tool runs in: offscreen, its per-user folders under the scratch home.
inline QProcessEnvironment toolEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    return env;
}

inline ToolRun runTool(const QString& tool, const QStringList& args, const QString& home)
{
    TestProcess p;
    p.setProcessEnvironment(toolEnvironment(home));
    p.start(QStringLiteral(QUENDRAIL_BIN_DIR "/") + tool, args);
    ToolRun run;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(30000);
    }
    run.crashed = p.exitStatus() != QProcess::NormalExit;
    run.exitCode = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}
