#pragma once

#include <QString>

#include <functional>

// What the project model needs of the output panes that run programs: start a command
// line in the pane of a kind, write its own progress lines there, and learn when the
// program has ended. The run subsystem implements it over its process runner; tests use
// a recording fake or that real implementation.
class AdmProcessLauncher {
public:
    // The kinds keep the numbers of the process-ended notice.
    enum Kind { Build = 0, Run = 1, Ant = 3, Server = 4 };
    // Colours of the progress lines: 0 default, 1 green (own progress), 3 dark red (errors).
    enum Colour { Default = 0, Green = 1, Blue = 2, DarkRed = 3 };
    // kind of the ended program; errorOutput: a build that wrote to its error stream.
    using FinishedHandler = std::function<void(Kind kind, bool errorOutput)>;

    virtual ~AdmProcessLauncher() = default;

    // Starts the command line (quotes honoured) in the pane of that kind, in the working
    // folder (empty: the program's current one). True when the run was started; its end
    // is told through the finished handler, never from inside this call.
    virtual bool runCommand(Kind kind, const QString& commandLine, const QString& workingFolder = QString()) = 0;
    virtual void appendOutput(Kind kind, const QString& text, int colour) = 0;
    virtual void clearOutput(Kind kind) = 0;
    // Brings the pane of that kind to the front of the "Outputs" pane.
    virtual void showOutput(Kind kind) { (void)kind; }
    virtual bool isRunning(Kind kind) const = 0;
    // Writes console input to the running program of that kind.
    virtual bool writeInput(Kind kind, const QByteArray& bytes) { (void)kind; (void)bytes; return false; }
    // Stops the running program of that kind with every process it started.
    virtual bool stop(Kind kind) { (void)kind; return false; }
    // Stops the running program of that kind with its tree and forgets the run at once,
    // without an end notice.
    virtual void abandon(Kind kind) { (void)kind; }
    // The process id of the running program of that kind; 0 when none runs.
    virtual qint64 processId(Kind kind) const { (void)kind; return 0; }
    // Everything the pane of that kind shows since it was last emptied.
    virtual QString text(Kind kind) const { (void)kind; return QString(); }

    void setFinishedHandler(FinishedHandler handler) { m_finished = std::move(handler); }

protected:
    void notifyFinished(Kind kind, bool errorOutput)
    {
        if (m_finished)
            m_finished(kind, errorOutput);
    }

private:
    FinishedHandler m_finished;
};

// The output panes of a launcher; without one (no main window) texts are dropped and
// nothing runs. kind is an AdmProcessLauncher::Kind.
namespace AdmPanes {
void write(AdmProcessLauncher* launcher, int kind, const QString& text, int colour);
void clear(AdmProcessLauncher* launcher, int kind);
void show(AdmProcessLauncher* launcher, int kind);
bool run(AdmProcessLauncher* launcher, int kind, const QString& command);
} // namespace AdmPanes
