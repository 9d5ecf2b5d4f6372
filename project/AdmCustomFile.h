#pragma once

#include "project/AdmContainer.h"

#include <atomic>

class AdmFolder;
class AdmSource;
struct ProjectRoles;

// A file or folder node of the project tree: its place below a parent, its path and
// the operations that act on the disk.
class AdmCustomFile : public AdmBase {
public:
    explicit AdmCustomFile(AdmBase* parent) : m_parent(parent) {}

    AdmBase* getParent() const { return m_parent; }
    void setParent(AdmBase* parent) { m_parent = parent; }
    // Set by the tree on the user-interface thread; the project's checks read it to post a
    // file's error state.
    AdmTreeItem getTreeItem() const { return m_treeItem.load(std::memory_order_acquire); }
    void setTreeItem(AdmTreeItem item) { m_treeItem.store(item, std::memory_order_release); }

    // Below a folder: the folder's path, "/" and the file name; in a group or below a
    // project: the stored full path; without a parent: the file name.
    QString getPath() const override;
    virtual void changeFileName(const QString& newFileName) { setFileName(newFileName); }
    virtual AdmSource* getSourceFolder() const;
    virtual void removeTreeItem(bool remove);
    // Renames or moves the file or folder on disk; false (node unchanged) when the system refuses.
    virtual bool moveTo(const QString& newPath);
    virtual void refresh() {}
    virtual bool compile() { return true; }
    virtual int openLockHandle() const;
    virtual bool closeLockHandle(int handle) const;

    // Path below the source folder ("com/acme"); empty for the source folder itself.
    QString getPackagePath() const;
    AdmFolder* getParentFolder() const;
    // The roles of the project or workspace the node belongs to, quiet for a lone node.
    const ProjectRoles& roles() const;
    // Moves the file or folder to the desktop's trash; false when it cannot be held or moved.
    bool deleteToRecycleBin();
    // Follows a move made outside the program: new name, path, tree text and packages.
    void takeMovedPath(const QString& newPath) { updatePackageAfterMove(newPath); }

protected:
    void updatePackageAfterMove(const QString& newPath);

private:
    AdmBase* m_parent;
    std::atomic<AdmTreeItem> m_treeItem { 0 };
};
