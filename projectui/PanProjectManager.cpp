/*
 * Keeps a tree widget in step with the open workspace: its projects, their folders and libraries,
 * and the external files. A model object stores its item's handle and the item points back at the
 * object; itemOf trusts the pair when both sides agree. RebuildTree reuses items that still match
 * and adds the others, while folder contents become items on expansion. Existing root folders are
 * watched on disk. The flags m_rebuilding and m_removingItems keep current-item changes caused by
 * the code itself away from the properties pane. Commands, file operations and disk changes go to
 * helper objects the pane owns.
 */
#include "projectui/PanProjectManager.h"

#include "projectui/PanProperties.h"
#include "projectui/ProjectContextMenu.h"
#include "projectui/ProjectDirectoryChanges.h"
#include "projectui/ProjectDirectoryWatcher.h"
#include "projectui/ProjectFileOperations.h"
#include "projectui/ProjectManagerCommands.h"
#include "projectui/ProjectPageCommands.h"
#include "projectui/ProjectManagerHost.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectManagerTreeSink.h"
#include "projectui/ProjectTreeImages.h"
#include "projectui/ProjectTreeItem.h"
#include "projectui/ProjectTreeTexts.h"
#include "projectui/PaneHelpKey.h"

#include "foundation/PathUtils.h"
#include "foundation/XmlDocument.h"
#include "platform/MessageIds.h"
#include "platform/MessageLayer.h"
#include "project/AdmClasspath.h"
#include "project/AdmFile.h"
#include "project/AdmFileTypes.h"
#include "project/AdmGroup.h"
#include "project/AdmLibrary.h"
#include "project/AdmOutput.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/AdmWeb.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"

#include <QScopedValueRollback>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

#include <tinyxml.h>

using namespace ProjectTreeImages;

PanProjectManager::PanProjectManager(ProjectManagerHost& host, QWidget* parent)
    : QWidget(parent), m_host(host), m_views(&ProjectOutlineViews::none()), m_wizards(&ProjectWizards::none())
{
    m_commands = std::make_unique<ProjectManagerCommands>(*this);
    m_fileOps = std::make_unique<ProjectFileOperations>(*this);
    m_pageCommands = std::make_unique<ProjectPageCommands>(*this);
    m_changes = std::make_unique<ProjectDirectoryChanges>(*this);
    // Takes a reference to m_changes, so that object has to exist before this line.
    m_watcher = new ProjectDirectoryWatcher(*m_changes, this);
    setObjectName(QStringLiteral("PanProjectManager"));
    m_sink = std::make_unique<ProjectManagerTreeSink>(*this);
    m_tree = new ProjectManagerTreeCtrl(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    if (CGlobalSetting::hasInstance())
        m_compatibleFiles = CGlobalSetting::getInstance()->showCompatibleFiles;
    // Gives the tree a root from the start; RebuildTree replaces it once there is a workspace,
    // because this one has no object to match.
    newItem(nullptr, Workspace, ProjectTreeTexts::noWorkspace());

    m_tree->setDropFolderTest([](ProjectTreeItem* item) { return dynamic_cast<AdmFolder*>(item->object()) != nullptr; });
    connect(m_tree, &QTreeWidget::itemExpanded, this, &PanProjectManager::onItemExpanded);
    connect(m_tree, &QTreeWidget::itemCollapsed, this, &PanProjectManager::onItemCollapsed);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        ShowItemProperties(ProjectManagerTreeCtrl::asItem(item));
    });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) { onCurrentItemChanged(current); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { OnDoubleClick(); });
    connect(m_tree, &ProjectManagerTreeCtrl::enterKeyPressed, this, &PanProjectManager::OnEnterKey);
    connect(m_tree, &ProjectManagerTreeCtrl::deleteKeyPressed, this, [this] { m_fileOps->OnDelete(); });
    connect(m_tree, &ProjectManagerTreeCtrl::renameKeyPressed, this, [this] { m_fileOps->OnRename(); });
    connect(m_tree, &ProjectManagerTreeCtrl::labelEditEnded, this, [this](ProjectTreeItem* item, const QString& text, bool cancelled) {
        m_fileOps->OnEndLabelEdit(item, text, cancelled);
    });
    connect(m_tree, &ProjectManagerTreeCtrl::filesDropped, this,
            [this](const QStringList& paths, ProjectTreeItem* target, Qt::DropAction action, bool fromThisTree) {
                // Just Qt::CopyAction counts as a copy; whatever other action the drop reports is
                // passed on as not a copy.
                m_fileOps->onFilesDropped(paths, target, action == Qt::CopyAction, fromThisTree);
            });
    m_tree->setDragPaths([this] { return m_fileOps->selectedPaths(); });
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this, &PanProjectManager::OnRightClick);
}

void PanProjectManager::setWizards(ProjectWizards* wizards)
{
    m_wizards = wizards ? wizards : &ProjectWizards::none();
}

PanProjectManager::~PanProjectManager()
{
    // The tree goes with the widget's children, after this pane's members: its last signals
    // (clearing it changes the current item) must not reach this pane's handlers.
    if (m_tree)
        m_tree->disconnect(this);
}

// Null puts the shared none() object back, so m_views can be used without a null test, as
// forgetRemovedNodes does. setWizards follows the same rule.
void PanProjectManager::setOutlineViews(ProjectOutlineViews* views)
{
    m_views = views ? views : &ProjectOutlineViews::none();
}

