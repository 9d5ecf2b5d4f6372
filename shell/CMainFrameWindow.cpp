// The start page and the commands that change the main window itself.
#include "shell/CMainFrame.h"

#include "shell/CChildFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/StartPage.h"
#include "shell/kit/ShellDocument.h"

#include "foundation/PathUtils.h"

#include <QMdiArea>
#include <QMdiSubWindow>

using namespace ShellIds;

void CMainFrame::buildWindowCommands()
{
    on(ID_SHOW_START_PAGE, [this] { OnShowStartPage(); });
}

void CMainFrame::OnShowStartPage()
{
    CTarnGuiApp* app = CTarnGuiApp::instance();
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (auto* frame = qobject_cast<CChildFrame*>(sub))
            if (frame->document() && frame->document()->kind() == ShellDocument::SystemBrowserDocument) {
                m_mdi->setActiveSubWindow(frame);
                OnUpdateFrameTitle();
                return;
            }
    if (app) {
        const QString page = GetAppDataFolder(true) + QStringLiteral("/StartPage/start.htm");
        if (generateStartPage(*app, page))
            app->openWithTemplate(app->docTemplate(221), page);
        app->RemoveRecentFileEntry(page);
    }
    OnUpdateFrameTitle();
}
