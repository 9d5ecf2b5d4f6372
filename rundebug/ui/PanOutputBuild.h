#pragma once

#include "rundebug/ui/PanError.h"
#include "rundebug/ui/PanOutputCommandBase.h"

// The build output: the compiler's run. Its standard error also goes to the error list,
// and a double click on a compiler message opens its source.
class PanOutputBuild : public PanOutputCommandBase
{
    Q_OBJECT
public:
    explicit PanOutputBuild(QWidget* parent = nullptr);

    void setErrorList(PanError* errorList) { m_errorList = errorList; }
    PanError* errorList() const { return m_errorList; }

    // Records the text version stamp and empties the error list before the run starts.
    bool runCommand(const QString& commandLine, const QString& workingFolder = {}) override;
    void appendOutput(const QString& text, int kind) override;
    // Completes the error list and posts the notice (0; lParam: standard error was written).
    void onCommandFinished() override;

    // Tick count at the start of the last run; 0 before the first.
    qint64 textVersionStamp() const { return m_textStamp; }

private:
    QPointer<PanError> m_errorList;
    qint64 m_textStamp = 0;
};
