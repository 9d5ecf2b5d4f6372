#include "shell/FrameParseProgress.h"

#include "shell/CMainFrame.h"
#include "shell/DlgBGParsingProgress.h"
#include "shell/ShellIds.h"
#include "shell/kit/DlgProgressBar.h"
#include "shell/kit/PromptService.h"

#include "platform/ManualResetEvent.h"
#include "platform/MessageIds.h"
#include "platform/MessageLayer.h"
#include "platform/WaitWithMessagePump.h"

#include <QApplication>
#include <QDockWidget>
#include <QMetaObject>
#include <QPointer>

FrameParseProgress::~FrameParseProgress()
{
    delete m_releaseProgress.data();
}

void FrameParseProgress::sendOutlineRefresh(bool javaScriptView)
{
    // The outline pane hands the notice to its class view, or to its JavaScript view (wParam 1).
    // Posted, not sent: the view takes the model's lock to fill itself, and a send would be
    // served wherever the window's thread waits for that lock, halfway into taking it.
    QPointer<CMainFrame> frame(&m_frame);
    QMetaObject::invokeMethod(&m_frame, [frame, javaScriptView] {
        QDockWidget* outline = frame ? frame->pane(ShellIds::PaneOutline) : nullptr;
        if (QWidget* view = outline ? outline->widget() : nullptr)
            MessageLayer::send(view, MessageIds::OutlineFileParsed, javaScriptView ? 1 : 0);
    }, Qt::QueuedConnection);
}

void FrameParseProgress::showWaitCursor(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool FrameParseProgress::showParseProgress(AdmProject& project, int startCount)
{
    DlgBGParsingProgress dialog(&m_frame);
    dialog.project = &project;
    dialog.startCount = startCount;
    return PromptService::execDialog(&dialog) == QDialog::Accepted;
}

void FrameParseProgress::beginReleaseProgress(const QString& text)
{
    auto* dialog = new DlgProgressBar(&m_frame);
    dialog->SetText(text);
    m_releaseProgress = dialog;
    dialog->show();
    dialog->activateWindow();
}

void FrameParseProgress::setReleaseProgress(int percent)
{
    if (auto* dialog = qobject_cast<DlgProgressBar*>(m_releaseProgress.data()))
        dialog->SetPos(percent);
}

void FrameParseProgress::endReleaseProgress()
{
    if (m_releaseProgress) {
        ManualResetEvent never;
        WaitWithMessagePump(never, 200); // the full bar stays readable for a moment
        m_releaseProgress->hide();
        delete m_releaseProgress.data();
    }
}
