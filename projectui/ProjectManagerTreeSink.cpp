/*
 * Passes the project model's tree calls straight on to the project manager pane and keeps no state
 * beyond the reference to it, so the pane has to outlive this object.
 */
#include "projectui/ProjectManagerTreeSink.h"

#include "projectui/PanProjectManager.h"

#include "project/AdmFile.h"
#include "project/AdmFolder.h"

void ProjectManagerTreeSink::setTreeItemText(AdmTreeItem item, const QString& text)
{
    m_pane.setItemText(item, text);
}

void ProjectManagerTreeSink::deleteTreeItem(AdmTreeItem item)
{
    m_pane.deleteItemOfHandle(item);
}

void ProjectManagerTreeSink::clearTreeItemData(AdmTreeItem item)
{
    m_pane.clearItemData(item);
}

void ProjectManagerTreeSink::selectTreeItem(AdmTreeItem item)
{
    m_pane.selectItemOfHandle(item);
}

// The path of the pane's selected folder, or a null string when it has none.
QString ProjectManagerTreeSink::newItemPath() const
{
    AdmFolder* folder = m_pane.GetSelectedFolder();
    return folder ? folder->getPath() : QString();
}

void ProjectManagerTreeSink::refreshExternalFiles(AdmGroup& group)
{
    (void)group;
    m_pane.RefreshExternalFiles();
}
