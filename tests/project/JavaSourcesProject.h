#pragma once

// A project over real Java sources: the JDK's own java.util sources (from its lib/src.zip),
// extracted once per test program and copied into each test's temporary folder.

#include "codemodel/JarReader.h"
#include "foundation/RestartableWorker.h"
#include "project/AdmFile.h"
#include "project/AdmFolder.h"
#include "project/AdmJavaSource.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "platform/WaitWithMessagePump.h"

#include "ProjectTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace javasources {

inline QString srcZip()
{
    return QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64/lib/src.zip");
}

// The folder holding "java/util/..." after the one extraction; empty when it failed.
// Read in process (no unzip child): a forked child confuses the thread sanitizer.
inline QString extractedRoot()
{
    static QTemporaryDir cache;
    static const QString root = [] {
        const QString base = cache.path() + QStringLiteral("/java.base");
        JarReader jar{String(srcZip())};
        if (!jar.open())
            return QString();
        std::vector<std::string> names;
        for (jar.goToFirstFile(); !(jar.getFlags() & 2); jar.goToNextFile()) {
            const std::string name = jar.getCurrentNameBytes();
            if (name.rfind("java.base/java/util/", 0) == 0 && name.size() > 5
                && name.compare(name.size() - 5, 5, ".java") == 0)
                names.push_back(name);
        }
        jar.close();
        if (!jar.open())
            return QString();
        for (const std::string& name : names) {
            std::vector<uint8_t> bytes;
            if (!jar.locateFile(String::fromStdString(name)) || !jar.readCurrentEntry(bytes))
                return QString();
            const QString target = cache.path() + QLatin1Char('/') + QString::fromStdString(name);
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile out(target);
            if (!out.open(QIODevice::WriteOnly))
                return QString();
            out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        }
        return names.empty() ? QString() : base;
    }();
    return root;
}

// Copies the sources below java/util/<subfolder> (the whole package tree for an empty one)
// into destination; the number of files copied.
inline int copySources(const QString& destination, const QString& subfolder = QString())
{
    const QString root = extractedRoot();
    if (root.isEmpty())
        return 0;
    const QString from = root + QStringLiteral("/java/util") + (subfolder.isEmpty() ? QString() : QLatin1Char('/') + subfolder);
    int count = 0;
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = destination + QLatin1Char('/') + QDir(root).relativeFilePath(path);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (QFile::copy(path, target))
            ++count;
    }
    return count;
}

// An application project whose one source folder is root, read from disk. The roles must
// make package managers (see ModelHost).
inline std::unique_ptr<AdmProject> openSourceProject(const QString& root, const ProjectRoles& roles)
{
    std::unique_ptr<AdmProject> project = createProjectOfType(0, roles);
    project->setPath(QFileInfo(root).absolutePath() + QStringLiteral("/sources.cpj"));
    project->setName(QStringLiteral("sources"));
    project->addSourceFolder(root);
    project->updateSourcePaths();
    project->sourceFolders().front()->scanDirectory();
    return project;
}

// A temporary copy of the sources and the project over it (released quietly).
struct SourceProjectCopy {
    QTemporaryDir tmp;
    QString root;
    int copied = 0;
    std::unique_ptr<AdmProject> project;
    // The roles the project gets; they must make package managers.
    ProjectRoles projectRoles;

    // Copies java/util/<subfolder> (all of java/util for an empty one) and opens the project
    // with projectRoles. The number of files copied.
    int openCopy(const QString& subfolder = QString())
    {
        root = tmp.path() + QStringLiteral("/src");
        copied = copySources(root, subfolder);
        if (copied > 0) {
            project = openSourceProject(root, projectRoles);
            project->quietRelease = true;
        }
        return copied;
    }
};

inline void forEachFile(const AdmFolder& folder, const std::function<void(AdmFile&)>& visit)
{
    for (const auto& child : folder.children()) {
        if (auto* sub = dynamic_cast<AdmFolder*>(child.get()))
            forEachFile(*sub, visit);
        else if (auto* file = dynamic_cast<AdmFile*>(child.get()))
            visit(*file);
    }
}

inline std::vector<AdmFile*> javaFiles(const AdmProject& project)
{
    std::vector<AdmFile*> files;
    for (const auto& src : project.sourceFolders())
        forEachFile(*src, [&](AdmFile& f) {
            if (f.getJavaSource())
                files.push_back(&f);
        });
    return files;
}

// Whether the file's model came from a parse: a syntax tree and a recorded parse time.
inline bool hasModel(AdmFile& file)
{
    AdmJavaSource* java = file.getJavaSource();
    return java && java->lastParseTime() != 0 && !java->info().astRoots.empty();
}

// Waits until the worker's thread has finished its current run (it may already be idle).
inline bool waitIdle(RestartableWorker* worker, qint64 timeoutMs = 600000)
{
    return worker && worker->waitDone(timeoutMs);
}

// Parses the whole project in its background worker and waits for the end of the job.
inline void parseCompletely(AdmProject& project, bool errorCheck = false)
{
    ASSERT_TRUE(parseChildFilesInSeparateThread(&project, errorCheck));
    ASSERT_TRUE(WaitWithMessagePump(project.parseDoneEvent(), 600000));
    ASSERT_TRUE(waitIdle(project.parseWorker()));
}

// Recording roles whose projects get real package managers.
class ModelHost : public RecordingRoles {
public:
    std::unique_ptr<ProjectPackageManager> createPackageManager(AdmProject& project) override
    {
        return createCodeModelPackageManager(project);
    }
};

} // namespace javasources
