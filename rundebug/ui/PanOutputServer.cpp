#include "rundebug/ui/PanOutputServer.h"

#include "rundebug/process/ProcessRunner.h"
#include "rundebug/ui/COutputBaseEdit.h"

PanOutputServer::PanOutputServer(QWidget* parent) : PanOutputCommandBase(parent)
{
    auto* e = new COutputBaseEdit(COutputBaseEdit::Typing::Plain, this);
    e->setObjectName(QStringLiteral("1341"));
    setCommandEdit(e);
    // A page the server could not compile or run opens at its line.
    connect(e, &COutputBaseEdit::lineDoubleClicked, this, [this](int block) { jumpFromServerLine(block); });
}

void PanOutputServer::onCommandFinished()
{
    postProcessEnded(4, runner().stderrSeen());
}
