#pragma once

#include "rundebug/ui/PanOutputCommandBase.h"

#include <functional>

// The application server's output.
class PanOutputServer : public PanOutputCommandBase
{
    Q_OBJECT
public:
    explicit PanOutputServer(QWidget* parent = nullptr);
    // Said when the server's program ended by a signal that nobody here sent.
    static inline const QString DiedText = QStringLiteral(">The server died: its process was ended by signal %1 (%2).\r\n");
    // Posts the notice (4; lParam: standard error was written).
    void onCommandFinished() override;

    // The menu's "Cancel Server Start": enabled while awaited() says that a run waits for its
    // server to start; cancel() ends that wait and the server.
    static inline const QString CancelStartText = QStringLiteral("Cancel Server Start");
    void setStartCancel(std::function<bool()> awaited, std::function<void()> cancel);

private:
    std::function<bool()> m_startAwaited;
    std::function<void()> m_cancelStart;
};
