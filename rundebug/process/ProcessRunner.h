#pragma once

#include "foundation/ProcessUtils.h"

#include <QObject>
#include <QProcess>
#include <QString>

#include <memory>

class QSocketNotifier;
class QTimer;

// Runs one program at a time for an output pane: its own process group, standard output
// and error read through pipes of our own (so output of children that outlive the
// launched program is still read), each decoded by its own stateful UTF-8 decoder, and
// console input written to its standard input. finished() comes only once the program
// has ended and both output streams have reached their end (or, once one has ended, after
// a short grace for the other), so no late output is lost.
//
// Lives on the user-interface thread: the pipes are read from its event loop.
class ProcessRunner : public QObject
{
    Q_OBJECT
public:
    // Output kinds, as the panes colour them.
    static constexpr int StandardOutputKind = 0;
    static constexpr int StandardErrorKind = 2;
    // How long the second stream may stay open after the program and the first stream ended.
    static constexpr int SecondStreamGraceMs = 1000;

    explicit ProcessRunner(QObject* parent = nullptr);
    // A run still going is stopped with its whole tree, without a finished notice.
    ~ProcessRunner() override;

    // Starts the command line (split like a shell would, quotes honoured) in the working
    // folder (empty: the current one). Always true: a program that cannot start is reported
    // as standard-error output followed by finished(). Refused (false) while a run lasts.
    bool start(const QString& commandLine, const QString& workingFolder = {});

    // True from a successful start until finished().
    bool isRunning() const { return m_running; }
    // True while a run has not yet delivered finished() (also while a start is pending).
    bool isBusy() const { return m_busy; }
    // The launched program's process id; 0 when none runs.
    qint64 processId() const;
    // Set once a chunk arrived on standard error; stays readable until the next start.
    bool stderrSeen() const { return m_stderrSeen; }

    // Writes bytes to the program's standard input. False when no program runs.
    bool writeInput(const QByteArray& bytes);

    // Reads the program's output at once, also from a caller that keeps the event loop
    // waiting, until the output since the start holds the text, both streams have ended or
    // the time is out. What is read goes out through output() as ever. True when seen.
    bool waitForOutput(const QString& text, int timeoutMs);

    // Stops the process with that id after all its descendants (0: the launched program
    // and everything it started). finished() still follows once the streams have ended.
    bool terminateProcessTree(qint64 processId = 0);

    // Stops the run's tree and drops the run without a finished notice (used when the
    // owner goes away or the project is released).
    void abandon();
    // The signal that ended the last run's program when nobody here asked it to stop (a
    // kill from outside, a crash): its number, also as the 128 + number exit code a shell or
    // a JVM gives; 0 otherwise. Readable from finished() until the next start.
    int killedBySignal() const { return m_killedBy; }

signals:
    // A decoded piece of output: kind StandardOutputKind or StandardErrorKind.
    void output(const QString& text, int kind);
    // The run and both of its output streams have ended.
    void finished(bool stderrSeen);

private:
    struct Stream;
    void readStream(Stream& stream);
    void closeStream(Stream& stream);
    void onProcessFinished();
    void onProcessError(QProcess::ProcessError error);
    void checkFinished();
    void finishRun();
    void releaseRun();

    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<Stream> m_out;
    std::unique_ptr<Stream> m_err;
    QTimer* m_graceTimer = nullptr;
    ProcessOutputDecoder m_decoder;
    QString m_recentOutput;  // the end of what the run wrote, for waitForOutput
    qint64 m_processId = 0;
    bool m_running = false;
    bool m_busy = false;
    bool m_processEnded = false;
    bool m_stderrSeen = false;
    bool m_finishing = false;
    bool m_stopAsked = false;
    int m_killedBy = 0;
};
