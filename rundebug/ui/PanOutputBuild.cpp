/*
 * Runs the compiler and feeds its standard error to both the edit and the error list. Each run
 * takes one tick stamp, shared by pane and list, so a double click in either refers to the same
 * state of the sources.
 */
#include "rundebug/ui/PanOutputBuild.h"

#include "platform/TickClock.h"
#include "rundebug/process/ProcessRunner.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanError.h"

#include <QThread>

PanOutputBuild::PanOutputBuild(QWidget* parent) : PanOutputCommandBase(parent)
{
    auto* e = new COutputBaseEdit(COutputBaseEdit::Typing::Plain, this);
    e->setObjectName(QStringLiteral("1128"));
    e->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
    setCommandEdit(e);
    connect(e, &COutputBaseEdit::lineDoubleClicked, this,
            [this](int block) { jumpFromLine(block, false, m_textStamp); });
}

bool PanOutputBuild::runCommand(const QString& commandLine, const QString& workingFolder)
{
    // A busy runner refuses here, before the rows and stamp of the build in progress could be
    // lost.
    if (isRunning())
        return false;
    m_textStamp = TickClock::now();
    if (m_errorList) {
        m_errorList->clearErrors();
        m_errorList->setTextVersionStamp(m_textStamp);
    }
    return PanOutputCommandBase::runCommand(commandLine, workingFolder);
}

void PanOutputBuild::appendOutput(const QString& text, int kind)
{
    // The queued call comes back through this override, so returning here keeps the text from
    // being parsed twice, and the list is only touched on the pane's thread.
    if (QThread::currentThread() != thread()) {
        PanOutputBase::appendOutput(text, kind);  // queued back to this thread
        return;
    }
    PanOutputBase::appendOutput(text, kind);
    if (kind == ProcessRunner::StandardErrorKind && m_errorList)
        m_errorList->parseCompilerOutput(text);
}

void PanOutputBuild::onCommandFinished()
{
    // The last lines of the compiler may complete a message; nothing waits after the build.
    if (m_errorList)
        m_errorList->completeCompilerOutput();
    postProcessEnded(0, runner().stderrSeen());
}
