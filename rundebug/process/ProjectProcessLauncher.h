#pragma once

#include "project/AdmProcessLauncher.h"
#include "rundebug/process/ProcessRunner.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>

// The project model's process launcher over one process runner per output pane (build,
// run, Ant, server). Each pane keeps its text; an output sink, when set, receives every
// piece as it comes (the panes of the main frame). The finished handler learns the end
// of each run, with the error-output flag for builds only.
class ProjectProcessLauncher : public QObject, public AdmProcessLauncher {
    Q_OBJECT
public:
    using OutputSink = std::function<void(Kind kind, const QString& text, int colour)>;

    explicit ProjectProcessLauncher(QObject* parent = nullptr);
    ~ProjectProcessLauncher() override;

    bool runCommand(Kind kind, const QString& commandLine, const QString& workingFolder = QString()) override;
    void appendOutput(Kind kind, const QString& text, int colour) override;
    void clearOutput(Kind kind) override;
    bool isRunning(Kind kind) const override;
    bool writeInput(Kind kind, const QByteArray& bytes) override;
    bool stop(Kind kind) override;
    void abandon(Kind kind) override;
    qint64 processId(Kind kind) const override;

    void setOutputSink(OutputSink sink) { m_sink = std::move(sink); }
    // Everything written to the pane of that kind since it was last emptied.
    QString text(Kind kind) const override;
    ProcessRunner& runner(Kind kind);
    // The command line last started in the pane of that kind.
    QString lastCommand(Kind kind) const;

private:
    struct Pane {
        std::unique_ptr<ProcessRunner> runner;
        QString text;
        QString command;
    };
    Pane& pane(Kind kind);
    const Pane& pane(Kind kind) const;

    std::array<Pane, 5> m_panes; // indexed by kind; 2 is unused
    OutputSink m_sink;
};
