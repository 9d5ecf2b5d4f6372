#include "projectui/ProjectDirectoryChanges.h"

#include "projectui/PanProjectManager.h"
#include "projectui/PanProperties.h"
#include "projectui/ProjectManagerHost.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeImages.h"
#include "projectui/ProjectTreeItem.h"

#include "foundation/NameChecks.h"
#include "foundation/PathUtils.h"
#include "project/AdmFile.h"
#include "project/AdmFolder.h"
#include "project/AdmOutput.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/AdmWeb.h"
#include "project/AdmWorkspace.h"
#include "project/ParserThreadsPause.h"

#include <QFileInfo>

#include <vector>

namespace {

// True when the path lies below the folder path (a whole component follows it).
bool below(const QString& path, const QString& folderPath)
{
    return path.startsWith(folderPath + QLatin1Char('/'));
}

// A web project's package manager follows the tag libraries, library jars and web descriptor
// below WEB-INF.
void tellWebInfChange(AdmProject& project, ProjectDirectoryChanges::Action action, const QString& path, const QString& newPath)
{
    auto* binding = dynamic_cast<AdmPackageManagerBinding*>(project.packageManager());
    if (!binding || project.getProjectType() != 2)
        return;
    const QString webInf = project.getWebRoot() + QStringLiteral("/WEB-INF");
    const bool oldInside = below(path, webInf);
    const bool newInside = !newPath.isEmpty() && below(newPath, webInf);
    switch (action) {
    case ProjectDirectoryChanges::Added:
    case ProjectDirectoryChanges::Modified:
        if (oldInside)
            binding->webFileChanged(path);
        break;
    case ProjectDirectoryChanges::Removed:
        if (oldInside)
            binding->webFileRemoved(path);
        break;
    case ProjectDirectoryChanges::NameChanged:
        if (oldInside)
            binding->webFileRemoved(path);
        if (newInside)
            binding->webFileChanged(newPath);
        break;
    }
}

// Whether the change may change what the project's parse and check find: a parsed source
// file, or a folder, in a source folder or the web folder.
bool changesSources(AdmProject& project, ProjectDirectoryChanges::Action action, const QString& path)
{
    bool inside = project.webFolder() && below(path, project.webFolder()->getPath());
    for (const auto& s : project.sourceFolders())
        inside = inside || below(path, s->getPath());
    if (!inside)
        return false;
    if (IsParsedSourceFile(GetFileExtension(path), true))
        return true;
    return action != ProjectDirectoryChanges::Removed && QFileInfo(path).isDir();
}

} // namespace

void ProjectDirectoryChanges::apply(Action action, const QString& path, const QString& newPath)
{
    if (action == NameChanged)
        m_pane.host().pathRenamed(path, newPath);
    else if (action == Removed)
        m_pane.host().pathRemoved(path);
    AdmWorkspace* workspace = m_pane.host().workspace();
    if (!workspace)
        return;
    for (const auto& p : workspace->projects()) {
        std::vector<AdmFolder*> folders;
        for (const auto& s : p->sourceFolders())
            folders.push_back(s.get());
        if (p->outputFolder())
            folders.push_back(p->outputFolder());
        // The web descriptor, tag libraries and library jars of WEB-INF reach the package
        // manager with the web projects' own work.
        if (p->getProjectType() == 2 && p->webFolder())
            folders.push_back(p->webFolder());
        bool concerned = false;
        for (AdmFolder* folder : folders)
            concerned = concerned || path == folder->getPath() || below(path, folder->getPath())
                        || (!newPath.isEmpty() && below(newPath, folder->getPath()));
        if (!concerned)
            continue;
        // The project's parse workers walk these folders' nodes: they wait while nodes come
        // and go, and go on afterwards.
        {
            const ParserThreadsPause pause(action != Modified ? p.get() : nullptr);
            for (AdmFolder* folder : folders)
                applyToFolder(folder, action, path, newPath);
        }
        tellWebInfChange(*p, action, path, newPath);
        // Sources that came, moved, changed or went on the disk: the project parses what is
        // newer than its model and checks its files again, so their marks follow.
        if (changesSources(*p, action, action == NameChanged ? newPath : path))
            parseChildFilesInSeparateThread(p.get(), true);
    }
}

void ProjectDirectoryChanges::applyToFolder(AdmFolder* folder, Action action, const QString& path, const QString& newPath)
{
    switch (action) {
    case NameChanged:
        // A name that has its node already: a copy renamed over its file (an atomic save, a
        // replace). The copy's node, if it got one, goes; the file keeps its own node, so no
        // file is listed twice and none under a name that is gone.
        if (folder->findByPath(newPath)) {
            RemoveProjectNodesForPath(folder, path);
            RefreshProjectNodeByPath(folder, newPath);
        } else if (GetFolderOfPath(path) != GetFolderOfPath(newPath)) {
            // A move into another folder: it goes from its old place and comes at its new one,
            // wherever in the folder's tree that is.
            RemoveProjectNodesForPath(folder, path);
            AddProjectNodeForPath(folder, newPath);
        } else {
            UpdateProjectNodePaths(folder, path, newPath);
        }
        break;
    case Removed: RemoveProjectNodesForPath(folder, path); break;
    case Added: AddProjectNodeForPath(folder, path); break;
    case Modified: RefreshProjectNodeByPath(folder, path); break;
    }
}

