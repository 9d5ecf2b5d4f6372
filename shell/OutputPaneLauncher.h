#pragma once

#include "project/AdmProcessLauncher.h"

#include <QPointer>

#include <functional>

class PanOutputCommandBase;
class PanOutputs;

// The project model's process launcher over the output panes of the main frame's
// "Outputs" pane: each kind runs in its own pane, whose end reaches the main frame as the
// process-ended message (the panes post it), so the build queue moves on from there.
class OutputPaneLauncher : public AdmProcessLauncher
{
public:
    // show brings the pane of a kind to the front (the main frame shows its dock too).
    OutputPaneLauncher(PanOutputs* outputs, std::function<void(Kind)> show);

    bool runCommand(Kind kind, const QString& commandLine, const QString& workingFolder = QString()) override;
    void appendOutput(Kind kind, const QString& text, int colour) override;
    void clearOutput(Kind kind) override;
    void showOutput(Kind kind) override;
    bool isRunning(Kind kind) const override;
    bool writeInput(Kind kind, const QByteArray& bytes) override;
    bool stop(Kind kind) override;
    void abandon(Kind kind) override;
    qint64 processId(Kind kind) const override;
    QString text(Kind kind) const override;

    // The pane of a kind; none for an unknown kind or once the panes are gone.
    PanOutputCommandBase* pane(Kind kind) const;

private:
    QPointer<PanOutputs> m_outputs;
    std::function<void(Kind)> m_show;
};
