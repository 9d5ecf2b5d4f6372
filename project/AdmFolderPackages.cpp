// The code-model packages of folder nodes and class folders (what the package view lists).

#include "project/AdmCompiler.h"
#include "project/AdmFile.h"
#include "project/AdmFolder.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/AdmProject.h"

#include "codemodel/SymbolsLockState.h"
#include "foundation/PathUtils.h"

#include <QDir>

namespace {
PackageManager* codeModelOf(const AdmProject* project)
{
    auto* binding = project ? dynamic_cast<AdmPackageManagerBinding*>(project->packageManager()) : nullptr;
    return binding ? &binding->codeModel() : nullptr;
}

PackageInfoRef findOrCreate(PackageManager& manager, const QString& dottedName)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    return PackageInfoRef(manager.findOrCreatePackage(String(dottedName)));
}
} // namespace

PackageInfoRef AdmFolder::getPackage() const
{
    // Only a folder of a source tree is a package: the web pages' folders, the output's and
    // a group's are none.
    if (!getSourceFolder())
        return PackageInfoRef();
    PackageManager* manager = codeModelOf(getProject());
    return manager ? findOrCreate(*manager, getRelativePath()) : PackageInfoRef();
}

void AdmFolder::parseAll()
{
    for (const auto& child : m_children)
        if (auto* file = dynamic_cast<AdmFile*>(child.get()); file && file->getJavaSource())
            file->parse(true, true, false);
}

PackageInfoRef AdmCompiler::findPackageOfClassFolder(AdmProject& project, const QString& entryPath, const QString& folder)
{
    PackageManager* manager = codeModelOf(&project);
    const QString root = QDir::cleanPath(entryPath);
    const QString path = QDir::cleanPath(folder);
    if (!manager || !path.startsWith(root + QLatin1Char('/')))
        return PackageInfoRef();
    QString name = path.mid(root.size() + 1);
    name.replace(QLatin1Char('/'), QLatin1Char('.'));
    return findOrCreate(*manager, name);
}