bool PanProjectManager::event(QEvent* event)
{
    if (HandlePaneHelpKey(event, QStringLiteral("ProManView.html")))
        return true;
    return QWidget::event(event);
}

// An item without an object is put at the top level at once; one with an object is not in the tree
// until the caller inserts it below its parent.
ProjectTreeItem* PanProjectManager::newItem(AdmBase* object, int image, const QString& text)
{
    auto* item = new ProjectTreeItem(m_tree, object, image, text);
    if (!object)
        m_tree->addTopLevelItem(item);
    return item;
}

// ---------------------------------------------------------------- handles

AdmTreeItem PanProjectManager::storedHandle(const AdmBase* object)
{
    if (auto* c = dynamic_cast<const AdmContainer*>(object))
        return c->getTreeItem();
    if (auto* f = dynamic_cast<const AdmCustomFile*>(object))
        return f->getTreeItem();
    if (auto* cp = dynamic_cast<const AdmClasspath*>(object))
        return cp->getTreeItem();
    return 0;
}

void PanProjectManager::storeHandle(AdmBase* object, AdmTreeItem handle)
{
    if (auto* c = dynamic_cast<AdmContainer*>(object))
        c->setTreeItem(handle);
    else if (auto* f = dynamic_cast<AdmCustomFile*>(object))
        f->setTreeItem(handle);
    else if (auto* cp = dynamic_cast<AdmClasspath*>(object))
        cp->setTreeItem(handle);
}

// Looks up the stored handle and then checks that the item found still points back at this object.
// A stale handle, or one that now leads to another object's item, therefore gives null instead of
// a wrong item. Callers use null as "not shown in the tree".
ProjectTreeItem* PanProjectManager::itemOf(const AdmBase* object) const
{
    if (!object)
        return nullptr;
    ProjectTreeItem* item = m_tree->itemFromHandle(storedHandle(object));
    return item && item->object() == object ? item : nullptr;
}

// Removes the item without touching its object, which makes it usable when the object is already
// destroyed. If the object lives on, the caller has to reset its stored handle. The flag stops
// onCurrentItemChanged from showing properties for the item that becomes current through the
// removal.
void PanProjectManager::dropItem(QTreeWidgetItem* item)
{
    const QScopedValueRollback<bool> removing(m_removingItems, true);
    m_tree->deleteItem(item);
}

// The counterpart of dropItem for objects that are still alive: it resets the handles of the item
// and its direct children before the item is deleted.
void PanProjectManager::deleteItemAndHandles(QTreeWidgetItem* item)
{
    // Children first: their objects belong to the item's object and are alive with it.
    for (int i = 0; i < item->childCount(); ++i)
        forgetItemHandle(item->child(i));
    forgetItemHandle(item);
    const QScopedValueRollback<bool> removing(m_removingItems, true);
    m_tree->deleteItem(item);
}

void PanProjectManager::forgetItemHandle(QTreeWidgetItem* item)
{
    ProjectTreeItem* own = ProjectManagerTreeCtrl::asItem(item);
    if (AdmBase* object = own->object()) {
        // A library keeps a list of handles, since it can have more than one item, so just this
        // item's handle is taken out. Other objects hold a single handle, which is reset only if
        // it is still this item's: the object may meanwhile have been given a newer item.
        if (auto* library = dynamic_cast<AdmLibrary*>(object))
            library->treeItems().removeAll(own->handle());
        else if (storedHandle(object) == own->handle())
            storeHandle(object, 0);
    }
}

// Resets the handles of the whole subtree, children before their parent, and leaves the items
// themselves in place. The objects must still exist, because their stored handles are read and
// written.
void PanProjectManager::clearSubtreeHandles(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        clearSubtreeHandles(item->child(i));
    forgetItemHandle(item);
}

// Throws away all nodes below a project and fills them again from its present state, where
// RebuildTree alone would keep the output and web nodes of a project it already shows. Nothing is
// refilled for a project without an item, but the rebuild still runs.
void PanProjectManager::RefillProject(AdmProject* project)
{
    if (ProjectTreeItem* item = itemOf(project)) {
        const bool expanded = item->isExpanded();
        // Goes from last to first, so that a deletion does not shift the indexes still to be
        // visited.
        for (int i = item->childCount() - 1; i >= 0; --i) {
            QTreeWidgetItem* child = item->child(i);
            clearSubtreeHandles(child);
            // The watch has to end here because fillNewProject starts a new one for the folders it
            // adds.
            if (auto* folder = dynamic_cast<AdmFolder*>(ProjectManagerTreeCtrl::asItem(child)->object()))
                stopWatching(folder);
            m_tree->deleteItem(child);
        }
        fillNewProject(item, project);
        item->setExpanded(expanded);
    }
    RebuildTree();
    // The pane shows the project as it now stands (its profiles above all).
    if (m_properties)
        m_properties->ShowProperties();
}

// Turns a source folder that was shown as broken into a normal one once its directory exists.
// RebuildTree calls this at its end, so a folder created in the meantime is picked up by the next
// rebuild.
void PanProjectManager::ReviveMissingSources()
{
    AdmWorkspace* workspace = m_noWorkspace ? nullptr : m_host.workspace();
    if (!workspace)
        return;
    for (const auto& project : workspace->projects())
        for (const auto& s : project->sourceFolders()) {
            AdmSource* source = s.get();
            ProjectTreeItem* item = itemOf(source);
            // Only a folder that was missing when it was shown is not watched.
            if (!item || m_watcher->isWatching(source->getPath()) || !QFileInfo(source->getPath()).isDir())
                continue;
            item->setImage(SourceFolder);
            source->scanDirectory();
            if (!source->children().empty())
                ProjectManagerTreeCtrl::setHasChildren(item, true);
            // Besides following the disk, this marks the folder as handled: the isWatching test
            // above passes over it on the next call.
            startWatching(source);
        }
}

