/*
 * Runs the project model's commands in the output panes, one pane for each kind. Nearly every call
 * first finds the pane through pane(), then passes the work to it, its edit or its process runner.
 * Without a pane, calls do nothing or return false, 0 or an empty text, so the launcher can
 * outlive the panes.
 */
#include "shell/OutputPaneLauncher.h"

#include "rundebug/process/ProcessRunner.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanOutputAnt.h"
#include "rundebug/ui/PanOutputBuild.h"
#include "rundebug/ui/PanOutputServer.h"
#include "rundebug/ui/PanOutputs.h"
#include "rundebug/ui/PanRun.h"

OutputPaneLauncher::OutputPaneLauncher(PanOutputs* outputs, std::function<void(Kind)> show)
    : m_outputs(outputs), m_show(std::move(show))
{
}

PanOutputCommandBase* OutputPaneLauncher::pane(Kind kind) const
{
    // The QPointer turns null when the panes are destroyed, so this check covers shutdown too.
    if (!m_outputs)
        return nullptr;
    switch (kind) {
    case Build: return m_outputs->buildPane();
    case Run: return m_outputs->runPane();
    case Ant: return m_outputs->antPane();
    case Server: return m_outputs->serverPane();
    }
    return nullptr;
}

bool OutputPaneLauncher::runCommand(Kind kind, const QString& commandLine, const QString& workingFolder)
{
    PanOutputCommandBase* p = pane(kind);
    return p && p->runCommand(commandLine, workingFolder);
}

void OutputPaneLauncher::appendOutput(Kind kind, const QString& text, int colour)
{
    // The launcher's colours are the edit's text kinds (green progress, dark red errors).
    if (PanOutputCommandBase* p = pane(kind))
        p->appendOutput(text, colour);
}

void OutputPaneLauncher::clearOutput(Kind kind)
{
    if (PanOutputCommandBase* p = pane(kind); p && p->edit())
        p->edit()->clearAll();
}

void OutputPaneLauncher::showOutput(Kind kind)
{
    // Calling an empty std::function would throw, so a launcher built without a show callback
    // ignores the request.
    if (m_show)
        m_show(kind);
}

bool OutputPaneLauncher::isRunning(Kind kind) const
{
    PanOutputCommandBase* p = pane(kind);
    return p && p->isRunning();
}

bool OutputPaneLauncher::writeInput(Kind kind, const QByteArray& bytes)
{
    PanOutputCommandBase* p = pane(kind);
    return p && p->runner().writeInput(bytes);
}

bool OutputPaneLauncher::stop(Kind kind)
{
    PanOutputCommandBase* p = pane(kind);
    // False also when nothing was running, so it does not by itself mean that a stop failed.
    if (!p || !p->isRunning())
        return false;
    // Ant is stopped through its pane's own method, the other kinds directly through their runner.
    if (kind == Ant && m_outputs)
        return m_outputs->antPane()->terminateProcessTree(0);
    return p->runner().terminateProcessTree();
}

void OutputPaneLauncher::abandon(Kind kind)
{
    if (PanOutputCommandBase* p = pane(kind))
        p->runner().abandon();
}

qint64 OutputPaneLauncher::processId(Kind kind) const
{
    PanOutputCommandBase* p = pane(kind);
    // 0 stands for no pane.
    return p ? p->runner().processId() : 0;
}

QString OutputPaneLauncher::text(Kind kind) const
{
    PanOutputCommandBase* p = pane(kind);
    return p && p->edit() ? p->edit()->toPlainText() : QString();
}
