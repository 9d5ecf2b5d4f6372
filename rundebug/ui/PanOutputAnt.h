#pragma once

#include "rundebug/ui/PanOutputCommandBase.h"

// The Ant output: Ant's run with console input; "Stop Ant" stops its whole process tree.
class PanOutputAnt : public PanOutputCommandBase
{
    Q_OBJECT
public:
    explicit PanOutputAnt(QWidget* parent = nullptr);

    bool runCommand(const QString& commandLine, const QString& workingFolder = {}) override;
    // Posts the notice (3).
    void onCommandFinished() override;
    // Stops the process with that id after all its descendants (0: Ant itself and all it
    // started); the notice follows once the output has ended. Always true.
    bool terminateProcessTree(qint64 processId = 0);

    qint64 textVersionStamp() const { return m_textStamp; }

private:
    qint64 m_textStamp = 0;
};
