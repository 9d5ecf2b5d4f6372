// The run subsystem's launcher as the project model's launcher role: Ant started by a
// project and stopped with every process it started.

#include "foundation/ProcessUtils.h"
#include "project/AdmAppProject.h"
#include "project/CGlobalSetting.h"
#include "rundebug/process/ProjectProcessLauncher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// A file that cannot be opened reads as empty, so a process that has gone by the time its /proc
// entry is read just fails the name comparison below.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ProjectLauncherTest, StoppingAntEndsEveryProcessItStarted)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ant")).isEmpty())
        GTEST_SKIP() << "no Ant here";
    QTemporaryDir tmp;
    // The settings object is shared by the whole test program, so this test works on one with a
    // file in its own temporary folder and drops it again at the end.
    CGlobalSetting::removeInstance();
    CGlobalSetting::setSettingsFilePath(tmp.path() + QStringLiteral("/settings.xml"));
    CGlobalSetting::getInstance()->useDefaultAnt = true;

    ProjectProcessLauncher launcher;
    int finished = 0;
    launcher.setFinishedHandler([&](AdmProcessLauncher::Kind, bool) { ++finished; });
    ProjectRoles roles;
    roles.launcher = &launcher;
    {
        // The inner scope ends the project while the launcher it points to and the settings still
        // exist.
        AdmAppProject project(roles);
        project.setPath(tmp.path() + QStringLiteral("/P/P.cpj"));
        project.setOutputRoot(tmp.path() + QStringLiteral("/P/output"));
        QDir().mkpath(tmp.path() + QStringLiteral("/P/output"));
        QFile build(tmp.path() + QStringLiteral("/P/output/build.xml"));
        ASSERT_TRUE(build.open(QIODevice::WriteOnly));
        // The echo comes before the exec, so its text alone does not show that the sleeper runs;
        // the wait below also looks for a process named "sleep".
        build.write("<project name=\"P\" default=\"long\"><target name=\"long\"><echo>waiting</echo>"
                    "<exec executable=\"sleep\"><arg value=\"300\"/></exec></target></project>");
        build.close();

        ASSERT_TRUE(project.runAnt(QStringLiteral("long")));
        ProcessRunner& runner = launcher.runner(AdmProcessLauncher::Ant);
        QList<qint64> tree;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            tree = GetDescendantProcesses(runner.processId());
            return launcher.text(AdmProcessLauncher::Ant).contains(QStringLiteral("waiting")) && tree.size() >= 1
                   && std::any_of(tree.begin(), tree.end(), [](qint64 pid) {
                          return readAll(QStringLiteral("/proc/%1/comm").arg(pid)).startsWith("sleep");
                      });
        }, 120000));
        // The root is not among its own descendants; it is added before the stop, while the runner
        // still reports its id.
        tree.append(runner.processId());
        EXPECT_TRUE(launcher.stop(AdmProcessLauncher::Ant));
        // With no limit given, qWaitFor runs the event loop for up to 5 seconds until the handler
        // has counted the end.
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished > 0; }));
        for (qint64 pid : tree)
            EXPECT_FALSE(IsProcessRunning(pid)) << pid;
        project.quietRelease = true;
    }
    CGlobalSetting::removeInstance();
    CGlobalSetting::setSettingsFilePath(QString());
}

} // namespace
