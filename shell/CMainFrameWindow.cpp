// The start page and the commands that change the main window itself.
#include "shell/CMainFrame.h"

#include "shell/CChildFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/StartPage.h"
#include "shell/kit/ShellDocument.h"

#include "foundation/PathUtils.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

using namespace ShellIds;

void CMainFrame::buildWindowCommands()
{
    on(ID_SHOW_START_PAGE, [this] { OnShowStartPage(); });
    on(ID_VIEW_FULL_SCREEN, [this] { OnFullScreen(); });
    onUpdate(ID_VIEW_FULL_SCREEN, [this](CmdUI& ui) { ui.SetCheck(m_fullScreen); });
    on(ID_FULL_SCREEN_TOGGLE, [this] { OnLeaveFullScreen(); });
    on(ID_VIEW_ALWAYS_ON_TOP, [this] { OnAlwaysOnTop(); });
    onUpdate(ID_VIEW_ALWAYS_ON_TOP, [this](CmdUI& ui) { ui.SetCheck(m_alwaysOnTop); });
}

void CMainFrame::OnShowStartPage()
{
    CTarnGuiApp* app = CTarnGuiApp::instance();
    // An open start page is recognised by its document kind, not by its path. The first match is
    // only brought to the front; its page is not generated again.
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (auto* frame = qobject_cast<CChildFrame*>(sub))
            if (frame->document() && frame->document()->kind() == ShellDocument::SystemBrowserDocument) {
                m_mdi->setActiveSubWindow(frame);
                OnUpdateFrameTitle();
                return;
            }
    if (app) {
        const QString page = GetAppDataFolder(true) + QStringLiteral("/StartPage/start.htm");
        // The page is written anew before each opening, and nothing is opened if that fails.
        if (generateStartPage(*app, page))
            app->openWithTemplate(app->docTemplate(221), page);
        // Opening a document may list it among the recent files, where a generated page does not
        // belong, so the entry is removed afterwards.
        app->RemoveRecentFileEntry(page);
    }
    OnUpdateFrameTitle();
}

void CMainFrame::OnFullScreen()
{
    // Kept from the first entry: a second Full Screen must not store the full-screen placement.
    if (!m_fullScreen)
        m_placementBeforeFullScreen = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    // Leaving full screen needs a valid rectangle, so the current geometry stands in when no
    // normal one is known.
    if (!m_placementBeforeFullScreen.isValid())
        m_placementBeforeFullScreen = geometry();
    // Wayland forbids placing the bars off-screen: they are hidden instead.
    QList<QWidget*> bars{ menuBar(), statusBar() };
    for (QToolBar* t : m_toolbars)
        bars << t;
    // Only bars that are visible now are noted, so a toolbar the user had already hidden stays
    // hidden on return. The test for bars already in the list prevents double entries when full
    // screen is requested twice.
    for (QWidget* bar : bars)
        if (bar && bar->isVisible() && !m_barsHiddenByFullScreen.contains(bar)) {
            m_barsHiddenByFullScreen << bar;
            bar->hide();
        }
    m_fullScreen = true;
    showFullScreen();
}

void CMainFrame::OnLeaveFullScreen()
{
    if (!m_fullScreen)
        return;
    // Cleared first, so that another call returns at once and the next entry stores a fresh
    // placement.
    m_fullScreen = false;
    // The window stays hidden while its bars and state change. The bars shown below appear
    // together with it in showNormal.
    hide();
    // An entry may have become null since it was stored, hence the test in the loop.
    for (QWidget* bar : std::as_const(m_barsHiddenByFullScreen))
        if (bar)
            bar->show();
    m_barsHiddenByFullScreen.clear();
    // A frame maximised before comes back in its normal (restored) placement.
    setWindowState(Qt::WindowNoState);
    showNormal();
    // Set last, when the window is back in its normal state, so that the rectangle applies to the
    // restored window.
    setGeometry(m_placementBeforeFullScreen);
}

void CMainFrame::OnAlwaysOnTop()
{
    m_alwaysOnTop = !m_alwaysOnTop;
    // Visibility and geometry are read before the flag changes, because the change hides the
    // window. A window that was hidden beforehand stays hidden.
    const bool visible = isVisible();
    const QRect placement = geometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, m_alwaysOnTop); // hides the window
    setGeometry(placement);
    if (visible)
        show();
}