// Source, output and web roots keep one image whether open or closed; just the other folders
// switch between the open and closed image.
int PanProjectManager::folderImage(const AdmFolder* folder, bool expanded)
{
    if (dynamic_cast<const AdmSource*>(folder))
        return SourceFolder;
    if (dynamic_cast<const AdmOutput*>(folder))
        return OutputFolder;
    if (dynamic_cast<const AdmWeb*>(folder))
        return WebFolder;
    return expanded ? OpenFolder : ClosedFolder;
}

// ---------------------------------------------------------------- rebuilding

void PanProjectManager::forgetRemovedNodes()
{
    if (m_properties)
        m_properties->dropGoneObject();
    m_views->nodesRemoved();
}

// Brings the tree in line with the workspace. While the root still stands for the same workspace,
// matching items are updated in place and keep their expansion; otherwise the tree is cleared and
// a new root is made. With m_noWorkspace set, the tree is shown as if the host had no workspace.
void PanProjectManager::RebuildTree()
{
    forgetRemovedNodes(); // a removed project or a closed workspace
    m_host.showPane(ProjectTreeTexts::PaneId);
    m_tree->setUpdatesEnabled(false);
    // Clearing and filling change the current item; while this is set, onCurrentItemChanged
    // ignores those changes.
    m_rebuilding = true;
    AdmWorkspace* workspace = m_noWorkspace ? nullptr : m_host.workspace();
    ProjectTreeItem* root = m_tree->rootItem();
    // The same workspace only when it still knows the root: a new one at a freed address
    // has no item yet.
    const bool same = root && workspace && root->object() == workspace && workspace->getTreeItem() == root->handle();
    if (!same) {
        m_watcher->unwatchAll(); // the old workspace's folders
        m_tree->clear();
        if (workspace) {
            // The object is passed as null so that newItem makes a top-level item; the workspace
            // is attached right after, and its handle stored, which the sameness test of the next
            // rebuild needs.
            root = newItem(nullptr, Workspace, ProjectTreeTexts::workspace(workspace->getName()));
            root->setObject(workspace);
            workspace->setTreeItem(root->handle());
        } else {
            root = newItem(nullptr, Workspace, ProjectTreeTexts::noWorkspace());
        }
    } else {
        root->setText(0, ProjectTreeTexts::workspace(workspace->getName()));
    }
    // Switched on again after the fill below. A return added between the two calls would leave the
    // queue off, and m_rebuilding and the widget's updates stuck as well.
    m_host.enableDeltaQueue(false);
    if (workspace) {
        FillProjectNodes(root, workspace);
        // Has to come second: FillProjectNodes drops the external files group, which is not a
        // project, and this call makes it again below all the projects.
        RefreshExternalFiles();
    }
    root->setExpanded(true);
    m_host.enableDeltaQueue(true);
    m_rebuilding = false;
    ReviveMissingSources();
    m_tree->setUpdatesEnabled(true);
}

// Works in two passes. The first walks the items already there, refreshes those whose project is
// still in the workspace and drops the others. The second adds an item for each project that has
// none yet.
void PanProjectManager::FillProjectNodes(ProjectTreeItem* root, AdmWorkspace* workspace)
{
    const auto& projects = workspace->projects();
    // Address and handle must both match: a new project may have been created at the address of a
    // deleted one, but it does not carry the old item's handle. The item's object may be dangling,
    // so it is compared here and not dereferenced.
    auto inWorkspace = [&](AdmBase* object, AdmTreeItem handle) -> AdmProject* {
        for (const auto& p : projects)
            if (p.get() == object && p->getTreeItem() == handle)
                return p.get();
        return nullptr;
    };
    for (int i = root->childCount() - 1; i >= 0; --i) {
        ProjectTreeItem* child = ProjectManagerTreeCtrl::asItem(root->child(i));
        if (AdmProject* project = inWorkspace(child->object(), child->handle())) {
            // A project that is kept gets its bold mark, name, sources and libraries refreshed.
            // Its build file is not validated again, and its output and web nodes stay as they
            // are.
            child->setBold(project == workspace->getActiveProject());
            child->setText(0, ProjectTreeTexts::project(project->getName()));
            FillSourceNodes(child, project);
            FillLibraryNodes(child, project);
        } else {
            dropItem(child); // its objects may be gone with their project
        }
    }
    for (const auto& p : projects) {
        AdmProject* project = p.get();
        if (itemOf(project))
            continue;
        ProjectTreeItem* item = newItem(project, forProjectType(project->getProjectType()), ProjectTreeTexts::project(project->getName()));
        root->addChild(item);
        project->setTreeItem(item->handle());
        fillNewProject(item, project);
        if (project == workspace->getActiveProject()) {
            item->setBold(true);
            item->setExpanded(true);
            // Started here for the active project when its item is new, so rebuilding around an
            // item that is kept does not start another parse.
            m_host.startBackgroundParse(project);
        }
    }
}

