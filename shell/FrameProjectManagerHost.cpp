#include "shell/FrameProjectManagerHost.h"

#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/kit/ShellDocument.h"

#include "project/AdmProject.h"

AdmWorkspace* FrameProjectManagerHost::workspace() const
{
    return m_frame.workspace();
}

void FrameProjectManagerHost::showPane(int paneId)
{
    if (m_frame.isPaneClosed(paneId))
        m_frame.showPane(paneId, false);
}

void FrameProjectManagerHost::activateOrOpenDocument(const QString& path)
{
    if (ShellDocument* open = m_frame.FindOpenDocument(path)) {
        m_frame.activateDocument(open);
        return;
    }
    if (CTarnGuiApp* app = CTarnGuiApp::instance())
        app->OpenDocumentFile(path);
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
