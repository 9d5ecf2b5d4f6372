#pragma once

#include "resources/ResourceIds.h"

#include <QWidget>

class CompilerPositionNavigator;
class PanError;
class PanOutputAnt;
class PanOutputBase;
class PanOutputBuild;
class PanOutputCommandBase;
class PanOutputServer;
class PanRun;
class QAction;
class QStackedWidget;
class QToolBar;

// The content of the main frame's "Outputs" pane: a toolbar over the build, run, Ant and
// server output panes, one of them shown at a time (the build pane at first).
class PanOutputs : public QWidget
{
    Q_OBJECT
public:
    // Command ids of the toolbar, kept as the actions' data.
    using Command = OutputIds::Command;
    static constexpr Command CmdShowBuild = OutputIds::CmdShowBuild, CmdShowRun = OutputIds::CmdShowRun,
                             CmdShowAnt = OutputIds::CmdShowAnt, CmdShowServer = OutputIds::CmdShowServer,
                             CmdSelectAll = OutputIds::CmdSelectAll, CmdClear = OutputIds::CmdClear;

    explicit PanOutputs(QWidget* parent = nullptr);

    // The main frame's side: where the finished notices go, where jumps to source go,
    // and the error list that the build pane fills.
    void setNoticeTarget(QObject* mainFrame);
    void setNavigator(CompilerPositionNavigator* navigator);
    void setErrorList(PanError* errorList);

    PanOutputBuild* buildPane() const { return m_build; }
    PanRun* runPane() const { return m_run; }
    PanOutputAnt* antPane() const { return m_ant; }
    PanOutputServer* serverPane() const { return m_server; }
    PanOutputCommandBase* activePane() const;

    void onShowBuildOutput();
    void onShowRunOutput();
    void onShowAntOutput();
    void onShowServerOutput();
    // Empties the active pane's edit (36033) or selects all of it (36032).
    void clearCurrentOutput();
    void selectAllCurrentOutput();

    QToolBar* toolBar() const { return m_toolBar; }
    QAction* action(int command) const;

private:
    void activate(PanOutputCommandBase* pane);

    QToolBar* m_toolBar;
    QStackedWidget* m_stack;
    PanOutputBuild* m_build;
    PanRun* m_run;
    PanOutputAnt* m_ant;
    PanOutputServer* m_server;
};
