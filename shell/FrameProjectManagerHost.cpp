/*
 * Carries out the project manager pane's requests by passing them to the main frame, its process
 * launcher, its debugger or the application object. Little is decided here: class files are kept
 * out of the text editor, and a missing launcher, debugger or application turns a request into a
 * no-op or a plain false. No state is kept besides the frame reference, so each call sees the
 * frame as it is at that moment.
 */
#include "shell/FrameProjectManagerHost.h"

#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/EditorDocumentFunctions.h"
#include "shell/FrameDebugger.h"
#include "shell/kit/DesktopOpener.h"
#include "shell/kit/ShellDocument.h"

#include "project/AdmProcessLauncher.h"
#include "project/AdmProject.h"
#include "shell/CChildFrame.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUrl>

AdmWorkspace* FrameProjectManagerHost::workspace() const
{
    return m_frame.workspace();
}

void FrameProjectManagerHost::showPane(int paneId)
{
    // A pane that is already open is left as it stands.
    if (m_frame.isPaneClosed(paneId))
        m_frame.showPane(paneId, false);
}

void FrameProjectManagerHost::activateOrOpenDocument(const QString& path)
{
    // A class file opens its source or a prototype, never as text.
    if (path.endsWith(QLatin1String(".class"), Qt::CaseInsensitive)) {
        // The test ignores case, so Foo.CLASS comes here too. The return below holds even without
        // an application object; otherwise the class file would fall through to the text path.
        if (CTarnGuiApp* app = CTarnGuiApp::instance())
            app->OpenFileOfNode(path);
        return;
    }
    ActivateOrOpenDocument(m_frame, path, false, false);
}

void FrameProjectManagerHost::projectLeaving(AdmProject& project)
{
    // The debugger drops the project before its debug state is cleared. The state is reset even
    // when there is no debugger.
    if (FrameDebugger* debugger = m_frame.debugger())
        debugger->forgetProject(&project);
    project.debugState = 0;
}

void FrameProjectManagerHost::startBackgroundParse(AdmProject* project)
{
    parseChildFilesInSeparateThread(project, false);
}

void FrameProjectManagerHost::setPathToSelect(const QString& path)
{
    m_frame.SetNewItemPath(path);
}

QString FrameProjectManagerHost::pathToSelect() const
{
    return m_frame.GetNewItemPath();
}

bool FrameProjectManagerHost::isBuildRunning() const
{
    AdmProcessLauncher* launcher = m_frame.processLauncher();
    // No launcher counts as no build running.
    return launcher && launcher->isRunning(AdmProcessLauncher::Build);
}

bool FrameProjectManagerHost::isRunRunning() const
{
    AdmProcessLauncher* launcher = m_frame.processLauncher();
    return launcher && launcher->isRunning(AdmProcessLauncher::Run);
}

void FrameProjectManagerHost::clearOutput(int kind)
{
    // The number is cast to Kind unchecked, so callers must pass a value of
    // AdmProcessLauncher::Kind.
    if (AdmProcessLauncher* launcher = m_frame.processLauncher())
        launcher->clearOutput(AdmProcessLauncher::Kind(kind));
}

bool FrameProjectManagerHost::runFrameCommand(int id)
{
    return m_frame.routeCommand(id);
}

void FrameProjectManagerHost::shellOpen(const QString& path)
{
    DesktopOpener::open(QUrl::fromLocalFile(path).toString());
}

void FrameProjectManagerHost::viewFileInBrowser(const QString& path)
{
    if (CTarnGuiApp* app = CTarnGuiApp::instance())
        app->ViewFileInBrowser(path);
}

void FrameProjectManagerHost::closeDocument(const QString& path)
{
    ShellDocument* document = m_frame.FindOpenDocument(path);
    if (!document)
        return;
    // Documents are closed through their window, so the subwindows are searched for the one
    // showing this document. The search ends at the first match, and the outcome of close() is not
    // reported to the caller.
    for (QMdiSubWindow* window : m_frame.mdiArea()->subWindowList())
        if (auto* child = qobject_cast<CChildFrame*>(window); child && child->document() == document) {
            child->close();
            return;
        }
}

void FrameProjectManagerHost::openDocument(const QString& path)
{
    if (CTarnGuiApp* app = CTarnGuiApp::instance())
        app->OpenFileOfNode(path);
}

bool FrameProjectManagerHost::hasOpenDocument(const QString& path) const
{
    return m_frame.FindOpenDocument(path) != nullptr;
}

void FrameProjectManagerHost::closeDeletedDocuments(const QString& path)
{
    m_frame.CloseDocumentsOfDeletedPath(path);
}

bool FrameProjectManagerHost::closeEditedDocuments(const QString& path)
{
    return m_frame.CloseEditedDocumentsOfPath(path);
}

void FrameProjectManagerHost::pathRenamed(const QString& oldPath, const QString& newPath)
{
    // Only the recent file list is updated here; open documents are not touched.
    if (CTarnGuiApp* app = CTarnGuiApp::instance())
        app->RenameRecentFileEntries(oldPath, newPath);
}

void FrameProjectManagerHost::pathRemoved(const QString& path)
{
    if (CTarnGuiApp* app = CTarnGuiApp::instance())
        app->RemoveRecentFileEntries(path);
}

AdmProcessLauncher* FrameProjectManagerHost::launcher() const
{
    return m_frame.processLauncher();
}
