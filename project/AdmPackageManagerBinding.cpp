#include "project/AdmPackageManagerBinding.h"

#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/SymbolsLockState.h"
#include "project/AdmJspProject.h"
#include "project/AdmProject.h"

AdmPackageManagerBinding::AdmPackageManagerBinding(AdmProject& project) : m_project(project)
{
    getGlobalSymbolsDatabase(); // a manager registers itself with the database
    m_manager = std::make_unique<PackageManager>(this);
}

AdmPackageManagerBinding::~AdmPackageManagerBinding() = default;

void AdmPackageManagerBinding::setClassPath(PathKind kind, const QStringList& paths)
{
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
    if (lock.isLocked())
        m_manager->clear();
}

void AdmPackageManagerBinding::resetLoadedClasses()
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    if (!lock.isLocked())
        return;
    for (auto& entry : *m_manager->getPackageIndex())
        if (PackageInfo* package = dynamic_cast<PackageInfo*>(entry.second.get()))
            if (package->owner == m_manager.get())
                package->resetLoadedClasses();
}

void AdmPackageManagerBinding::webFileChanged(const QString& path)
{
    m_manager->onWebFileChanged(path);
}

void AdmPackageManagerBinding::webFileRemoved(const QString& path)
{
    m_manager->onWebFileRemoved(path);
}

void AdmPackageManagerBinding::requestBackgroundParse()
{
    if (onParseRequest)
        onParseRequest();
}

bool AdmPackageManagerBinding::isWebProject() const
{
    return m_project.getProjectType() == 2;
}

QString AdmPackageManagerBinding::getWebRoot() const
{
    const auto* web = dynamic_cast<const AdmJspProject*>(&m_project);
    return web ? web->getWebRoot() : QString();
}

QString AdmPackageManagerBinding::getLibDir() const
{
    return m_project.getLibDir();
}

std::unique_ptr<ProjectPackageManager> createCodeModelPackageManager(AdmProject& project,
                                                                   ParseNotificationSink* parseNotices)
{
    auto binding = std::make_unique<AdmPackageManagerBinding>(project);
    binding->setParseNotificationSink(parseNotices);
    return binding;
}
