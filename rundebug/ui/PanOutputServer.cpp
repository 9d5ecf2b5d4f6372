#include "rundebug/ui/PanOutputServer.h"

#include "rundebug/process/ProcessRunner.h"
#include "rundebug/ui/COutputBaseEdit.h"

PanOutputServer::PanOutputServer(QWidget* parent) : PanOutputCommandBase(parent)
{
    auto* e = new COutputBaseEdit(COutputBaseEdit::Typing::Plain, this);
    e->setObjectName(QStringLiteral("1341"));
    setCommandEdit(e);
}

void PanOutputServer::onCommandFinished()
{
    postProcessEnded(4, runner().stderrSeen());
}
