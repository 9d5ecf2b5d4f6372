/*
 * Puts the build, run, Ant and server panes in a stack under one toolbar and keeps the checked
 * button, the visible pane and the keyboard focus in agreement. The show buttons lead through
 * their slots to activate(), which makes the switch. Clear and select all act on whichever pane
 * the stack currently shows. Actions are found by the command id in their data, so each needs its
 * id set before action() can return it.
 */
#include "rundebug/ui/PanOutputs.h"

#include "resources/ResourceIds.h"
#include "rundebug/ui/PanError.h"

#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanOutputAnt.h"
#include "rundebug/ui/PanOutputBuild.h"
#include "rundebug/ui/PanOutputServer.h"
#include "rundebug/ui/PanRun.h"

#include <QAction>
#include <QActionGroup>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

PanOutputs::PanOutputs(QWidget* parent)
    : QWidget(parent), m_toolBar(new QToolBar(this)), m_stack(new QStackedWidget(this)),
      m_build(new PanOutputBuild), m_run(new PanRun), m_ant(new PanOutputAnt), m_server(new PanOutputServer)
{
    m_toolBar->setObjectName(QString::number(ControlIds::OutputsToolBar));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* group = new QActionGroup(this);
    const struct {
        int id;
        const char* caption;
        const char* prompt;
        void (PanOutputs::*slot)();
    } buttons[] = {
        {CmdShowBuild, "Build", "Show Build Output", &PanOutputs::onShowBuildOutput},
        {CmdShowRun, "Run", "Show Run Output", &PanOutputs::onShowRunOutput},
        {CmdShowAnt, "Ant", "Show Ant Output", &PanOutputs::onShowAntOutput},
        {CmdShowServer, "Server", "Show Server Output", &PanOutputs::onShowServerOutput},
        {CmdClear, "Clear", "Clear current output", &PanOutputs::clearCurrentOutput},
    };
    // The show buttons share a group, exclusive by default, so checking one unchecks the others.
    // Clear stays outside it and is not checkable: pressing it leaves the mark on the visible
    // pane's button.
    for (const auto& button : buttons) {
        QAction* action = m_toolBar->addAction(QString::fromLatin1(button.caption));
        action->setData(button.id);
        action->setStatusTip(QString::fromLatin1(button.prompt));
        action->setToolTip(QString::fromLatin1(button.prompt));
        if (button.id != CmdClear) {
            action->setCheckable(true);
            group->addAction(action);
        }
        connect(action, &QAction::triggered, this, button.slot);
    }
    // Select all has no toolbar button. It is added to this widget itself, which is why action()
    // searches the widget's own actions as well as the toolbar's.
    auto* selectAll = new QAction(this);
    selectAll->setData(int(CmdSelectAll));
    connect(selectAll, &QAction::triggered, this, &PanOutputs::selectAllCurrentOutput);
    addAction(selectAll);

    m_run->setObjectName(QString::number(ControlIds::OutputsRun));
    m_build->setObjectName(QString::number(ControlIds::OutputsBuild));
    m_ant->setObjectName(QString::number(ControlIds::OutputsAnt));
    m_server->setObjectName(QString::number(ControlIds::OutputsAnt));
    // The panes were created without a parent; addWidget hands them to the stack, which then
    // deletes them with itself.
    for (QWidget* pane : {static_cast<QWidget*>(m_run), static_cast<QWidget*>(m_build),
                          static_cast<QWidget*>(m_ant), static_cast<QWidget*>(m_server)})
        m_stack->addWidget(pane);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_stack, 1);
    // Comes last because activate() needs the pane in the stack and its button on the toolbar.
    activate(m_build);
}

void PanOutputs::setNoticeTarget(QObject* mainFrame)
{
    for (PanOutputCommandBase* pane : {static_cast<PanOutputCommandBase*>(m_build),
                                       static_cast<PanOutputCommandBase*>(m_run),
                                       static_cast<PanOutputCommandBase*>(m_ant),
                                       static_cast<PanOutputCommandBase*>(m_server)})
        pane->setNoticeTarget(mainFrame);
}

// The run pane gets no navigator; jumps to source are set up for the other three only.
void PanOutputs::setNavigator(CompilerPositionNavigator* navigator)
{
    m_build->setNavigator(navigator);
    m_ant->setNavigator(navigator);
    m_server->setNavigator(navigator);
}

void PanOutputs::setErrorList(PanError* errorList)
{
    m_build->setErrorList(errorList);
}

// Null when the stack has no current widget or it is not a command pane, so callers check the
// result before using it.
PanOutputCommandBase* PanOutputs::activePane() const
{
    return qobject_cast<PanOutputCommandBase*>(m_stack->currentWidget());
}

// Returns null for an id that no action carries.
QAction* PanOutputs::action(int command) const
{
    const QList<QAction*> all = m_toolBar->actions() + actions();
    for (QAction* a : all) {
        if (a->data().toInt() == command)
            return a;
    }
    return nullptr;
}

// The pane must be one of the four and not null: the chain of comparisons ends in the server's id,
// so m_ant gives CmdShowAnt and anything unmatched gives CmdShowServer.
void PanOutputs::activate(PanOutputCommandBase* pane)
{
    m_stack->setCurrentWidget(pane);
    const int id = pane == m_build ? CmdShowBuild : pane == m_run ? CmdShowRun : pane == m_ant ? CmdShowAnt : CmdShowServer;
    // setChecked does not emit triggered, so marking the button here does not call the slot and
    // activate() again.
    if (QAction* button = action(id))
        button->setChecked(true);
    if (pane->edit())
        pane->edit()->setFocus();
    update();
}

void PanOutputs::onShowBuildOutput()
{
    activate(m_build);
}

void PanOutputs::onShowRunOutput()
{
    activate(m_run);
}

void PanOutputs::onShowAntOutput()
{
    activate(m_ant);
}

void PanOutputs::onShowServerOutput()
{
    activate(m_server);
}

void PanOutputs::clearCurrentOutput()
{
    if (PanOutputCommandBase* pane = activePane(); pane && pane->edit())
        pane->edit()->clearAll();
}

void PanOutputs::selectAllCurrentOutput()
{
    if (PanOutputCommandBase* pane = activePane(); pane && pane->edit())
        pane->edit()->selectAll();
}
