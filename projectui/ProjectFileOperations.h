#pragma once

#include "shell/kit/CommandTarget.h"

#include <QString>
#include <QStringList>

class AdmCustomFile;
class AdmFolder;
class PanProjectManager;
class ProjectTreeItem;

// The project manager's commands on files and folders: new folders and files named in the
// label editor, renames, delete to the trash, exclude, copy, cut and paste through the
// clipboard, drops, import, copy path and explore.
class ProjectFileOperations {
public:
    explicit ProjectFileOperations(PanProjectManager& pane) : m_pane(pane) {}

    bool update(CmdUI& ui) const;
    bool run(int id);

    void OnDelete();
    void OnExclude();
    void OnCopy(bool cut);
    void OnPaste();
    void OnNewNode(bool folder);
    void OnRename();
    bool OnBeginLabelEdit(ProjectTreeItem* item) const;
    void OnEndLabelEdit(ProjectTreeItem* item, const QString& editedText, bool cancelled);
    bool CreateNewNodeOnDisk(ProjectTreeItem* item, const QString& path);
    // Copies a chosen folder into the target on worker threads.
    void importFolder(AdmFolder* target);
    // Copy or move files and folders into a folder. Every item is tried until the user
    // cancels an Overwrite question; what failed is told in one box, with what became of
    // it. True when every item went through whole (a folder copy's threads may still run).
    // A move gives the items it did not move whole (failed, changed meanwhile, not tried).
    bool copyInto(const QStringList& paths, AdmFolder* target);
    bool moveInto(const QStringList& paths, AdmFolder* target, QStringList* notMoved = nullptr);
    void onFilesDropped(const QStringList& paths, ProjectTreeItem* target, bool copy, bool fromThisTree);
    // A name "NewFolder", "NewFolder2", ... (files: "NewFile.txt", "NewFile2.txt") not taken in the folder.
    static QString proposeName(const QString& folderPath, bool folder);
    // True when the target lies in the source folder or is it (whole path components).
    static bool isSameOrInside(const QString& target, const QString& source);
    bool isNaming() const { return m_naming; }
    // The paths of the selection for the clipboard and drags; empty when it holds a node
    // that may not be copied.
    QStringList selectedPaths() const { return collectSelectedPaths(); }

private:
    QStringList collectSelectedPaths() const;
    // Model node of a path created or changed by a command, shown at once.
    void showPathInModel(const QString& path);
    void forgetPathInModel(const QString& path);

    PanProjectManager& m_pane;
    bool m_naming = false;
};
