#pragma once

#include <QString>

class AdmCustomFile;
class AdmFolder;
class AdmProject;
class PanProjectManager;

// Applies changes of the disk to the source, output and web folder nodes of every project
// of the workspace, in the order they come, and shows them in the project manager.
class ProjectDirectoryChanges {
public:
    enum Action { NameChanged = 0, Removed = 1, Added = 2, Modified = 3 };

    explicit ProjectDirectoryChanges(PanProjectManager& pane) : m_pane(pane) {}

    void On_FileAdded(const QString& path) { apply(Added, path, QString()); }
    void On_FileRemoved(const QString& path) { apply(Removed, path, QString()); }
    void On_FileNameChanged(const QString& oldPath, const QString& newPath) { apply(NameChanged, oldPath, newPath); }
    void On_FileModified(const QString& path) { apply(Modified, path, QString()); }

    // The node operations on one folder node and its subtree.
    bool UpdateProjectNodePaths(AdmFolder* folder, const QString& oldPath, const QString& newPath);
    bool RemoveProjectNodesForPath(AdmFolder* folder, const QString& path);
    AdmCustomFile* AddProjectNodeForPath(AdmFolder* folder, const QString& path);
    bool RefreshProjectNodeByPath(AdmFolder* folder, const QString& path);

private:
    void apply(Action action, const QString& path, const QString& newPath);
    void applyToFolder(AdmFolder* folder, Action action, const QString& path, const QString& newPath);
    void beforeRemoving(AdmCustomFile* node);

    PanProjectManager& m_pane;
};
