#include "shell/CChildFrame.h"

#include "shell/kit/ShellDocument.h"

#include <QCloseEvent>

CChildFrame::CChildFrame(ShellDocument* document, QWidget* parent)
    : QMdiSubWindow(parent), m_document(document)
{
    setAttribute(Qt::WA_DeleteOnClose);
    document->setParent(this);
    setWidget(document->createView(this));
    connect(document, &ShellDocument::titleChanged, this, &CChildFrame::updateTitle);
    connect(document, &ShellDocument::modifiedChanged, this, &CChildFrame::updateTitle);
    updateTitle();
}

CChildFrame::~CChildFrame() = default;

void CChildFrame::updateTitle()
{
    if (!m_document)
        return;
    setWindowTitle(m_document->title() + (m_document->isModified() ? QStringLiteral(" *") : QString()));
}

bool CChildFrame::OnCmdMsg(int id)
{
    if (auto* viewTarget = dynamic_cast<CommandTarget*>(widget()); viewTarget && viewTarget != this)
        if (viewTarget->OnCmdMsg(id))
            return true;
    return m_document && m_document->OnCmdMsg(id);
}

bool CChildFrame::OnUpdateCmdUI(CmdUI& ui)
{
    if (auto* viewTarget = dynamic_cast<CommandTarget*>(widget()); viewTarget && viewTarget != this)
        if (viewTarget->OnUpdateCmdUI(ui))
            return true;
    return m_document && m_document->OnUpdateCmdUI(ui);
}

void CChildFrame::closeWithoutPrompt()
{
    m_force = true;
    close();
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    // The document decides (it asks about unsaved changes), unless the caller did already.
    if (!m_force && m_document && !m_document->CanCloseFrame()) {
        event->ignore();
        return;
    }
    if (m_document)
        m_document->OnCloseDocument();
    emit documentClosing(m_document);
    QMdiSubWindow::closeEvent(event);
}
