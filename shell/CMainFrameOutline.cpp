// The main frame's outline and package panes and its queue of code-model changes.

#include "shell/CMainFrame.h"

#include "projectui/PanProjectManager.h"

#include "shell/FrameOutlines.h"
#include "shell/ShellCodeModel.h"
#include "shell/kit/ShellDocument.h"

#include "assist/ui/CodeModelDeltaApplier.h"
#include "assist/ui/PanOutlines.h"
#include "assist/ui/PanPackageView.h"
#include "codemodel/SymbolsLockState.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

void CMainFrame::createOutlinePanes()
{
    m_outlinePanes = std::make_unique<FrameOutlines>(*this);
    m_outlinePanes->createPanes();
    m_codeModel->setDeltaQueueSwitch([this](bool on) { EnableDeltaQueue(on); });
    // Until the project tree exists, the frame attaches its queue where the tree's rebuild
    // would: when a workspace has opened or closed (the workspace is gone by then).
    connect(this, &CMainFrame::workspaceChanged, this, [this] {
        if (m_destroying)
            return;
        EnableDeltaQueue(false);
        EnableDeltaQueue(true);
        // The documents the workspace reopened were activated before their project was the
        // frame's: the active one's outline is shown now, from the new workspace's nodes.
        if (m_outlinePanes->outlines())
            m_outlinePanes->outlines()->ShowNoOutline();
        if (ShellDocument* active = activeDocument())
            m_outlinePanes->showOutlineOfDocument(active);
        m_outlinePanes->followActiveProject();
    });
    connect(mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
        if (!m_destroying && !m_closing)
            m_outlinePanes->showOutlineOfDocument(activeDocument());
    });
    EnableDeltaQueue(true);
}

void CMainFrame::followDocumentInOutline(ShellDocument* document)
{
    // Queued: a renamed file's node takes its new path after the document does.
    QTimer::singleShot(0, this, [this, document = QPointer<ShellDocument>(document)] {
        if (document && !m_destroying && !m_closing && m_outlinePanes && document == activeDocument())
            m_outlinePanes->showOutlineOfDocument(document);
    });
}

void CMainFrame::destroyOutlinePanes()
{
    if (!m_outlinePanes)
        return;
    m_codeModel->setDeltaQueueSwitch(nullptr);
    EnableDeltaQueue(false);
    if (m_projectManager)
        m_projectManager->setOutlineViews(nullptr);
    // The panes hold counted references to the model: they go before the frame's members.
    delete m_outlinePanes->outlines();
    delete m_outlinePanes->packages();
}

PanOutlines* CMainFrame::outlinePane() const
{
    return m_outlinePanes ? m_outlinePanes->outlines() : nullptr;
}

PanPackageView* CMainFrame::packageView() const
{
    return m_outlinePanes ? m_outlinePanes->packages() : nullptr;
}

FrameOutlines* CMainFrame::outlineRole() const
{
    return m_outlinePanes.get();
}

void CMainFrame::EnableDeltaQueue(bool enable)
{
    if (!m_outlinePanes)
        return;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    DeltaQueue& queue = m_outlinePanes->deltaQueue();
    if (enable) {
        removeDeltaListener(&queue); // never registered twice
        addDeltaListener(&queue);
    } else {
        removeDeltaListener(&queue);
        queue.clear();
    }
}

void CMainFrame::ProcessCodeModelDeltas()
{
    if (!m_outlinePanes)
        return;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    DeltaRef delta = m_outlinePanes->deltaQueue().pop();
    if (delta) {
        CodeModelDeltaApplier(m_outlinePanes->outlines(), m_outlinePanes->packages()).apply(*delta);
        m_outlinePanes->requestOutlineSync();
    }
    delta = DeltaRef();
}

void CMainFrame::OnTimerCodeModelStep()
{
    if (!m_outlinePanes)
        return;
    m_outlinePanes->followActiveProject();
    if (activeProject())
        ProcessCodeModelDeltas();
}