// Fills the nodes of a project whose item is new or was emptied. Sources are inserted at the top
// and the rest appended in call order, which gives sources, output, web folder (project type 2
// only) and libraries. A missing or invalid build file gives a broken icon without child nodes,
// and loaded is set to false.
void PanProjectManager::fillNewProject(ProjectTreeItem* item, AdmProject* project)
{
    const QString file = project->getPath();
    if (QFileInfo::exists(file) && IsValidProjectFile(file)) {
        FillSourceNodes(item, project);
        FillOutputNode(item, project);
        if (project->getProjectType() == 2)
            FillWebNode(item, project);
        FillLibraryNodes(item, project);
        project->loaded = true;
    } else {
        item->setImage(Broken);
        project->loaded = false;
    }
}

// Accepts a file that loads as XML, has "project" as its root and contains a target named
// "compile_project" with "javac" as a direct child. A "javac" nested deeper in that target does
// not count.
bool PanProjectManager::IsValidProjectFile(const QString& path)
{
    TiXmlDocument doc;
    if (!LoadXmlFile(doc, path))
        return false;
    const TiXmlElement* root = doc.RootElement();
    if (!root || std::string(root->Value()) != "project")
        return false;
    for (const TiXmlElement* e = root->FirstChildElement("target"); e; e = e->NextSiblingElement()) {
        const char* name = e->Attribute("name");
        if (name && std::string(name) == "compile_project" && e->FirstChildElement("javac"))
            return true;
    }
    return false;
}

void PanProjectManager::FillSourceNodes(ProjectTreeItem* projectItem, AdmProject* project)
{
    const auto& sources = project->sourceFolders();
    auto inList = [&](AdmBase* object, AdmTreeItem handle) {
        for (const auto& s : sources)
            if (s.get() == object && s->getTreeItem() == handle)
                return true;
        return false;
    };
    // Ends up as the last source item that is kept; new items go right below it, or to the top
    // when there is none. With A kept and B and C new, B is inserted at index 1, then C at index 1
    // too, which gives A, C, B.
    ProjectTreeItem* lastKept = nullptr;
    for (int i = 0; i < projectItem->childCount();) {
        ProjectTreeItem* child = ProjectManagerTreeCtrl::asItem(projectItem->child(i));
        AdmBase* object = child->object();
        // An item without an object, such as clearItemData leaves behind, counts as a source here
        // and so is dropped below.
        const bool isSource = !object || dynamic_cast<AdmSource*>(object);
        if (!isSource) {
            ++i;
            continue;
        }
        if (object && inList(object, child->handle())) {
            lastKept = child;
            ++i;
            continue;
        }
        dropItem(child);
    }
    for (const auto& s : sources) {
        AdmSource* source = s.get();
        if (itemOf(source))
            continue;
        const QString dir = source->getPath();
        auto* item = newItem(source, SourceFolder, ProjectTreeTexts::source(MakeRelativePath(project->getProjectFolder(), dir)));
        // Every new source of a pass goes to the same place, so later ones stand above.
        projectItem->insertChild(lastKept ? projectItem->indexOfChild(lastKept) + 1 : 0, item);
        source->setTreeItem(item->handle());
        // Makes no child items: it sets the arrow, reads the directory into the model and leaves
        // the items to onItemExpanded. A missing directory gets the broken image and no watch,
        // which is how ReviveMissingSources recognises it later.
        if (QFileInfo(dir).isDir()) {
            if (source->hasEntriesOnDisk())
                ProjectManagerTreeCtrl::setHasChildren(item, true);
            source->scanDirectory();
            startWatching(source);
        } else {
            item->setImage(Broken);
        }
    }
}

// Replaces the project's output or web node, chosen by the web flag, with a newly made one. With a
// null folder it just removes the old node, so a project that has lost its folder loses the node
// too.
void PanProjectManager::fillRootFolderNode(ProjectTreeItem* projectItem, AdmProject* project, AdmFolder* folder, int image,
                                           const QString& text, bool web)
{
    (void)project;
    for (int i = projectItem->childCount() - 1; i >= 0; --i) {
        ProjectTreeItem* child = ProjectManagerTreeCtrl::asItem(projectItem->child(i));
        AdmBase* object = child->object();
        const bool match = web ? dynamic_cast<AdmWeb*>(object) != nullptr : dynamic_cast<AdmOutput*>(object) != nullptr;
        if (!match)
            continue;
        // The same folder is about to be shown again; its watch ends here so that startWatching
        // below does not add a second one.
        if (object == folder) {
            stopWatching(folder);
            folder->setTreeItem(0);
        }
        dropItem(child);
    }
    if (!folder)
        return;
    auto* item = newItem(folder, image, text);
    projectItem->addChild(item);
    // The arrow is set without looking at the disk; if the folder proves empty, onItemExpanded
    // takes it back on the first expansion.
    ProjectManagerTreeCtrl::setHasChildren(item, true);
    folder->scanDirectory();
    folder->setTreeItem(item->handle());
    startWatching(folder);
}

void PanProjectManager::FillOutputNode(ProjectTreeItem* projectItem, AdmProject* project)
{
    fillRootFolderNode(projectItem, project, project->outputFolder(), OutputFolder, ProjectTreeTexts::output(), false);
}

void PanProjectManager::FillWebNode(ProjectTreeItem* projectItem, AdmProject* project)
{
    fillRootFolderNode(projectItem, project, project->webFolder(), WebFolder, ProjectTreeTexts::webFolder(), true);
}

