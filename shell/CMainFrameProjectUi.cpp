// The project manager and properties panes in their docks, and the frame's signals that
// drive them.
#include "shell/CMainFrame.h"

#include "shell/CChildFrame.h"
#include "shell/FrameOutlines.h"
#include "shell/FrameProjectManagerHost.h"
#include "shell/FrameProjectTree.h"
#include "shell/FrameProjectWizards.h"
#include "shell/kit/ShellDocument.h"

#include "projectui/PanProjectManager.h"
#include "projectui/PanProperties.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "resources/ResourceIds.h"

#include <QApplication>

#include <QMdiArea>
#include <QMdiSubWindow>

void CMainFrame::createProjectPanes()
{
    // The host must exist before the manager, which is constructed on a reference to it.
    m_projectHost = std::make_unique<FrameProjectManagerHost>(*this);
    m_projectManager = new PanProjectManager(*m_projectHost);
    m_properties = new PanProperties;
    m_projectManager->setPropertiesPane(m_properties);
    m_projectWizards = std::make_unique<FrameProjectWizards>(*this);
    m_projectManager->setWizards(m_projectWizards.get());
    // The outline panes are optional here. If they were not created earlier, the manager simply
    // gets no outline views from this method.
    if (m_outlinePanes)
        m_projectManager->setOutlineViews(m_outlinePanes.get());
    setPaneWidget(ShellIds::PaneProjectManager, m_projectManager);
    setPaneWidget(ShellIds::PaneProperties, m_properties);
    // The sink is part of the manager, so the tree can only be connected once the manager exists.
    m_tree->setPaneSink(&m_projectManager->treeSink());

    // The manager is the connection's context object, so Qt drops the connection when that pane is
    // destroyed. The selection is cleared after the rebuild, so anyone who wants an object shown
    // must select it after emitting workspaceChanged.
    connect(this, &CMainFrame::workspaceChanged, m_projectManager, [this] {
        m_projectManager->RebuildTree();
        m_properties->setSelectedObject(nullptr);
        m_properties->ShowProperties();
    });
    connect(this, &CMainFrame::fileErrorStateChanged, m_projectManager, &PanProjectManager::OnSetTreeItemError);
    // Made in the frame's name, so that the frame's destructor cuts it (the area outlives it).
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        auto* child = qobject_cast<CChildFrame*>(window);
        // Activation also reports a null window when no subwindow is active; the cast then gives
        // null and the pane keeps what it showed.
        if (m_destroying || !m_properties || !child || !child->document())
            return;
        m_properties->ShowDocumentProperties(child->document());
    });
}

bool CMainFrame::projectTreeClipboard(int editId, CmdUI* ui)
{
    // False means the command is not the tree's: the focus is elsewhere, or the id is not cut,
    // copy or paste. The focus must be on the tree widget itself.
    if (!m_projectManager || QApplication::focusWidget() != m_projectManager->tree())
        return false;
    int treeId = 0;
    switch (editId) {
    case ShellIds::ID_EDIT_CUT: treeId = ProjectUiIds::ID_PM_CUT; break;
    case ShellIds::ID_EDIT_COPY: treeId = ProjectUiIds::ID_PM_COPY; break;
    case ShellIds::ID_EDIT_PASTE: treeId = ProjectUiIds::ID_PM_PASTE; break;
    default: return false;
    }
    // Without a CmdUI the command is carried out; with one, only its state is asked for. With the
    // tree focused, ID_EDIT_COPY runs as ID_PM_COPY.
    if (!ui)
        return m_projectManager->OnCmdMsg(treeId);
    // The state is queried under the tree's own id in a separate CmdUI, and only the enabled flag
    // is copied back, so the Edit menu item keeps its id.
    CmdUI tree;
    tree.id = treeId;
    m_projectManager->OnUpdateCmdUI(tree);
    ui->Enable(tree.enabled);
    return true;
}
