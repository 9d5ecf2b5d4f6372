// The main frame's list of the program's auxiliary threads (process runners, server waits).

#include "shell/CMainFrame.h"

#include "shell/ProgramThreadRegistry.h"

void CMainFrame::RegisterWinThread(quint64 id, const AdmProject* owner, std::function<void()> requestStop)
{
    m_programThreads->add(id, owner, std::move(requestStop));
}

void CMainFrame::UnregisterWinThread(quint64 id)
{
    m_programThreads->remove(id);
}