// Keeps the items of containers the project still has, drops the others and appends the missing
// ones. Items without an object are dropped as well. The containers kept are collected in a set,
// since a library has no single handle that itemOf could look up.
void PanProjectManager::FillLibraryNodes(ProjectTreeItem* projectItem, AdmProject* project)
{
    const auto& items = project->containers().items();
    auto inList = [&](AdmBase* object) {
        for (AdmLibraryContainer* c : items)
            if (c == object)
                return true;
        return false;
    };
    QSet<const AdmBase*> shown;
    for (int i = projectItem->childCount() - 1; i >= 0; --i) {
        ProjectTreeItem* child = ProjectManagerTreeCtrl::asItem(projectItem->child(i));
        AdmBase* object = child->object();
        const bool isContainer = !object || dynamic_cast<AdmLibraryContainer*>(object);
        if (!isContainer)
            continue;
        if (object && inList(object)) {
            shown.insert(object);
            continue;
        }
        dropItem(child);
    }
    for (AdmLibraryContainer* container : items) {
        if (shown.contains(container))
            continue;
        if (auto* library = dynamic_cast<AdmLibrary*>(container)) {
            auto* item = newItem(library, Library, library->getName());
            projectItem->addChild(item);
            library->treeItems().append(item->handle());
        } else if (auto* entry = dynamic_cast<AdmClasspath*>(container)) {
            const QString path = entry->getPath();
            auto* item = newItem(entry, path.endsWith(QLatin1String(".jar"), Qt::CaseInsensitive) ? ClasspathArchive : ClasspathFolder, path);
            projectItem->addChild(item);
            entry->setTreeItem(item->handle());
        }
    }
    // Runs on each fill, so a rebuild opens the active project's node again even if the user had
    // collapsed it.
    AdmWorkspace* workspace = project->getWorkspace();
    if (workspace && workspace->getActiveProject() == project)
        projectItem->setExpanded(true);
}

// ---------------------------------------------------------------- folders

void PanProjectManager::onItemExpanded(QTreeWidgetItem* raw)
{
    // Fills a folder's item when it is opened, which spares making items for folders nobody looks
    // at. Items that are not folders need nothing.
    ProjectTreeItem* item = ProjectManagerTreeCtrl::asItem(raw);
    auto* folder = dynamic_cast<AdmFolder*>(item->object());
    if (!folder)
        return;
    item->setImage(folderImage(folder, true));
    // A folder item made again after its folder was filled (an output node of a rebuild)
    // is filled again too, or it would stay empty.
    if (!folder->isShown() || item->childCount() == 0) {
        const bool inserted = PopulateFolderNode(folder, item);
        // The arrow promised content but no item was made: the folder is empty, or the file type
        // filter hides all it holds. The item goes back to a closed folder.
        if (!inserted && item->childCount() == 0)
            m_tree->resetFolderTreeItem(item, folderImage(folder, false));
    }
    // Stays set after the item is collapsed; insertFolderItem reads it to open the folder again
    // when its item is remade.
    folder->setShown(true);
}

void PanProjectManager::onItemCollapsed(QTreeWidgetItem* raw)
{
    ProjectTreeItem* item = ProjectManagerTreeCtrl::asItem(raw);
    if (item == m_tree->rootItem()) {
        // Keeps the reopening from sending itemExpanded to this pane's handlers.
        const QSignalBlocker block(m_tree);
        item->setExpanded(true); // the root stays open
        return;
    }
    if (auto* folder = dynamic_cast<AdmFolder*>(item->object()))
        item->setImage(folderImage(folder, false));
}

bool PanProjectManager::isKnownFileType(const QString& fileName)
{
    const QString ext = GetFileExtension(fileName).toLower();
    return !ext.isEmpty() && CGlobalSetting::getInstance()->fileTypes().isKnownExtension(ext);
}

// With the option on, files whose extension is unknown or missing are hidden; with it off, the
// file types are not consulted.
bool PanProjectManager::showsFile(const AdmFile* file) const
{
    return !m_compatibleFiles || isKnownFileType(file->getFileName());
}

ProjectTreeItem* PanProjectManager::insertFileItem(ProjectTreeItem* parent, int index, AdmFile* file)
{
    auto* item = new ProjectTreeItem(m_tree, file, forFileName(file->getFileName()), QString());
    item->setTextOnDemand(true);
    parent->insertChild(index, item);
    file->setTreeItem(item->handle());
    // An error state reaches an icon by handle, through OnSetTreeItemError, so the file must have
    // its handle before this call.
    file->postErrorState();
    return item;
}

ProjectTreeItem* PanProjectManager::insertFolderItem(ProjectTreeItem* parent, int index, AdmFolder* folder)
{
    auto* item = new ProjectTreeItem(m_tree, folder, ClosedFolder, QString());
    item->setTextOnDemand(true);
    parent->insertChild(index, item);
    folder->setTreeItem(item->handle());
    if (folder->hasEntriesOnDisk())
        ProjectManagerTreeCtrl::setHasChildren(item, true);
    // Expanding fires onItemExpanded, which finds the new item empty and fills it. That inserts
    // the subfolders through this method again, so all the levels that were open before come back.
    // The item has to be in the tree by now.
    if (folder->isShown())
        item->setExpanded(true);
    return item;
}

