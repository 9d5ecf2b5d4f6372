/*
 * Gives the pane an edit in Run typing mode and posts notice 1 when a run ends.
 */
#include "rundebug/ui/PanRun.h"

#include "rundebug/ui/COutputBaseEdit.h"

PanRun::PanRun(QWidget* parent) : PanOutputCommandBase(parent)
{
    auto* e = new COutputBaseEdit(COutputBaseEdit::Typing::Run, this);
    e->setObjectName(QStringLiteral("0"));
    setCommandEdit(e);
}

void PanRun::onCommandFinished()
{
    postProcessEnded(1, false);
}
