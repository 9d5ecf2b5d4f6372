// The main frame's side of the projects' background parse: error-state and outline
// messages, the progress dialogs and the list of the program's auxiliary threads.

#include "shell/CMainFrame.h"

#include "shell/DlgBGParsingProgress.h"
#include "shell/DlgProgressBar.h"
#include "shell/PromptService.h"
#include "shell/ShellIds.h"

#include "foundation/Log.h"
#include "platform/ManualResetEvent.h"
#include "platform/MessageIds.h"
#include "platform/MessageLayer.h"
#include "platform/WaitWithMessagePump.h"
#include "project/AdmProject.h"

#include <QApplication>
#include <QDockWidget>

#include <vector>

void CMainFrame::postFileErrorState(AdmTreeItem item, bool hasErrors)
{
    MessageLayer::post(this, MessageIds::FileErrorState, item, hasErrors ? 1 : 0);
}

void CMainFrame::sendOutlineRefresh(bool javaScriptView)
{
    // The outline pane holds the class view or the JavaScript view, whichever shows the file.
    (void)javaScriptView;
    MessageLayer::sendCall([this]() -> qintptr {
        QDockWidget* outline = pane(ShellIds::PaneOutline);
        QWidget* view = outline ? outline->widget() : nullptr;
        return view ? MessageLayer::send(view, MessageIds::OutlineFileParsed) : 0;
    });
}

void CMainFrame::showWaitCursor(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool CMainFrame::showParseProgress(AdmProject& project, int startCount)
{
    DlgBGParsingProgress dialog(this);
    dialog.project = &project;
    dialog.startCount = startCount;
    return PromptService::execDialog(&dialog) == QDialog::Accepted;
}

void CMainFrame::beginReleaseProgress(const QString& text)
{
    auto* dialog = new DlgProgressBar(this);
    dialog->SetText(text);
    m_releaseProgress = dialog;
    dialog->show();
    dialog->activateWindow();
}

void CMainFrame::setReleaseProgress(int percent)
{
    if (auto* dialog = qobject_cast<DlgProgressBar*>(m_releaseProgress.data()))
        dialog->SetPos(percent);
}

void CMainFrame::endReleaseProgress()
{
    if (m_releaseProgress) {
        ManualResetEvent never;
        WaitWithMessagePump(never, 200); // the full bar stays readable for a moment
        m_releaseProgress->hide();
        delete m_releaseProgress.data();
    }
}

void CMainFrame::RegisterWinThread(quint64 id, const AdmProject* owner, std::function<void()> requestStop)
{
    QLOG_INFO(ThreadSync) << "starting VemtoWinThread " << id;
    std::lock_guard<std::mutex> lock(m_threadListLock);
    m_programThreads.append(ProgramThread{id, owner, std::move(requestStop)});
}

void CMainFrame::UnregisterWinThread(quint64 id)
{
    QLOG_INFO(ThreadSync) << "ending VemtoWinThread " << id;
    std::lock_guard<std::mutex> lock(m_threadListLock);
    for (int i = 0; i < m_programThreads.size(); ++i)
        if (m_programThreads[i].id == id) {
            m_programThreads.removeAt(i);
            return;
        }
}

int CMainFrame::countProgramThreads(const AdmProject* owner)
{
    std::lock_guard<std::mutex> lock(m_threadListLock);
    int n = 0;
    for (const ProgramThread& t : m_programThreads)
        if (t.owner == owner)
            ++n;
    return n;
}

void CMainFrame::stopProgramThreads(const AdmProject* owner)
{
    std::vector<std::function<void()>> requests;
    {
        std::lock_guard<std::mutex> lock(m_threadListLock);
        for (const ProgramThread& t : m_programThreads)
            if (t.owner == owner && t.requestStop)
                requests.push_back(t.requestStop);
    }
    // Outside the lock: a thread may unregister while it is asked.
    for (const auto& request : requests)
        request();
    // Asked, not forced: a thread that does not end in time is left running and logged.
    ManualResetEvent never;
    for (int slice = 0; slice < 100 && countProgramThreads(owner) > 0; ++slice)
        WaitWithMessagePump(never, 20);
    std::lock_guard<std::mutex> lock(m_threadListLock);
    for (const ProgramThread& t : m_programThreads)
        if (t.owner == owner)
            QLOG_WARNING(ThreadSync) << "VemtoWinThread " << t.id << " did not end with its project";
}