// Makes the items for one folder level, and returns true when at least one was made. An item that
// already has children is left alone, so calling it twice adds no duplicates.
bool PanProjectManager::PopulateFolderNode(AdmFolder* folder, ProjectTreeItem* item)
{
    if (!folder || !item || item->childCount() > 0)
        return false;
    bool any = false;
    for (const auto& child : folder->children()) {
        if (auto* sub = dynamic_cast<AdmFolder*>(child.get())) {
            insertFolderItem(item, item->childCount(), sub);
            any = true;
        } else if (auto* file = dynamic_cast<AdmFile*>(child.get())) {
            if (showsFile(file)) {
                insertFileItem(item, item->childCount(), file);
                any = true;
            } else {
                // A file hidden by the filter must not keep the handle of an earlier item, so that
                // itemOf reports it as not shown.
                file->setTreeItem(0);
            }
        }
    }
    return any;
}

// Finds the row for a node from the order of the folder's children: right after the nearest
// earlier sibling that has an item. With children a, b, c, d, where b is hidden and c is the new
// one, the search stops at c with a found last, so c goes to index 1. Without an earlier shown
// sibling the result is 0.
int PanProjectManager::sortedItemIndex(AdmFolder* parent, AdmCustomFile* node) const
{
    ProjectTreeItem* parentItem = itemOf(parent);
    ProjectTreeItem* before = nullptr;
    for (const auto& child : parent->children()) {
        if (child.get() == node)
            break;
        if (ProjectTreeItem* it = itemOf(child.get()))
            if (it->parent() == parentItem)
                before = it;
    }
    return before ? parentItem->indexOfChild(before) + 1 : 0;
}

// Applies the m_compatibleFiles flag to folders that have been opened. Unopened ones need no work,
// because PopulateFolderNode applies the filter when it fills them.
void PanProjectManager::ApplyCompatibleFilesOption()
{
    AdmWorkspace* workspace = m_host.workspace();
    if (!workspace)
        return;
    for (const auto& p : workspace->projects()) {
        for (const auto& s : p->sourceFolders())
            if (s->isShown())
                ApplyCompatibleFilesToNode(s.get());
        if (p->outputFolder())
            ApplyCompatibleFilesToNode(p->outputFolder());
        if (p->getProjectType() == 2 && p->webFolder())
            ApplyCompatibleFilesToNode(p->webFolder());
    }
}

void PanProjectManager::ApplyCompatibleFilesToNode(AdmCustomFile* node)
{
    if (auto* folder = dynamic_cast<AdmFolder*>(node)) {
        if (!folder->isShown())
            return;
        // The children go first, so that the item count tested below is final and shows whether
        // the filter has left anything in this folder.
        for (const auto& child : folder->children())
            ApplyCompatibleFilesToNode(child.get());
        ProjectTreeItem* item = itemOf(folder);
        if (!item)
            return;
        if (item->childCount() > 0) {
            ProjectManagerTreeCtrl::setHasChildren(item, true);
            item->setImage(folderImage(folder, item->isExpanded()));
        } else {
            m_tree->resetFolderTreeItem(item, folderImage(folder, false));
        }
        return;
    }
    auto* file = dynamic_cast<AdmFile*>(node);
    if (!file)
        return;
    ProjectTreeItem* item = itemOf(file);
    if (m_compatibleFiles && !isKnownFileType(file->getFileName())) {
        if (item) {
            file->setTreeItem(0);
            dropItem(item);
        }
    } else if (!m_compatibleFiles && !item) {
        // A file that becomes visible again goes to its place in the folder's order, provided the
        // folder itself has an item.
        AdmFolder* parent = file->getParentFolder();
        ProjectTreeItem* parentItem = itemOf(parent);
        if (parentItem)
            insertFileItem(parentItem, sortedItemIndex(parent, file), file);
    }
}

// Only rereads the flag. The tree changes when ApplyCompatibleFilesOption runs after it.
void PanProjectManager::reloadCompatibleFilesFlag()
{
    if (CGlobalSetting::hasInstance())
        m_compatibleFiles = CGlobalSetting::getInstance()->showCompatibleFiles;
}

// Shows a node that has just joined its folder in the model; it must already be among the folder's
// children for its row to be found. Nothing happens when the folder has no item or the node
// already has one.
void PanProjectManager::showAddedNode(AdmCustomFile* node)
{
    AdmFolder* parent = node ? node->getParentFolder() : nullptr;
    ProjectTreeItem* parentItem = itemOf(parent);
    if (!parentItem || itemOf(node))
        return;
    // A folder that is open but empty counts as filled: no further expansion would come to add the
    // node. For an unfilled folder the arrow is enough, since the node appears with the others on
    // expansion.
    const bool filled = parentItem->childCount() > 0 || (parent->isShown() && parentItem->isExpanded());
    if (!filled) {
        ProjectManagerTreeCtrl::setHasChildren(parentItem, true);
        return;
    }
    const int index = sortedItemIndex(parent, node);
    if (auto* folder = dynamic_cast<AdmFolder*>(node))
        insertFolderItem(parentItem, index, folder);
    else if (auto* file = dynamic_cast<AdmFile*>(node); file && showsFile(file))
        insertFileItem(parentItem, index, file);
    // The wish is used once and cleared before the selection. When the parent was not filled, the
    // return above leaves it pending. A node hidden by the filter uses it up without being
    // selected.
    if (const QString wanted = m_host.pathToSelect(); !wanted.isEmpty() && pathsEqual(wanted, node->getPath())) {
        m_host.setPathToSelect(QString());
        if (ProjectTreeItem* item = itemOf(node))
            m_tree->selectOnly(item);
    }
}

// ---------------------------------------------------------------- external files

