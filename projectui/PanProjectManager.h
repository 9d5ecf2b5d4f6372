#pragma once

#include "shell/kit/CommandTarget.h"

#include "project/AdmContainer.h"

#include <QWidget>

#include <memory>

class AdmBase;
class AdmCustomFile;
class AdmFile;
class AdmFolder;
class AdmGroup;
class AdmProject;
class AdmWorkspace;
class PanProperties;
class ProjectDirectoryChanges;
class ProjectDirectoryWatcher;
class ProjectFileOperations;
class ProjectManagerCommands;
class ProjectPageCommands;
class ProjectWizards;
class QMenu;
class ProjectManagerHost;
class ProjectManagerTreeCtrl;
class ProjectOutlineViews;
class ProjectTreeItem;
class ProjectTreeSink;
class QTreeWidgetItem;

// The "Project Manager" pane: the open workspace as a tree (projects, their source, output
// and web folders, libraries and class-path entries, the folders and files on disk below
// them, the external files), filled on demand. Selection drives the properties pane and
// the outline; a double click opens a file.
class PanProjectManager : public QWidget, public CommandTarget {
    Q_OBJECT
public:
    explicit PanProjectManager(ProjectManagerHost& host, QWidget* parent = nullptr);
    ~PanProjectManager() override;

    ProjectManagerTreeCtrl* tree() const { return m_tree; }
    ProjectManagerHost& host() const { return m_host; }
    void setPropertiesPane(PanProperties* pane) { m_properties = pane; }
    PanProperties* propertiesPane() const { return m_properties; }
    void setOutlineViews(ProjectOutlineViews* views);
    ProjectOutlineViews& outlineViews() const { return *m_views; }
    // Nodes, folders or projects left the model: the properties pane and the outline let go
    // of what they showed of them.
    void forgetRemovedNodes();
    void setWizards(ProjectWizards* wizards);
    ProjectWizards& wizards() const { return *m_wizards; }
    ProjectManagerCommands& commands() const { return *m_commands; }
    ProjectFileOperations& fileOperations() const { return *m_fileOps; }
    // The disk's changes as the directory watcher reports them.
    ProjectDirectoryChanges& changes() const { return *m_changes; }
    ProjectDirectoryWatcher& watcher() const { return *m_watcher; }
    // While set, rebuilding shows no workspace (Refresh rereads the workspace meanwhile).
    void setWorkspaceOverride(bool none) { m_noWorkspace = none; }
    // The project model's view of this tree (item texts, deletion, selection, external files).
    ProjectTreeSink& treeSink() const { return *m_sink; }

    // --- filling ---
    void RebuildTree();
    // Shows a project's nodes anew in its place (after its folders or class path changed).
    void RefillProject(AdmProject* project);
    // A source folder that was missing when it was shown and exists now takes its files.
    void ReviveMissingSources();
    void RefreshExternalFiles();
    bool PopulateFolderNode(AdmFolder* folder, ProjectTreeItem* item);
    void ApplyCompatibleFilesOption();
    bool compatibleFiles() const { return m_compatibleFiles; }
    // Takes the settings' "showCompatibleFiles" again (when the options are applied).
    void reloadCompatibleFilesFlag();
    void setCompatibleFiles(bool on) { m_compatibleFiles = on; }
    static bool IsValidProjectFile(const QString& path);
    // True when the settings' file-type table lists the name's extension (without case).
    static bool isKnownFileType(const QString& fileName);
    // Gives a node the model added after its folder was shown an item at its sorted place
    // (or its folder an expand button while the folder is not filled).
    void showAddedNode(AdmCustomFile* node);
    // Where the node's item goes among its folder item's children.
    int sortedIndexOf(AdmCustomFile* node) const;

