/*
 * Joins a project to one code-model package manager: project-side calls are passed on to
 * m_manager, and the manager's questions about the project come back through this object as its
 * owner. Clearing, resetting and web file changes take the symbols write lock here first and do
 * nothing when it is not obtained. Parse requests leave through onParseRequest, which the factory
 * function at the end connects to the event loop.
 */
#include "project/AdmPackageManagerBinding.h"

#include "codemodel/ClassInfo.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/SymbolsLockState.h"
#include "project/AdmJspProject.h"
#include "project/AdmProject.h"
#include "project/AdmRef.h"

#include "foundation/PathUtils.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

AdmPackageManagerBinding::AdmPackageManagerBinding(AdmProject& project) : m_project(project)
{
    getGlobalSymbolsDatabase(); // a manager registers itself with the database
    m_manager = std::make_unique<PackageManager>(this);
}

AdmPackageManagerBinding::~AdmPackageManagerBinding() = default;

// Both public lists are built from this one. Nothing is cached, so each call searches the database
// again.
std::vector<AdmPackageManagerBinding::MainClass> AdmPackageManagerBinding::mainClassEntries() const
{
    std::vector<MainClass> entries;
    const RefVector<MethodInfo> mains = getGlobalSymbolsDatabase().findMainClasses();
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    for (const MethodInfoRef& main : mains) {
        PackageInfo* package = main->getPackage();
        ClassInfo* cls = main->getEnclosingClass();
        // The search covers the global database, so mains from packages of other managers turn up
        // too and are dropped by the owner test.
        if (!package || !cls || package->owner != m_manager.get())
            continue;
        // A null name means the default package. Class Outer$Inner in package app becomes
        // app.Outer$Inner, and in the default package just Outer$Inner.
        const QString packageName = package->name.isNull() ? QString() : package->name.toCString();
        // A nested class is run by its binary name (Outer$Inner), as the launcher finds it.
        const QString className = cls->getFlatName(&package->classes).toCString();
        const QString name = packageName.isEmpty() ? className : packageName + QLatin1Char('.') + className;
        const String source = cls->getSourcePath();
        // A class with two matching main overloads comes up twice but is listed once; the first
        // source path found is kept.
        if (std::none_of(entries.begin(), entries.end(), [&](const MainClass& e) { return e.name == name; }))
            entries.push_back({ name, source.isNull() ? QString() : QString(source.toCString()) });
    }
    // The member index keeps equal names in the order of their classes' addresses, which
    // changes from one session to the next: sorted, the list is the same every time.
    std::sort(entries.begin(), entries.end(), [](const MainClass& a, const MainClass& b) { return a.name < b.name; });
    return entries;
}

QStringList AdmPackageManagerBinding::mainClasses() const
{
    QStringList names;
    for (const MainClass& entry : mainClassEntries())
        names.append(entry.name);
    return names;
}

QStringList AdmPackageManagerBinding::mainClassesOfFile(const QString& path) const
{
    QStringList names;
    // A class without a source path appears in mainClasses but can never match a file here.
    for (const MainClass& entry : mainClassEntries())
        if (!entry.sourcePath.isEmpty() && pathsEqual(entry.sourcePath, path))
            names.append(entry.name);
    return names;
}

void AdmPackageManagerBinding::setClassPath(PathKind kind, const QStringList& paths)
{
    // Any kind other than LibraryPaths ends up in the source list, so a new PathKind value would
    // land there without notice.
    m_manager->setClassPath(paths, kind == LibraryPaths ? PackageManager::ClassPathList : PackageManager::SourcePathList);
}

void AdmPackageManagerBinding::setClassesFolder(const QString& folder)
{
    m_manager->setClassesFolder(folder);
}

void AdmPackageManagerBinding::refreshClassPath()
{
    m_manager->refreshClassPath(PackageManager::ClassesFolderList);
}

void AdmPackageManagerBinding::scanWebInf(const QString& folder)
{
    m_manager->scanWebInf(folder);
}

void AdmPackageManagerBinding::readWebDescriptor()
{
    m_manager->readWebXmlTaglibs();
}

void AdmPackageManagerBinding::registerSourcePackage(const QString& name, const QString& sourceRoot)
{
    m_manager->registerSourcePackage(name, sourceRoot);
}

void AdmPackageManagerBinding::clear()
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // The lock may come back unheld; the manager then stays as it was, and the caller is not told.
    if (lock.isLocked())
        m_manager->clear();
}

void AdmPackageManagerBinding::resetLoadedClasses()
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    if (!lock.isLocked())
        return;
    // Index entries that are not packages, or that belong to another owner, are passed over, so
    // other projects keep their loaded classes.
    for (auto& entry : *m_manager->getPackageIndex())
        if (PackageInfo* package = dynamic_cast<PackageInfo*>(entry.second.get()))
            if (package->owner == m_manager.get())
                package->resetLoadedClasses();
}

void AdmPackageManagerBinding::webFileChanged(const QString& path)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    if (lock.isLocked())
        m_manager->onWebFileChanged(path);
}

void AdmPackageManagerBinding::webFileRemoved(const QString& path)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    if (lock.isLocked())
        m_manager->onWebFileRemoved(path);
}

void AdmPackageManagerBinding::requestBackgroundParse()
{
    // Until a handler is set, requests are dropped, not kept for later.
    if (onParseRequest)
        onParseRequest();
}

bool AdmPackageManagerBinding::isWebProject() const
{
    return m_project.getProjectType() == 2;
}

QString AdmPackageManagerBinding::getWebRoot() const
{
    return m_project.getWebRoot();
}

QString AdmPackageManagerBinding::getLibDir() const
{
    return m_project.getLibDir();
}

std::unique_ptr<ProjectPackageManager> createCodeModelPackageManager(AdmProject& project,
                                                                   ParseNotificationSink* parseNotices)
{
    auto binding = std::make_unique<AdmPackageManagerBinding>(project);
    // The sink is held as a bare pointer: it must outlive its use by the binding or be replaced
    // through setParseNotificationSink. Null is allowed.
    binding->setParseNotificationSink(parseNotices);
    // A changed class path parses the project again, with its error check. The request comes
    // from a loader thread under the model's lock: the parse starts from the event loop, for
    // the project if it is still there.
    binding->onParseRequest = [ref = AdmRef<AdmProject>(&project)] {
        // Without an application object there is no event loop to post to, and the request lapses.
        // Otherwise the call runs in the application object's thread, and the queued type delays
        // it even when the request was made on that same thread, so the parse never starts inside
        // the requester's call.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [ref] {
                // The reference is resolved when the event runs, not when it is posted, since the
                // project may be destroyed in between.
                if (AdmProject* p = ref.get())
                    parseChildFilesInSeparateThread(p, true);
            }, Qt::QueuedConnection);
    };
    return binding;
}
