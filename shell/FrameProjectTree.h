#pragma once

#include "project/ProjectTreeSink.h"

class QObject;

// What the project model tells the project manager's tree. Error states are posted to the
// main frame, which switches the item's icon on the user-interface thread; the rest goes
// to the project manager pane once it exists.
class FrameProjectTree : public ProjectTreeSink {
public:
    explicit FrameProjectTree(QObject* frame) : m_frame(frame) {}

    // The pane's side of the tree (none until the pane is made).
    void setPaneSink(ProjectTreeSink* pane) { m_pane = pane; }

    bool hasProjectTree() const override { return m_pane && m_pane->hasProjectTree(); }
    void setTreeItemText(AdmTreeItem item, const QString& text) override;
    void deleteTreeItem(AdmTreeItem item) override;
    void clearTreeItemData(AdmTreeItem item) override;
    void selectTreeItem(AdmTreeItem item) override;
    QString newItemPath() const override;
    void refreshExternalFiles(AdmGroup& group) override;
    void postFileErrorState(AdmTreeItem item, bool hasErrors) override;

private:
    QObject* m_frame;
    ProjectTreeSink* m_pane = nullptr;
};
