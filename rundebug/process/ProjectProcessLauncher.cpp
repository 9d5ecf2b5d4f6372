/*
 * Routes each call to the runner of the pane its kind names, and brings that runner's output and
 * end back through signals wired once in the constructor. Output takes one path, whether it comes
 * from a program or from a caller: appendOutput keeps it, then hands it to the sink.
 */
#include "rundebug/process/ProjectProcessLauncher.h"

ProjectProcessLauncher::ProjectProcessLauncher(QObject* parent) : QObject(parent)
{
    for (Kind kind : {Build, Run, Ant, Server}) {
        Pane& p = pane(kind);
        p.runner = std::make_unique<ProcessRunner>();
        connect(p.runner.get(), &ProcessRunner::output, this,
                [this, kind](const QString& text, int colour) { appendOutput(kind, text, colour); });
        // A Run that wrote to standard error still reports false here; the same output from a
        // Build reports true.
        connect(p.runner.get(), &ProcessRunner::finished, this,
                [this, kind](bool stderrSeen) { notifyFinished(kind, kind == Build && stderrSeen); });
    }
}

ProjectProcessLauncher::~ProjectProcessLauncher() = default;

ProjectProcessLauncher::Pane& ProjectProcessLauncher::pane(Kind kind)
{
    return m_panes.at(size_t(kind));
}

const ProjectProcessLauncher::Pane& ProjectProcessLauncher::pane(Kind kind) const
{
    return m_panes.at(size_t(kind));
}

bool ProjectProcessLauncher::runCommand(Kind kind, const QString& commandLine, const QString& workingFolder)
{
    Pane& p = pane(kind);
    p.command = commandLine;
    return p.runner->start(commandLine, workingFolder);
}

void ProjectProcessLauncher::appendOutput(Kind kind, const QString& text, int colour)
{
    // Stored before the sink is called, so a sink that reads text() already finds this piece in
    // it.
    pane(kind).text += text;
    if (m_sink)
        m_sink(kind, text, colour);
}

void ProjectProcessLauncher::clearOutput(Kind kind)
{
    pane(kind).text.clear();
}

bool ProjectProcessLauncher::isRunning(Kind kind) const
{
    // Busy rather than running, so a start still pending counts too.
    return pane(kind).runner->isBusy();
}

bool ProjectProcessLauncher::writeInput(Kind kind, const QByteArray& bytes)
{
    return pane(kind).runner->writeInput(bytes);
}

bool ProjectProcessLauncher::stop(Kind kind)
{
    return pane(kind).runner->terminateProcessTree();
}

void ProjectProcessLauncher::abandon(Kind kind)
{
    // Unlike after stop, no finished notice follows.
    pane(kind).runner->abandon();
}

qint64 ProjectProcessLauncher::processId(Kind kind) const
{
    return pane(kind).runner->processId();
}

QString ProjectProcessLauncher::text(Kind kind) const
{
    return pane(kind).text;
}

ProcessRunner& ProjectProcessLauncher::runner(Kind kind)
{
    return *pane(kind).runner;
}

QString ProjectProcessLauncher::lastCommand(Kind kind) const
{
    return pane(kind).command;
}
