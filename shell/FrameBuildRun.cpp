/*
 * Passes the build and run calls of a project on to three places: the main frame for the pending
 * backup and the layout, the thread registry for running programs, and the frame's debugger for
 * debug sessions.
 */
#include "shell/FrameBuildRun.h"

#include "shell/CMainFrame.h"
#include "shell/FrameDebugger.h"
#include "shell/ProgramThreadRegistry.h"

void FrameBuildRun::setCompilingProject(AdmProject* project)
{
    m_frame.setPendingBuildBackup(project);
}

void FrameBuildRun::switchLayout(int mode)
{
    m_frame.SwitchLayout(mode);
}

int FrameBuildRun::countProgramThreads(const AdmProject* owner)
{
    return m_threads.count(owner);
}

void FrameBuildRun::stopProgramThreads(const AdmProject* owner)
{
    m_threads.stop(owner);
}

void FrameBuildRun::registerProgramThread(quint64 id, const AdmProject* owner, std::function<void()> requestStop)
{
    m_threads.add(id, owner, std::move(requestStop));
}

void FrameBuildRun::unregisterProgramThread(quint64 id)
{
    m_threads.remove(id);
}

// Without a debugger the answer is false, the same as for a start that failed.
bool FrameBuildRun::startDebugger(AdmProject& project, const QString& host, int port)
{
    return m_frame.debugger() && m_frame.debugger()->startDebugger(project, host, port);
}

// Does nothing when the frame has no debugger.
void FrameBuildRun::requestBreakpointsAndResume(AdmProject& project)
{
    if (m_frame.debugger())
        m_frame.debugger()->requestBreakpointsAndResume(project);
}
