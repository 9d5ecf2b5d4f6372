#pragma once

#include "rundebug/ui/PanOutputBase.h"

#include <QPointer>
#include <QStringList>

class CompilerPositionNavigator;
class ProcessRunner;

// An output pane that runs one program at a time: shows what it writes, passes lines typed
// after the output to its standard input and reports its end (onCommandFinished).
class PanOutputCommandBase : public PanOutputBase
{
    Q_OBJECT
public:
    explicit PanOutputCommandBase(QWidget* parent = nullptr);
    // A run still going is stopped with its process tree, without a notice.
    ~PanOutputCommandBase() override;

    // Starts the command line in the working folder (empty: the current one). True when
    // it was taken; a program that cannot start shows the system's error text and still
    // gets its finished notice. Refused while the pane's previous run lasts.
    virtual bool runCommand(const QString& commandLine, const QString& workingFolder = {});
    COutputBaseEdit* getEdit() const { return edit(); }

    // Writes the text typed from the input start up to the caret to the program as UTF-8
    // and moves the input start to the caret.
    void sendInputLine();

    bool isRunning() const;
    ProcessRunner& runner() const { return *m_runner; }

    // The window that receives the finished notices (the main frame), and the editors'
    // side of the jumps from compiler messages.
    void setNoticeTarget(QObject* target) { m_noticeTarget = target; }
    QObject* noticeTarget() const { return m_noticeTarget; }
    void setNavigator(CompilerPositionNavigator* navigator) { m_navigator = navigator; }
    CompilerPositionNavigator* navigator() const { return m_navigator; }

signals:
    // After onCommandFinished: the run and its output have ended.
    void commandFinished();

protected:
    // Installs the pane's edit and routes its Enter to sendInputLine.
    void setCommandEdit(COutputBaseEdit* edit);
    // Posts the finished notice to the notice target.
    void postProcessEnded(int which, bool flag) const;
    // Opens the compiler message on the given line of the edit (build and Ant panes).
    void jumpFromLine(int blockNumber, bool antPrefixed, qint64 textStamp);
    // Opens the compiler message or the server's report of a page on the given line (server pane).
    void jumpFromServerLine(int blockNumber);

private:
    // The edit's line at the block number and the few after it.
    QStringList linesFrom(int blockNumber) const;

    ProcessRunner* m_runner;
    QPointer<QObject> m_noticeTarget;
    CompilerPositionNavigator* m_navigator = nullptr;
};