    // --- lookups ---
    AdmBase* GetSelectedObject() const;
    // False when the first selected node is a source folder whose directory is missing.
    bool CanActOnSelection() const;
    AdmProject* GetSelectedProject() const;
    AdmFolder* GetSelectedFolder() const;
    static AdmProject* projectOf(AdmBase* object);
    void SelectFileNode(AdmFile* file);
    void SelectNode(AdmBase* object);
    ProjectTreeItem* itemOf(const AdmBase* object) const;
    static AdmTreeItem storedHandle(const AdmBase* object);
    static void storeHandle(AdmBase* object, AdmTreeItem handle);
    // The image a folder item shows (source, output, web, or an open or closed folder).
    static int folderImage(const AdmFolder* folder, bool expanded);

    // --- reactions ---
    void OnSetTreeItemError(quintptr item, bool hasErrors);
    void ShowItemProperties(ProjectTreeItem* item);
    void OnDoubleClick();
    void OnEnterKey();
    void setItemText(AdmTreeItem handle, const QString& text);
    void deleteItemOfHandle(AdmTreeItem handle);
    void clearItemData(AdmTreeItem handle);
    void selectItemOfHandle(AdmTreeItem handle);
    // Deletes the item of a node that is about to go, with its subtree.
    void removeNodeItem(AdmBase* node);

    // The context menu of the present selection, its items' states updated; none when the
    // selection has no menu. The caller runs and deletes it.
    QMenu* buildContextMenu();
    void OnRightClick(const QPoint& pos);
    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CmdUI& ui) override;

protected:
    bool event(QEvent* event) override;

private:
    ProjectTreeItem* newItem(AdmBase* object, int image, const QString& text);
    void FillProjectNodes(ProjectTreeItem* root, AdmWorkspace* workspace);
    void FillSourceNodes(ProjectTreeItem* projectItem, AdmProject* project);
    void FillOutputNode(ProjectTreeItem* projectItem, AdmProject* project);
    void FillWebNode(ProjectTreeItem* projectItem, AdmProject* project);
    void FillLibraryNodes(ProjectTreeItem* projectItem, AdmProject* project);
    void fillRootFolderNode(ProjectTreeItem* projectItem, AdmProject* project, AdmFolder* folder, int image, const QString& text, bool web);
    void fillNewProject(ProjectTreeItem* item, AdmProject* project);
    // Deletes an item without touching its (possibly gone) objects.
    void dropItem(QTreeWidgetItem* item);
    // Deletes an item after clearing the handles its living objects keep.
    void deleteItemAndHandles(QTreeWidgetItem* item);
    // Forgets the item handle that the item's living object keeps.
    static void forgetItemHandle(QTreeWidgetItem* item);
    // Forgets the item handles that the living objects of a subtree keep.
    void clearSubtreeHandles(QTreeWidgetItem* item);
    ProjectTreeItem* insertFileItem(ProjectTreeItem* parent, int index, AdmFile* file);
    ProjectTreeItem* insertFolderItem(ProjectTreeItem* parent, int index, AdmFolder* folder);
    bool showsFile(const AdmFile* file) const;
    void ApplyCompatibleFilesToNode(AdmCustomFile* node);
    // Index after the nearest earlier sibling of the node (in its folder's order) that has an item.
    int sortedItemIndex(AdmFolder* parent, AdmCustomFile* node) const;
    void startWatching(AdmFolder* folder);
    void stopWatching(AdmFolder* folder);
    void onItemExpanded(QTreeWidgetItem* item);
    void onItemCollapsed(QTreeWidgetItem* item);
    void onCurrentItemChanged(QTreeWidgetItem* current);

    ProjectManagerHost& m_host;
    ProjectManagerTreeCtrl* m_tree;
    PanProperties* m_properties = nullptr;
    ProjectOutlineViews* m_views;
    std::unique_ptr<ProjectTreeSink> m_sink;
    ProjectWizards* m_wizards;
    std::unique_ptr<ProjectManagerCommands> m_commands;
    std::unique_ptr<ProjectFileOperations> m_fileOps;
    std::unique_ptr<ProjectPageCommands> m_pageCommands;
    std::unique_ptr<ProjectDirectoryChanges> m_changes;
    ProjectDirectoryWatcher* m_watcher; // a child
    bool m_noWorkspace = false;
    bool m_compatibleFiles = true;
    bool m_rebuilding = false;
    bool m_removingItems = false; // the tree's own move of its current item is no choice
};
