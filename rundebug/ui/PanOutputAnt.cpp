/*
 * Runs Ant with console input and stamps each start with a tick count, which goes along when a
 * double-clicked line is resolved to a source position.
 */
#include "rundebug/ui/PanOutputAnt.h"

#include "platform/TickClock.h"
#include "rundebug/process/ProcessRunner.h"
#include "rundebug/ui/COutputBaseEdit.h"

PanOutputAnt::PanOutputAnt(QWidget* parent) : PanOutputCommandBase(parent)
{
    auto* e = new COutputBaseEdit(COutputBaseEdit::Typing::Ant, this);
    e->setObjectName(QStringLiteral("1341"));
    setCommandEdit(e);
    connect(e, &COutputBaseEdit::lineDoubleClicked, this,
            [this](int block) { jumpFromLine(block, true, m_textStamp); });
}

bool PanOutputAnt::runCommand(const QString& commandLine, const QString& workingFolder)
{
    // Tested before the stamp is taken, so a refused start leaves the stamp of the output still
    // shown unchanged.
    if (isRunning())
        return false;
    m_textStamp = TickClock::now();
    return PanOutputCommandBase::runCommand(commandLine, workingFolder);
}

void PanOutputAnt::onCommandFinished()
{
    postProcessEnded(3, false);
}

bool PanOutputAnt::terminateProcessTree(qint64 processId)
{
    return runner().terminateProcessTree(processId);
}
