// The main frame's debug side: the debugger panes in their docks and the Debug commands
// (debug run, suspend/resume, steps, terminate, disconnect, breakpoints) on the active
// project's debug session, with their update rules.
#include "shell/CMainFrame.h"

#include "shell/DebugEditorLookup.h"
#include "shell/OutputPaneLauncher.h"
#include "shell/FrameDebugger.h"
#include "shell/ScintillaDebugEditor.h"
#include "shell/kit/ShellDocument.h"

#include <Qsci/qsciscintillabase.h>
#include "shell/kit/StringTable.h"

#include "project/AdmJspProject.h"
#include "project/AdmProcessLauncher.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "rundebug/session/DebugSession.h"
#include "rundebug/ui/DebugPaneSet.h"
#include "rundebug/ui/PanBreakpoint.h"
#include "rundebug/ui/PanCallStack.h"
#include "rundebug/ui/PanLocal.h"
#include "rundebug/ui/PanOutputs.h"
#include "rundebug/ui/PanRun.h"
#include "rundebug/ui/PanWatch.h"

using namespace ShellIds;

namespace {
// What ending a web debug session leaves: the server it debugged.
const QString kDetachedFromServer = QStringLiteral(
    ">Debugger detached. The server keeps running; Tools > Server Monitor > Turn Off stops it.\r\n");
} // namespace

// The panes are owned by the set inside m_debugger, so the debugger has to exist before they can
// be put into their docks. The breakpoint, run-to-cursor and remote profile handlers use
// m_debugger without a null test, so this must have run before those commands can be issued.
void CMainFrame::createDebugPanes()
{
    m_debugger = std::make_unique<FrameDebugger>(*this);
    DebugPaneSet& panes = m_debugger->panes();
    setPaneWidget(PaneBreakpoints, panes.breakpoints());
    setPaneWidget(PaneCallStack, panes.callStack());
    setPaneWidget(PaneLocals, panes.locals());
    setPaneWidget(PaneWatch, panes.watch());
}

DebugSession* CMainFrame::activeDebugSession() const
{
    return m_debugger ? m_debugger->activeSession() : nullptr;
}

// No active project reads as 0, the same value that OnDebugRun() requires before a start. A caller
// that must tell "no project" from "no session" has to test the project itself.
int CMainFrame::activeDebugState() const
{
    AdmProject* p = activeProject();
    return p ? p->debugState : 0;
}

