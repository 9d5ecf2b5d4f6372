/*
 * Carries out on the main frame what opening and closing a workspace asks for: stopping work and
 * servers, emptying the panes and reloading the debugger's lists. It keeps no state but the frame,
 * and asks it for each pane or helper at the time of the call, because several of them may be
 * absent.
 */
#include "shell/FrameSession.h"

#include "editors/VemtoPanBookmark.h"

#include "shell/FrameDebugger.h"
#include "rundebug/ui/DebugPaneSet.h"
#include "rundebug/ui/PanBreakpoint.h"
#include "rundebug/ui/PanWatch.h"

#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"

#include "project/AdmProcessLauncher.h"
#include "project/AdmServer.h"
#include "project/CGlobalSetting.h"
#include "rundebug/ui/PanError.h"

void FrameSession::stopRunningWork()
{
    m_frame.StopRunningWork();
}

void FrameSession::stopServers()
{
    for (const auto& server : CGlobalSetting::getInstance()->serverProfiles().profiles())
        server->stopServer(m_frame.processLauncher());
}

void FrameSession::addRecentWorkspace(const QString& path)
{
    if (CTarnGuiApp* app = CTarnGuiApp::instance())
        app->addRecentWorkspace(path);
}

void FrameSession::clearWorkspacePanes()
{
    // All four kinds are cleared, so no output of the old workspace stays in a pane.
    if (AdmProcessLauncher* launcher = m_frame.processLauncher())
        for (auto kind : { AdmProcessLauncher::Build, AdmProcessLauncher::Ant, AdmProcessLauncher::Run, AdmProcessLauncher::Server })
            launcher->clearOutput(kind);
    if (PanError* errors = m_frame.errorPane())
        errors->clearErrors();
    // The workspace's bookmark records are gone: the grid must not keep their rows.
    if (VemtoPanBookmark* bookmarks = m_frame.bookmarkPane()) {
        bookmarks->SetList(nullptr);
        bookmarks->RefreshList();
    }
}

bool FrameSession::isDebugging() const
{
    // Zero is the one state that counts as not debugging.
    return m_frame.activeDebugState() != 0;
}

void FrameSession::refreshStatePanes()
{
    // Without a debugger there are no such panes to refresh, and the call does nothing.
    if (FrameDebugger* debugger = m_frame.debugger()) {
        debugger->panes().breakpoints()->reloadBreakpoints();
        debugger->panes().watch()->refreshWatches();
    }
}
