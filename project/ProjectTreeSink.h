#pragma once

#include "project/AdmContainer.h"

#include <QString>

class AdmGroup;

// The project manager's tree as the project model updates it. Without a tree the quiet
// default ignores everything.
class ProjectTreeSink {
public:
    virtual ~ProjectTreeSink() = default;
    static ProjectTreeSink& quiet();

    virtual bool hasProjectTree() const { return false; }
    virtual void setTreeItemText(AdmTreeItem item, const QString& text) { (void)item; (void)text; }
    virtual void deleteTreeItem(AdmTreeItem item) { (void)item; }
    virtual void clearTreeItemData(AdmTreeItem item) { (void)item; }
    virtual void selectTreeItem(AdmTreeItem item) { (void)item; }
    // The folder a new item of the project manager goes to.
    virtual QString newItemPath() const { return QString(); }
    // The project manager rebuilds its node of the workspace's other files.
    virtual void refreshExternalFiles(AdmGroup& group) { (void)group; }
    // Posts the file's error state, which switches the tree item's icon (worker threads call it).
    virtual void postFileErrorState(AdmTreeItem item, bool hasErrors) { (void)item; (void)hasErrors; }
};