void CMainFrame::buildDebugCommands()
{
    // States 1 and 3 are the suspended ones: the Suspend command shows its Resume text for them.
    // States 1 and 2 enable Terminate, 3 and 4 enable Disconnect, so for example 3 means suspended
    // and left by disconnecting.
    auto suspended = [this] { const int s = activeDebugState(); return s == 1 || s == 3; };
    auto debugRunUpdate = [this](CmdUI& ui) {
        AdmProject* p = activeProject();
        bool enabled = !antRunning() && p && p->runFlag;
        if (enabled) {
            // A web project is judged by its own running flag instead of debugState, and one on an
            // external server cannot be started from here. Any other project must be in state 0.
            // Both kinds are held back while runRunning() is true.
            if (auto* web = dynamic_cast<AdmJspProject*>(p))
                enabled = !web->isExternalServer && !web->isRunning() && !runRunning();
            else
                enabled = p->debugState == 0 && !runRunning();
        }
        ui.Enable(enabled);
    };
    for (int id : {ID_DEBUG_RUN, ID_DEBUG_EXECUTE, ID_DEBUG_RUN_NO_MENU}) {
        on(id, [this] { OnDebugRun(); });
        onUpdate(id, debugRunUpdate);
    }
    // The command id carries the profile's position in its list; the handlers turn it back into an
    // index and check it against the current list.
    onRange(ID_DEBUG_PROFILE_FIRST, ID_DEBUG_PROFILE_LAST, [this](int id) { OnDebugProfile(id); });
    onRange(ID_REMOTE_PROFILE_FIRST, ID_REMOTE_PROFILE_LAST, [this](int id) { OnRemoteDebugProfile(id); });

    on(ID_DEBUG_SUSPEND, [this] { OnSuspendResume(); });
    onUpdate(ID_DEBUG_SUSPEND, [this](CmdUI& ui) {
        AdmProject* p = activeProject();
        // Without runFlag the state is taken as 0, whatever debugState holds. A project in state 3
        // with runFlag off therefore shows the Suspend text, disabled.
        const int s = p && p->runFlag ? p->debugState : 0;
        if (s == 1 || s == 3)
            ui.SetText(LoadResourceString(StringIds::DebugResume));
        else
            ui.SetText(LoadResourceString(StringIds::DebugSuspend));
        ui.Enable(s >= 1 && s <= 4);
    });
    on(ID_DEBUG_TERMINATE, [this] { OnDebugTerminate(); });
    onUpdate(ID_DEBUG_TERMINATE, [this](CmdUI& ui) {
        const int s = activeDebugState();
        ui.Enable(s == 1 || s == 2);
    });
    on(ID_STEP_OVER, [this] { if (DebugSession* s = activeDebugSession()) s->stepOver(); });
    onUpdate(ID_STEP_OVER, [this, suspended](CmdUI& ui) {
        DebugSession* s = activeDebugSession();
        // Stepping over needs at least one frame to step in, while Step Out below needs more than
        // one, because the outermost frame has no caller to return to. With exactly one frame,
        // this is enabled and Step Out is not.
        ui.Enable(suspended() && s && !s->currentFrames().isEmpty());
    });
    on(ID_STEP_INTO, [this] { if (DebugSession* s = activeDebugSession()) s->stepInto(); });
    onUpdate(ID_STEP_INTO, [this, suspended](CmdUI& ui) {
        DebugSession* s = activeDebugSession();
        // activeProject() is used without a null test because suspended() comes first: it is true
        // only for state 1 or 3, which needs an active project. Keep it as the first operand.
        ui.Enable(suspended() && s && !s->currentFrames().isEmpty() && activeProject()->locationFlag);
    });
    on(ID_STEP_OUT, [this] { if (DebugSession* s = activeDebugSession()) s->stepOut(); });
    onUpdate(ID_STEP_OUT, [this, suspended](CmdUI& ui) {
        DebugSession* s = activeDebugSession();
        ui.Enable(suspended() && s && s->currentFrames().size() > 1);
    });
    on(ID_DISCONNECT, [this] { OnDisconnect(); });
    onUpdate(ID_DISCONNECT, [this](CmdUI& ui) {
        const int s = activeDebugState();
        ui.Enable(s == 3 || s == 4);
    });
    on(ID_REMOVE_ALL_BREAKPOINTS, [this] { m_debugger->panes().breakpoints()->removeAllBreakpoints(); });
    onUpdate(ID_REMOVE_ALL_BREAKPOINTS, [this](CmdUI& ui) {
        ui.Enable(m_workspace && !m_workspace->breakpoints().empty());
    });

    // The editor's commands, answered here for the active document's editor.
    on(ID_TOGGLE_BREAKPOINT, [this] {
        if (ScintillaDebugEditor* e = m_debugger->editorOf(activeDocument()))
            m_debugger->toggleBreakpoint(e->filePath(), e->caretLine());
    });
    onUpdate(ID_TOGGLE_BREAKPOINT, [this](CmdUI& ui) {
        ShellDocument* d = activeDocument();
        // A breakpoint is set by file path and line, so a document that has no path yet cannot
        // take one.
        ui.Enable(d && !d->path().isEmpty() && debugEditorOf(d) && m_workspace);
    });
    on(ID_REMOTE_DEBUG, [this] {
        if (ScintillaDebugEditor* e = m_debugger->editorOf(activeDocument()))
            m_debugger->runToCursor(e->filePath(), e->caretLine());
    });
    onUpdate(ID_REMOTE_DEBUG, [this](CmdUI& ui) {
        ShellDocument* d = activeDocument();
        AdmProject* p = activeProject();
        const int s = p ? p->debugState : 0;
        const bool inProject = p && d && debugEditorOf(d) && p->findSourceFile(d->path());
        // The cursor's file must belong to the active project. State 0 is accepted when nothing is
        // running, and so are the suspended states 1 and 3. In states 2 and 4 the debuggee is on
        // the move and the command is off.
        ui.Enable(inProject && ((s == 0 && !runRunning()) || s == 1 || s == 3));
    });
}

