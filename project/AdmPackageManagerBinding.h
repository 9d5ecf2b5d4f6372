#pragma once

#include "codemodel/PackageManager.h"
#include "project/ProjectRoles.h"

#include <functional>
#include <memory>

class AdmProject;
class ParseNotificationSink;

// A project's package manager: hands the project's class path, source folders and classes
// folder to the code model, and answers the code model's questions about the project (web
// root, library folder, re-parse requests).
class AdmPackageManagerBinding : public ProjectPackageManager, public PackageManagerOwner
{
public:
    explicit AdmPackageManagerBinding(AdmProject& project);
    ~AdmPackageManagerBinding() override;

    // ---- what the project model asks
    void setClassPath(PathKind kind, const QStringList& paths) override;
    void setClassesFolder(const QString& folder) override;
    void refreshClassPath() override;
    void scanWebInf(const QString& folder) override;
    void readWebDescriptor() override;
    void registerSourcePackage(const QString& name, const QString& sourceRoot) override;
    void clear() override;
    void resetLoadedClasses() override;

    // The project's file watcher: a web project's files that were added, changed or removed.
    void webFileChanged(const QString& path);
    void webFileRemoved(const QString& path);

    // ---- what the code model asks
    void requestBackgroundParse() override;
    bool isWebProject() const override;
    QString getWebRoot() const override;
    QString getLibDir() const override;

    PackageManager& codeModel() { return *m_manager; }
    // Where the parses of the project's source files announce themselves; null: nowhere.
    // The classes of this manager's packages that declare a public static void "main", in
    // the code model's order: package name, "." and class name (the bare class name in
    // the default package).
    QStringList mainClasses() const;
    // Of those, the ones declared in the source file of that path.
    QStringList mainClassesOfFile(const QString& path) const;
    ParseNotificationSink* parseNotificationSink() const { return m_parseNotices; }
    void setParseNotificationSink(ParseNotificationSink* sink) { m_parseNotices = sink; }
    // Runs the background parse of the project's sources (set by whoever owns the parse workers).
    std::function<void()> onParseRequest;

private:
    struct MainClass {
        QString name;
        QString sourcePath;
    };
    std::vector<MainClass> mainClassEntries() const;

    AdmProject& m_project;
    std::unique_ptr<PackageManager> m_manager;
    ParseNotificationSink* m_parseNotices = nullptr;
};

// For CodeModelFactory::createPackageManager implementations.
std::unique_ptr<ProjectPackageManager> createCodeModelPackageManager(AdmProject& project,
                                                                   ParseNotificationSink* parseNotices = nullptr);
