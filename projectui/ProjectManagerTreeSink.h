#pragma once

#include "project/ProjectTreeSink.h"

class PanProjectManager;

// The project model's calls on the tree, answered by the project manager pane.
class ProjectManagerTreeSink : public ProjectTreeSink {
public:
    explicit ProjectManagerTreeSink(PanProjectManager& pane) : m_pane(pane) {}

    bool hasProjectTree() const override { return true; }
    void setTreeItemText(AdmTreeItem item, const QString& text) override;
    void deleteTreeItem(AdmTreeItem item) override;
    void clearTreeItemData(AdmTreeItem item) override;
    void selectTreeItem(AdmTreeItem item) override;
    QString newItemPath() const override;
    void refreshExternalFiles(AdmGroup& group) override;

private:
    PanProjectManager& m_pane;
};