void CMainFrame::OnDebugRun()
{
    // The state is tested again here, since the handler does not rely on the update rule having
    // run just before it.
    AdmProject* p = activeProject();
    if (!p || p->debugState != 0)
        return;
    // Cleared before the start, so that the output of the new run is not mixed with that of the
    // previous one.
    m_launcher->clearOutput(AdmProcessLauncher::Run);
    p->execute(true, p->getDefaultRunProfile(), false);
}

void CMainFrame::OnDebugProfile(int id)
{
    AdmProject* p = activeProject();
    // The offset from the first id is the profile's index: ID_DEBUG_PROFILE_FIRST + 2 picks the
    // third run profile. An id past the end of the list, as after a profile was removed, is
    // ignored.
    const int n = id - ID_DEBUG_PROFILE_FIRST;
    if (!p || n < 0 || n >= int(p->runProfiles().size()))
        return;
    p->execute(true, p->runProfiles().at(size_t(n)).get(), false);
}

void CMainFrame::OnRemoteDebugProfile(int id)
{
    AdmProject* p = activeProject();
    const int n = id - ID_REMOTE_PROFILE_FIRST;
    if (!p || n < 0 || n >= int(p->remoteDebugProfiles().size()))
        return;
    // A remote profile goes to the debugger directly and not through the project's execute(), as
    // there is no local program to launch.
    m_debugger->startRemoteDebug(*p, *p->remoteDebugProfiles().at(size_t(n)));
}

void CMainFrame::OnSuspendResume()
{
    DebugSession* s = activeDebugSession();
    if (!s)
        return;
    // The choice follows the session's own isSuspended(), while the command's text follows
    // debugState, so the two have to be kept in step. showDebuggeeRunning() is the resume branch
    // here.
    if (s->isSuspended())
        s->showDebuggeeRunning();
    else
        s->suspendDebuggee();
}

// There are three ways to end, tried in this order: a running process is asked to exit, a web
// project only loses its debugger, and anything else has its session ended directly. The first and
// the last go on to the "terminated" message; the web branch writes its own text and returns.
void CMainFrame::OnDebugTerminate()
{
    AdmProject* p = activeProject();
    DebugSession* s = activeDebugSession();
    if (!p)
        return;
    if (runRunning()) {
        m_debugger->clearExecutionMarkers();
        // A failed exit request leaves everything as it was.
        if (!s || !s->terminateDebuggee())
            return;
    } else if (auto* web = dynamic_cast<AdmJspProject*>(p)) {
        // If detaching fails, the running flag stays set, so the update rule of Debug Run keeps
        // the command disabled for this project.
        if (!s || !s->detachDebugger())
            return;
        web->setRunning(false);
        // Only the debugger has left: the server goes on serving the application.
        writeOutput(AdmProcessLauncher::Run, kDetachedFromServer, AdmProcessLauncher::Green);
        return;
    } else if (s) {
        s->endDebugSession();
    }
    writeOutput(AdmProcessLauncher::Run, QStringLiteral(">") + LoadResourceString(StringIds::ProcessTerminated),
                AdmProcessLauncher::Green);
}

// Unlike OnDebugTerminate(), this writes no message and changes no project flag; whatever follows
// from the detach is left to the session.
void CMainFrame::OnDisconnect()
{
    if (DebugSession* s = activeDebugSession())
        s->detachDebugger();
}

void CMainFrame::endDebugSessionOf(AdmProject* project)
{
    if (!project)
        return;
    // m_debugger may still be null here, as in activeDebugSession(), and a project without a
    // session is accepted as well.
    if (DebugSession* s = m_debugger ? m_debugger->sessionOf(project) : nullptr)
        s->endDebugSession();
    // Reset even when there was no session to end, so that a stale state cannot keep the start
    // commands disabled.
    project->debugState = 0;
}