void PanProjectManager::RefreshExternalFiles()
{
    // Does nothing unless the root stands for the host's present workspace; the group belongs to
    // that workspace and would otherwise land under the wrong root.
    ProjectTreeItem* root = m_tree->rootItem();
    AdmWorkspace* workspace = m_host.workspace();
    if (!root || !workspace || root->object() != workspace)
        return;
    AdmGroup& group = workspace->otherFiles();
    ProjectTreeItem* groupItem = nullptr;
    for (int i = 0; i < root->childCount(); ++i) {
        ProjectTreeItem* child = ProjectManagerTreeCtrl::asItem(root->child(i));
        if (child->object() == &group) {
            groupItem = child;
            break;
        }
    }
    // Without a settings object the external files are shown.
    const bool show = !CGlobalSetting::hasInstance() || CGlobalSetting::getInstance()->showExternalFiles;
    if (show) {
        if (!groupItem && !group.files().empty()) {
            groupItem = newItem(&group, ClosedFolder, ProjectTreeTexts::externalFiles());
            root->addChild(groupItem);
        }
        if (groupItem) {
            // The file items are made anew on each refresh, which also leaves out files that have
            // vanished from the disk.
            m_tree->deleteChildren(groupItem);
            for (const auto& f : group.files()) {
                if (!QFileInfo::exists(f->getPath()))
                    continue;
                auto* item = newItem(f.get(), TextPage, f->getFileName());
                groupItem->addChild(item);
                f->setTreeItem(item->handle());
            }
            groupItem->setExpanded(true);
        }
    } else if (groupItem) {
        // The files outlive their items, so their handles are reset before the group's item and
        // all below it go.
        for (const auto& f : group.files())
            f->setTreeItem(0);
        dropItem(groupItem);
    }
}

// ---------------------------------------------------------------- lookups

AdmBase* PanProjectManager::GetSelectedObject() const
{
    ProjectTreeItem* item = m_tree->firstSelected();
    return item ? item->object() : nullptr;
}

// For a workspace this is the active project, which may be null. Objects that are neither
// workspace, project, file nor folder, such as libraries, give null.
AdmProject* PanProjectManager::projectOf(AdmBase* object)
{
    if (auto* workspace = dynamic_cast<AdmWorkspace*>(object))
        return workspace->getActiveProject();
    if (auto* project = dynamic_cast<AdmProject*>(object))
        return project;
    if (auto* file = dynamic_cast<AdmFile*>(object))
        return file->getProject();
    if (auto* folder = dynamic_cast<AdmFolder*>(object))
        return folder->getProject();
    return nullptr;
}

// False only for a selected source folder whose directory is missing; an empty selection gives
// true. The disk is asked on each call, so the answer changes as soon as the directory comes back.
bool PanProjectManager::CanActOnSelection() const
{
    auto* source = dynamic_cast<AdmSource*>(GetSelectedObject());
    return !source || QFileInfo(source->getPath()).isDir();
}

AdmProject* PanProjectManager::GetSelectedProject() const
{
    return projectOf(GetSelectedObject());
}

// Narrows the selection step by step: a workspace becomes its active project, and a project
// becomes its first source folder. A file gives the folder it lies in. The result is null for a
// project without sources or a workspace without an active project.
AdmFolder* PanProjectManager::GetSelectedFolder() const
{
    AdmBase* object = GetSelectedObject();
    if (auto* workspace = dynamic_cast<AdmWorkspace*>(object))
        object = workspace->getActiveProject();
    if (auto* project = dynamic_cast<AdmProject*>(object))
        return project->sourceFolders().empty() ? nullptr : project->sourceFolders().front().get();
    if (auto* folder = dynamic_cast<AdmFolder*>(object))
        return folder;
    if (auto* file = dynamic_cast<AdmFile*>(object))
        return file->getParentFolder();
    return nullptr;
}

void PanProjectManager::SelectFileNode(AdmFile* file)
{
    SelectNode(file);
}

// The old selection is cleared even when the object has no item, so nothing is selected then; the
// tree takes the focus in both cases.
void PanProjectManager::SelectNode(AdmBase* object)
{
    m_tree->clearSelection();
    if (ProjectTreeItem* item = itemOf(object))
        m_tree->selectOnly(item);
    m_tree->setFocus();
}

// ---------------------------------------------------------------- reactions

void PanProjectManager::OnSetTreeItemError(quintptr handle, bool hasErrors)
{
    // The lookup makes a late report harmless: when the item has gone, its handle finds nothing.
    if (ProjectTreeItem* item = m_tree->itemFromHandle(handle))
        item->setImage(withErrorState(item->image(), hasErrors));
}

// Shared by clicks, right clicks and keyboard moves. The object and the cleared document are both
// set before ShowProperties, so the pane is refreshed once with the two in agreement. A file also
// updates the outline.
void PanProjectManager::ShowItemProperties(ProjectTreeItem* item)
{
    if (!item)
        return;
    AdmBase* object = item->object();
    if (m_properties) {
        m_properties->setSelectedObject(object);
        m_properties->setDocument(nullptr);
        m_properties->ShowProperties();
    }
    if (auto* file = dynamic_cast<AdmFile*>(object))
        m_views->showOutlineForFile(*file);
}

void PanProjectManager::onCurrentItemChanged(QTreeWidgetItem* current)
{
    // A click shows the properties itself; only keyboard moves are shown from here.
    // Nor is the item the tree makes current when the current one is removed.
    if (m_rebuilding || m_removingItems || !current || QApplication::mouseButtons() != Qt::NoButton)
        return;
    ShowItemProperties(ProjectManagerTreeCtrl::asItem(current));
}

