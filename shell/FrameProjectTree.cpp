/*
 * Forwards the project model's tree changes to the pane's sink and drops them while none is set.
 * Error states take another way, as messages to the frame, so they do not depend on the pane.
 */
#include "shell/FrameProjectTree.h"

#include "platform/MessageIds.h"
#include "platform/MessageLayer.h"

void FrameProjectTree::setTreeItemText(AdmTreeItem item, const QString& text)
{
    if (m_pane)
        m_pane->setTreeItemText(item, text);
}

void FrameProjectTree::deleteTreeItem(AdmTreeItem item)
{
    if (m_pane)
        m_pane->deleteTreeItem(item);
}

void FrameProjectTree::clearTreeItemData(AdmTreeItem item)
{
    if (m_pane)
        m_pane->clearTreeItemData(item);
}

void FrameProjectTree::selectTreeItem(AdmTreeItem item)
{
    if (m_pane)
        m_pane->selectTreeItem(item);
}

QString FrameProjectTree::newItemPath() const
{
    return m_pane ? m_pane->newItemPath() : QString();
}

void FrameProjectTree::refreshExternalFiles(AdmGroup& group)
{
    if (m_pane)
        m_pane->refreshExternalFiles(group);
}

void FrameProjectTree::postFileErrorState(AdmTreeItem item, bool hasErrors)
{
    // The item travels as the first message parameter, the error flag as 1 or 0 in the second.
    MessageLayer::post(m_frame, MessageIds::FileErrorState, item, hasErrors ? 1 : 0);
}
