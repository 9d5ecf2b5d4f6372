/*
 * Turns clicks on the start page into program actions. Page markup passes through replaceCheckBox
 * before display; a clicked address reaches beforeNavigate, which hands start-page addresses to
 * runCommand and leaves others to the base view. Commands then go to the main frame or the
 * application object, and a change of the startup setting is saved before the page is written and
 * shown again.
 */
#include "shell/CSystemBrowserView.h"

#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/StartPage.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include "foundation/PathUtils.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"

#include <QMouseEvent>
#include <QRegularExpression>

CSystemBrowserView::CSystemBrowserView(QWidget* parent)
    : CBrowserView(parent)
{
}

QString CSystemBrowserView::replaceCheckBox(const QString& html)
{
    // The text browser runs no scripts: the box becomes a link to where its onClick goes.
    static const QRegularExpression box(QStringLiteral("<input\\s+type=checkbox[^>]*>"),
                                        QRegularExpression::CaseInsensitiveOption);
    // Counts as ticked only when "checked" is the last attribute, right before the closing
    // bracket.
    static const QRegularExpression checked(QStringLiteral("\\schecked\\s*>$"), QRegularExpression::CaseInsensitiveOption);
    QString out = html;
    qsizetype from = 0;
    QRegularExpressionMatch m;
    while ((m = box.match(out, from)).hasMatch()) {
        // The link carries the opposite of the present state: a ticked box leads to
        // donotshowstartuppage, an empty one to showstartuppage.
        const bool on = checked.match(m.captured(0)).hasMatch();
        const QString link = on ? QStringLiteral("<a href=\"quendrailp://donotshowstartuppage\">&#9745;</a>")
                                : QStringLiteral("<a href=\"quendrailp://showstartuppage\">&#9744;</a>");
        out.replace(m.capturedStart(), m.capturedLength(), link);
        // The search resumes behind the inserted link, whose length differs from the markup it
        // replaced: an unticked box found at 100 gives a 50-character link, so the next search
        // starts at 150.
        from = m.capturedStart() + link.size();
    }
    return out;
}

bool CSystemBrowserView::beforeNavigate(const QString& address)
{
    if (!StartPage::isStartPageAddress(address))
        return false;
    runCommand(address);
    // Returned for unknown commands as well, which runCommand ignores, so a start-page address is
    // not left to the base view.
    return true;
}

void CSystemBrowserView::runCommand(const QString& address)
{
    CTarnGuiApp* app = CTarnGuiApp::instance();
    CMainFrame* frame = app ? app->mainFrame() : nullptr;
    const StartPage::Address a = StartPage::parseAddress(address);
    const QString& c = a.command;
    if (c == QLatin1String("FileOpenExisting")) {
        if (frame)
            frame->routeCommand(ShellIds::ID_OPEN_FILES);
    } else if (c == QLatin1String("ProjectOpenExisting")) {
        if (frame)
            frame->routeCommand(ShellIds::ID_OPEN_PROJECT);
    } else if (c == QLatin1String("FileNew")) {
        if (frame)
            frame->routeCommand(ShellIds::ID_NEW_FILE_MENU);
    } else if (c == QLatin1String("ProjectNew")) {
        if (frame)
            frame->routeCommand(ShellIds::ID_NEW_PROJECT);
    } else if (c == QLatin1String("OpenFile")) {
        if (app) {
            app->OpenDocumentFile(a.argument);
            // Opening a file puts it at the head of the recent list; this takes the entry with
            // that path out again. It runs whatever the open returned, so a file that no longer
            // exists loses its entry too.
            app->RemoveRecentFileEntry(a.argument);
        }
    } else if (c == QLatin1String("OpenProject")) {
        const QString ext = GetFileExtension(a.argument);
        // CloseWorkspace stands last in the condition: a wrong extension leaves the current
        // workspace open, and a false result from closing stops the new one from opening.
        if (frame && (ext == QLatin1String(".cws") || ext == QLatin1String(".cpj")) && frame->CloseWorkspace())
            frame->openWorkspaceOrProject(a.argument);
    } else if (c == QLatin1String("showstartuppage") || c == QLatin1String("donotshowstartuppage")) {
        const bool show = c == QLatin1String("showstartuppage");
        CGlobalSetting* settings = CGlobalSetting::getInstance();
        settings->startupPage = show;
        settings->saveStartupPage();
        if (!show)
            PromptService::messageBox(LoadResourceString(StringIds::StartPageOff),
                                      PromptService::MB_OK | PromptService::MB_ICONINFORMATION);
        reloadPage(); // the box shows the new state
    }
}

void CSystemBrowserView::reloadPage()
{
    CTarnGuiApp* app = CTarnGuiApp::instance();
    const QString page = address();
    if (app && !page.isEmpty()) {
        // The file is written before the base class reloads it, otherwise the old page would be
        // shown again. Without an application or an address only the base reload runs.
        generateStartPage(*app, page);
        app->RemoveRecentFileEntry(page);
    }
    CBrowserView::reloadPage();
}

void CSystemBrowserView::mousePressEvent(QMouseEvent* event)
{
    // Each button has its own flag, so after a press of both, releasing one still holds back mouse
    // moves. Presses and releases go on to the base class, which needs them for clicks on links.
    if (event->button() == Qt::LeftButton)
        m_leftDown = true;
    if (event->button() == Qt::RightButton)
        m_rightDown = true;
    CBrowserView::mousePressEvent(event);
}

void CSystemBrowserView::mouseMoveEvent(QMouseEvent* event)
{
    // No dragging of links or text out of the page.
    if (m_leftDown || m_rightDown) {
        event->accept();
        return;
    }
    CBrowserView::mouseMoveEvent(event);
}

void CSystemBrowserView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_leftDown = false;
    if (event->button() == Qt::RightButton)
        m_rightDown = false;
    CBrowserView::mouseReleaseEvent(event);
}
