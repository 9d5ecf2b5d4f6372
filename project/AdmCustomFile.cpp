/*
 * Gives a file or folder node its path, package and disk operations. Paths and packages are worked
 * out on demand by climbing the parent chain, so a renamed folder changes the path of the nodes
 * below it without touching them. A move changes the disk first and the node afterwards, through
 * updatePackageAfterMove, which also registers a moved folder as a package.
 */
#include "project/AdmCustomFile.h"

#include "foundation/FileUtils.h"

#include "project/AdmFile.h"
#include "project/AdmFolder.h"
#include "project/AdmGroup.h"
#include "project/AdmHost.h"
#include "foundation/PathUtils.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/AdmXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

QString AdmCustomFile::getPath() const
{
    // A node named A.java below a folder whose path is /p/src gives /p/src/A.java; the path stored
    // in the node is not used here.
    if (auto* folder = dynamic_cast<const AdmCustomFile*>(m_parent))
        return folder->getPath() + QLatin1Char('/') + getFileName();
    if (m_parent)
        return AdmBase::getPath(); // a group file or a project's web folder keeps its full path
    return getFileName();
}

AdmSource* AdmCustomFile::getSourceFolder() const
{
    if (auto* parent = dynamic_cast<const AdmCustomFile*>(m_parent))
        return parent->getSourceFolder();
    return nullptr;
}

AdmFolder* AdmCustomFile::getParentFolder() const
{
    return dynamic_cast<AdmFolder*>(m_parent);
}

// Below a source folder src, the folder src/com/acme gives "com/acme", and so does a file inside
// it, because a file adds no name of its own.
QString AdmCustomFile::getPackagePath() const
{
    if (getSourceFolder() == this)
        return QString();
    if (auto* self = dynamic_cast<const AdmFolder*>(this)) {
        (void)self;
        AdmFolder* parent = getParentFolder();
        const QString parentPath = parent ? parent->getPackagePath() : QString();
        return parentPath.isEmpty() ? getFileName() : parentPath + QLatin1Char('/') + getFileName();
    }
    AdmFolder* parent = getParentFolder();
    return parent ? parent->getPackagePath() : QString();
}

// With remove false the item stays in the tree and only the node's handle to it is dropped.
void AdmCustomFile::removeTreeItem(bool remove)
{
    AdmHost& host = AdmHost::current();
    if (remove && m_treeItem && host.hasProjectTree())
        host.deleteTreeItem(m_treeItem);
    m_treeItem = 0;
}

int AdmCustomFile::openLockHandle() const
{
    return -1;
}

bool AdmCustomFile::closeLockHandle(int handle) const
{
    return handle >= 0 && ::close(handle) == 0;
}

bool AdmCustomFile::deleteToRecycleBin()
{
    // Opening the file tests that it can be held at all. A class that keeps the base
    // openLockHandle gets -1 and is never moved to the trash by this call.
    const int handle = openLockHandle();
    if (handle < 0)
        return false;
    closeLockHandle(handle);
    QString error;
    if (!MoveToRecycleBin(getPath(), &error)) {
        AdmXml::log("ProjectManager", 1, QStringLiteral("Cannot move %1 to the trash: %2").arg(getPath(), error));
        return false;
    }
    return true;
}

bool AdmCustomFile::moveTo(const QString& newPath)
{
    const QString oldPath = getPath();
    if (oldPath == newPath)
        return true;
    const bool isFolder = QFileInfo(oldPath).isDir();
    const bool renamed = isFolder ? QDir().rename(oldPath, newPath) : QFile::rename(oldPath, newPath);
    if (!renamed) {
        AdmXml::log("ProjectManager", 1, QStringLiteral("Cannot move %1 to %2").arg(oldPath, newPath));
        return false;
    }
    updatePackageAfterMove(newPath);
    return true;
}

void AdmCustomFile::updatePackageAfterMove(const QString& newPath)
{
    const QString newName = GetFileName(newPath);
    if (AdmFolder* parent = getParentFolder())
        parent->renameChild(this, newName);
    else
        changeFileName(newName);
    AdmBase::setPath(newPath);
    setFileName(newName);

    auto* folder = dynamic_cast<AdmFolder*>(this);
    AdmSource* source = getSourceFolder();
    if (folder && source && source != this) {
        AdmProject* project = folder->getProject();
        // The new name is set by now, so getPackagePath gives the new package: "com/acme" is
        // registered as "com.acme". The source folder itself is left out, as its package path is
        // empty.
        if (project && project->packageManager()) {
            QString package = getPackagePath();
            package.replace(QLatin1Char('/'), QLatin1Char('.'));
            project->packageManager()->registerSourcePackage(package, source->getPath());
        }
    }
}