bool ProjectDirectoryChanges::UpdateProjectNodePaths(AdmFolder* folder, const QString& oldPath, const QString& newPath)
{
    for (const auto& child : folder->children()) {
        if (child->getPath() == oldPath) {
            AdmCustomFile* node = child.get();
            node->takeMovedPath(newPath);
            if (ProjectTreeItem* item = m_pane.itemOf(node)) {
                if (auto* file = dynamic_cast<AdmFile*>(node))
                    item->setImage(ProjectTreeImages::forFileName(file->getFileName()));
                // Keep the item at the node's new sorted place.
                QTreeWidgetItem* parent = item->parent();
                const bool expanded = item->isExpanded();
                const bool selected = item->isSelected();
                parent->removeChild(item);
                parent->insertChild(m_pane.sortedIndexOf(node), item);
                item->setExpanded(expanded);
                item->setSelected(selected);
            }
            return true;
        }
        if (auto* sub = dynamic_cast<AdmFolder*>(child.get()); sub && below(oldPath, sub->getPath()))
            UpdateProjectNodePaths(sub, oldPath, newPath);
    }
    return false;
}

void ProjectDirectoryChanges::beforeRemoving(AdmCustomFile* node)
{
    if (PanProperties* properties = m_pane.propertiesPane(); properties && properties->selectedObject()) {
        // The shown object may be the node or lie below it.
        for (AdmBase* b = properties->selectedObject(); b;) {
            if (b == node) {
                properties->setSelectedObject(nullptr);
                properties->ShowProperties();
                break;
            }
            auto* f = dynamic_cast<AdmCustomFile*>(b);
            b = f ? f->getParent() : nullptr;
        }
    }
    if (auto* file = dynamic_cast<AdmFile*>(node))
        file->deletedOnDisk = true;
}

bool ProjectDirectoryChanges::RemoveProjectNodesForPath(AdmFolder* folder, const QString& path)
{
    if (!QFileInfo(folder->getPath()).isDir())
        return false;
    for (const auto& child : folder->children()) {
        if (child->getPath() == path) {
            AdmCustomFile* node = child.get();
            beforeRemoving(node);
            ProjectTreeItem* parentItem = m_pane.itemOf(folder);
            m_pane.removeNodeItem(node);
            node->removeTreeItem(true);
            std::unique_ptr<AdmCustomFile> taken = folder->takeChild(node);
            taken.reset();
            m_pane.forgetRemovedNodes();
            if (parentItem && parentItem->childCount() == 0 && parentItem->isExpanded())
                m_pane.tree()->resetFolderTreeItem(parentItem, PanProjectManager::folderImage(folder, false));
            return true;
        }
        if (auto* sub = dynamic_cast<AdmFolder*>(child.get()); sub && below(path, sub->getPath())) {
            RemoveProjectNodesForPath(sub, path);
            break;
        }
    }
    return false;
}

AdmCustomFile* ProjectDirectoryChanges::AddProjectNodeForPath(AdmFolder* folder, const QString& path)
{
    ProjectTreeItem* item = m_pane.itemOf(folder);
    if (item && item->childCount() == 0 && folder->hasEntriesOnDisk())
        ProjectManagerTreeCtrl::setHasChildren(item, true);
    QString parentPath = GetFolderOfPath(path);
    if (parentPath.size() > 1)
        parentPath.chop(1);
    if (parentPath == folder->getPath()) {
        // A node the program made itself (a wizard's new file) gets the item it may lack.
        if (AdmCustomFile* known = folder->findByPath(path)) {
            m_pane.showAddedNode(known);
            return nullptr;
        }
        QFileInfo entry(path);
        if (!entry.exists())
            return nullptr; // gone again (a save's temporary copy renamed over its file)
        AdmCustomFile* node = entry.isDir() ? static_cast<AdmCustomFile*>(folder->addFolder(entry.fileName(), nullptr, true))
                                            : folder->addFile(entry.fileName(), true, false);
        if (node)
            m_pane.showAddedNode(node);
        return node;
    }
    if (below(parentPath, folder->getPath()))
        for (const auto& child : folder->children())
            if (auto* sub = dynamic_cast<AdmFolder*>(child.get()); sub && (parentPath == sub->getPath() || below(parentPath, sub->getPath())))
                return AddProjectNodeForPath(sub, path);
    return nullptr;
}

bool ProjectDirectoryChanges::RefreshProjectNodeByPath(AdmFolder* folder, const QString& path)
{
    for (const auto& child : folder->children()) {
        if (child->getPath() == path) {
            child->refresh();
            return true;
        }
        if (auto* sub = dynamic_cast<AdmFolder*>(child.get()); sub && below(path, sub->getPath()))
            RefreshProjectNodeByPath(sub, path);
    }
    return false;
}
