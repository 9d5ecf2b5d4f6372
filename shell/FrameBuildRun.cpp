#include "shell/FrameBuildRun.h"

#include "shell/CMainFrame.h"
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
