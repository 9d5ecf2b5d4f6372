/*
 * Shows the server's output, opens a page's error on a double click, and adds an entry to the
 * edit's menu that cancels a pending server start. When the run ends, a death by signal is written
 * to the pane before notice 4 is posted.
 */
#include "rundebug/ui/PanOutputServer.h"

#include <cstring>

#include "rundebug/process/ProcessRunner.h"
#include "rundebug/ui/COutputBaseEdit.h"

#include <QMenu>

PanOutputServer::PanOutputServer(QWidget* parent) : PanOutputCommandBase(parent)
{
    auto* e = new COutputBaseEdit(COutputBaseEdit::Typing::Plain, this);
    e->setObjectName(QStringLiteral("1341"));
    setCommandEdit(e);
    // A page the server could not compile or run opens at its line.
    connect(e, &COutputBaseEdit::lineDoubleClicked, this, [this](int block) { jumpFromServerLine(block); });
    e->setMenuExtension([this](QMenu* menu) {
        menu->addSeparator();
        QAction* cancel = menu->addAction(CancelStartText);
        // Both functions are tested before the call, since calling an empty std::function throws;
        // until setStartCancel has run, the entry stays disabled.
        cancel->setEnabled(m_startAwaited && m_cancelStart && m_startAwaited());
        // Asked again on the click: the wait may have ended while the menu was open.
        connect(cancel, &QAction::triggered, this, [this] {
            if (m_startAwaited && m_cancelStart && m_startAwaited())
                m_cancelStart();
        });
    });
}

void PanOutputServer::setStartCancel(std::function<bool()> awaited, std::function<void()> cancel)
{
    m_startAwaited = std::move(awaited);
    m_cancelStart = std::move(cancel);
}

void PanOutputServer::onCommandFinished()
{
    // A server killed from outside (or crashed) says so once.
    if (const int signal = runner().killedBySignal(); signal > 0)
        appendOutput(DiedText.arg(signal).arg(QString::fromLocal8Bit(::strsignal(signal))), ProcessRunner::StandardErrorKind);
    postProcessEnded(4, runner().stderrSeen());
}