void PanProjectManager::OnDoubleClick()
{
    ProjectTreeItem* item = m_tree->firstSelected();
    // Posted, so the file is opened after the tree has finished with the double click. The message
    // carries the file object itself, whereas OnEnterKey calls the host directly with a path.
    if (auto* file = item ? dynamic_cast<AdmFile*>(item->object()) : nullptr)
        MessageLayer::postThreadMessage(MessageIds::OpenFileNode, reinterpret_cast<quintptr>(file), 0);
}

void PanProjectManager::OnEnterKey()
{
    if (m_tree->selectedCount() != 1)
        return;
    ProjectTreeItem* item = m_tree->firstSelected();
    if (auto* file = item ? dynamic_cast<AdmFile*>(item->object()) : nullptr)
        m_host.activateOrOpenDocument(file->getPath());
}

// Takes the handle an object has stored; like the other handle functions below, it does nothing
// when no item has that handle.
void PanProjectManager::setItemText(AdmTreeItem handle, const QString& text)
{
    if (ProjectTreeItem* item = m_tree->itemFromHandle(handle))
        item->setText(0, text);
}

void PanProjectManager::deleteItemOfHandle(AdmTreeItem handle)
{
    if (ProjectTreeItem* item = m_tree->itemFromHandle(handle))
        dropItem(item);
}

// The item stays in the tree but stands for nothing: itemOf no longer matches it, and below a
// project the next source or library fill drops it.
void PanProjectManager::clearItemData(AdmTreeItem handle)
{
    if (ProjectTreeItem* item = m_tree->itemFromHandle(handle))
        item->setObject(nullptr);
}

void PanProjectManager::selectItemOfHandle(AdmTreeItem handle)
{
    if (ProjectTreeItem* item = m_tree->itemFromHandle(handle))
        m_tree->selectOnly(item);
}

// Returns true when the command belongs to this pane, even if it is disabled now and nothing runs;
// false lets the caller look elsewhere. Both the update and the run ask the three command groups
// in the same order and stop at the first that answers.
bool PanProjectManager::OnCmdMsg(int id)
{
    CmdUI ui;
    ui.id = id;
    if (!OnUpdateCmdUI(ui))
        return false;
    if (!ui.enabled)
        return true; // ours, but not now
    return m_commands->run(id) || m_fileOps->run(id) || m_pageCommands->run(id);
}

bool PanProjectManager::OnUpdateCmdUI(CmdUI& ui)
{
    return m_commands->update(ui) || m_fileOps->update(ui) || m_pageCommands->update(ui);
}

// Builds a menu for the current selection, or returns null when there are no entries for it. The
// caller has to delete the menu; its parent would otherwise keep it until the pane goes.
QMenu* PanProjectManager::buildContextMenu()
{
    QList<AdmBase*> selection;
    for (ProjectTreeItem* item : m_tree->selectedInOrder())
        selection.append(item->object());
    const QList<ProjectContextMenu::Entry> entries = ProjectContextMenu::entriesFor(selection);
    if (entries.isEmpty())
        return nullptr;
    auto* menu = new QMenu(this);
    for (const ProjectContextMenu::Entry& entry : entries) {
        if (!entry.id) {
            menu->addSeparator();
            continue;
        }
        CmdUI ui;
        ui.id = entry.id;
        const bool answered = OnUpdateCmdUI(ui);
        QAction* action = menu->addAction(ui.text.isEmpty() ? entry.text : ui.text);
        action->setData(entry.id);
        // An entry that none of the command groups answers for stays enabled, but choosing it has
        // no effect, because OnCmdMsg then returns false.
        action->setEnabled(!answered || ui.enabled);
        const int id = entry.id;
        connect(action, &QAction::triggered, this, [this, id] { OnCmdMsg(id); });
    }
    return menu;
}

void PanProjectManager::OnRightClick(const QPoint& pos)
{
    // Over empty space the properties stay as they are, and the menu is still built from the
    // selection.
    if (QTreeWidgetItem* item = m_tree->itemAt(pos))
        ShowItemProperties(ProjectManagerTreeCtrl::asItem(item));
    std::unique_ptr<QMenu> menu(buildContextMenu());
    // Blocks until the menu closes, so the menu and its actions are deleted only after the chosen
    // command has run.
    if (menu)
        menu->exec(m_tree->viewport()->mapToGlobal(pos));
}

void PanProjectManager::startWatching(AdmFolder* folder)
{
    m_watcher->watch(folder->getPath());
}

void PanProjectManager::stopWatching(AdmFolder* folder)
{
    m_watcher->unwatch(folder->getPath());
}

// A node without a parent folder gets 0, the top position.
int PanProjectManager::sortedIndexOf(AdmCustomFile* node) const
{
    AdmFolder* parent = node->getParentFolder();
    return parent ? sortedItemIndex(parent, node) : 0;
}

// For a node whose object still exists: its handle is reset before the item goes, so the object
// can be shown again later with a new item.
void PanProjectManager::removeNodeItem(AdmBase* node)
{
    // A root folder that leaves the tree is no longer followed on disk.
    if (auto* folder = dynamic_cast<AdmFolder*>(node); folder && m_watcher->isWatching(folder->getPath()))
        stopWatching(folder);
    if (ProjectTreeItem* item = itemOf(node)) {
        storeHandle(node, 0);
        dropItem(item);
    }
}
