/*
 * Presents a file as a page by passing its path to a browser view and taking address and title
 * back from it. createView builds the frame, connects the view's navigateComplete and then loads;
 * onNavigateComplete carries the result into the address box and the title. A load without a view
 * does nothing, so a document may be opened before its view exists.
 */
#include "shell/CBrowserDoc.h"

#include "shell/CBrowserFrm.h"
#include "shell/CBrowserView.h"

#include "resources/ResourceIds.h"

#include <QFileInfo>

CBrowserDoc::CBrowserDoc(DocTemplate* docTemplate, QObject* parent)
    : ShellDocument(docTemplate, parent)
{
}

QString CBrowserDoc::title() const
{
    return m_title.isEmpty() ? ShellDocument::title() : m_title;
}

void CBrowserDoc::setTitle(const QString& title)
{
    m_title = title;
    emit titleChanged();
}

bool CBrowserDoc::OnOpenDocument(const QString& path)
{
    setPath(path);
    load(); // before the view exists, createView loads
    return true;
}

void CBrowserDoc::load()
{
    CBrowserView* view = browserView();
    if (!view || path().isEmpty())
        return;
    // QFileInfo gives size 0 for a missing file as well. The blank page's own report is ignored by
    // onNavigateComplete, so the file's address and name are passed on by hand.
    if (QFileInfo(path()).size() == 0) {
        view->navigate(QLatin1String(CBrowserView::BlankAddress));
        onNavigateComplete(path(), QFileInfo(path()).fileName());
    } else {
        view->navigate(path());
    }
}

CBrowserFrm* CBrowserDoc::createFrame(QWidget* parent)
{
    return new CBrowserFrm(new CBrowserView, true, parent);
}

QWidget* CBrowserDoc::createView(QWidget* parent)
{
    m_frame = createFrame(parent);
    // Connected before load(), since navigate() emits the signal during the call.
    connect(m_frame->view(), &CBrowserView::navigateComplete, this, &CBrowserDoc::onNavigateComplete);
    load();
    return m_frame;
}

QWidget* CBrowserDoc::view() const
{
    return m_frame;
}

CBrowserView* CBrowserDoc::browserView() const
{
    return m_frame ? m_frame->view() : nullptr;
}

void CBrowserDoc::onNavigateComplete(const QString& address, const QString& locationName)
{
    if (address.compare(QLatin1String(CBrowserView::BlankAddress), Qt::CaseInsensitive) == 0)
        return;
    if (m_frame)
        m_frame->SetAddressText(address);
    if (!locationName.isEmpty())
        setTitle(locationName);
}

bool CBrowserDoc::OnCmdMsg(int id)
{
    if (id == ShellIds::ID_REFRESH_PAGE && browserView()) {
        browserView()->reloadPage();
        return true;
    }
    // Stop counts as handled although there is nothing to do for it.
    return id == ShellIds::ID_STOP_LOADING;
}

bool CBrowserDoc::OnUpdateCmdUI(CmdUI& ui)
{
    if (ui.id == ShellIds::ID_REFRESH_PAGE) {
        ui.Enable(browserView() != nullptr);
        return true;
    }
    if (ui.id == ShellIds::ID_STOP_LOADING) {
        ui.Enable(false);
        return true;
    }
    return false;
}
