#pragma once

#include "project/AdmBase.h"
#include "project/AdmFileBase.h"

#include <QtGlobal>

// Handle of an item in the project tree; 0 while the node has none.
using AdmTreeItem = quintptr;

// The workspace and the projects: a node with a file of its own and an item in the project tree.
class AdmContainer : public AdmBase, public AdmFileBase {
public:
    AdmContainer() = default;

    AdmTreeItem getTreeItem() const { return m_treeItem; }
    void setTreeItem(AdmTreeItem item) { m_treeItem = item; }

    bool isModified() const override { return m_modified; }
    void setModified(bool modified) override { m_modified = modified; }

private:
    AdmTreeItem m_treeItem = 0;
    bool m_modified = false;
};
