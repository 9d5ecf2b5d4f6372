#pragma once

#include "ProjectTestSupport.h"

#include "foundation/ProcessUtils.h"
#include "project/AdmAppProject.h"
#include "project/AdmAptProject.h"
#include "project/AdmCompiler.h"
#include "project/AdmProcessLauncher.h"
#include "project/AdmWorkspace.h"
#include "RecordingLauncher.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

inline const QString kJdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

// Recording roles with a launcher that runs the real programs; the end of every run goes
// to the workspace's build queue as the main frame passes it on.
class BuildHost : public RecordingRoles {
public:
    BuildHost()
    {
        m_roles.launcher = &launcher;
        auto jdk = std::make_unique<AdmCompiler>();
        jdk->setName(QStringLiteral("JDK17"));
        jdk->setHomePath(kJdkHome);
        jdkProfiles().setDefaultProfile(jdkProfiles().append(std::move(jdk)));
        launcher.setFinishedHandler([this](AdmProcessLauncher::Kind kind, bool errorOutput) {
            finished.append(QStringLiteral("%1:%2").arg(int(kind)).arg(errorOutput ? 1 : 0));
            if (workspace)
                workspace->onProcessEnded(kind, errorOutput);
        });
    }
    AdmCompiler* jdk() { return jdkProfiles().defaultProfile(); }

    void saveAllModified() override { ++saves; }
    void setCompilingProject(AdmProject* project) override { compiled.append(project->getName()); }
    QStringList findMainClasses(AdmProject&) override { return mainClasses; }
    bool startDebugger(AdmProject& project, const QString& host, int port) override
    {
        debuggerStarts.append(QStringLiteral("%1|%2:%3").arg(project.getName(), host).arg(port));
        return false;
    }
    void switchLayout(int mode) override { layouts.append(mode); }

    RecordingLauncher launcher;
    AdmWorkspace* workspace = nullptr;
    QStringList finished;
    QStringList compiled;
    QStringList mainClasses;
    QStringList debuggerStarts;
    QList<int> layouts;
    int saves = 0;
};

// Runs the event loop until the condition holds or the time is up; true when it holds.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 120000)
{
    QDeadlineTimer deadline(timeoutMs);
    QTimer wake;
    wake.start(50);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

inline void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(text);
}

// An application project in folder with a source folder per entry of sourceFolders
// (relative names), the output root "output" and the host's JDK; the folders are read.
template <class Kind = AdmAppProject>
std::unique_ptr<Kind> makeProject(const QString& folder, const QString& name, const QStringList& sourceFolders,
                                  AdmCompiler* jdk, const ProjectRoles& roles)
{
    auto project = std::make_unique<Kind>(roles);
    project->setPath(folder + QLatin1Char('/') + name + QStringLiteral(".cpj"));
    project->createDefaultRunProfile();
    project->setOutputRoot(folder + QStringLiteral("/output"));
    for (const QString& src : sourceFolders) {
        QDir().mkpath(folder + QLatin1Char('/') + src);
        project->addSourceFolder(folder + QLatin1Char('/') + src);
    }
    project->setCompiler(jdk);
    return project;
}

// Reads the source folders' files into the project tree, as the project's load does.
inline void scanSources(AdmProject& project)
{
    for (const auto& src : project.sourceFolders())
        src->scanDirectory();
}
