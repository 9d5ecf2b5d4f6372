// libFuzzer target: any bytes as the settings file, a project file and a workspace file. Each
// load either reads the file or refuses it (nested too deep, too large, not XML, wrong root);
// nothing may crash, hang or read out of bounds. The quiet host answers every question.
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "project/AdmXml.h"
#include "project/CGlobalSetting.h"
#include "project/ProjectFileFrame.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

const QString& folder()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

QString writeInput(const QString& name, const std::uint8_t* data, std::size_t size)
{
    const QString path = folder() + QLatin1Char('/') + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), qsizetype(size));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool once = [] {
        qInstallMessageHandler(quiet);
        CGlobalSetting::setSettingsFilePath(folder() + QStringLiteral("/settings.xml"));
        return true;
    }();
    (void)once;

    writeInput(QStringLiteral("settings.xml"), data, size);
    CGlobalSetting::removeInstance();
    CGlobalSetting::getInstance()->loadSettings();
    CGlobalSetting::removeInstance();

    const QString projectPath = writeInput(QStringLiteral("Fuzz.cpj"), data, size);
    TiXmlDocument doc;
    loadProjectFamilyFile(projectPath, doc);
    std::unique_ptr<AdmProject> project = openProjectFile(projectPath);
    project.reset();

    const QString workspacePath = writeInput(QStringLiteral("Fuzz.cws"), data, size);
    writeInput(QStringLiteral("Fuzz.cwi"), data, size);
    AdmWorkspace workspace;
    workspace.setWorkspacePath(workspacePath);
    if (workspace.loadWorkspaceFile())
        workspace.loadWorkspaceState();
    // Unreadable inputs are kept aside as backups; one run's copies go with it.
    for (const QFileInfo& kept : QDir(folder()).entryInfoList({QStringLiteral("*.bak*")}, QDir::Files))
        QFile::remove(kept.absoluteFilePath());
    return 0;
}
