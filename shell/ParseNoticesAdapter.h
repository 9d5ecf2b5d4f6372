#pragma once

#include "analysis/ParseNotificationSink.h"

#include <QPointer>

class QObject;

// Hands the parse notices of the source files to the main window: each becomes a posted
// message (parses run on worker threads), which shows or removes the parsing marker. Once the
// window is gone the notices go nowhere.
class ParseNoticesAdapter final : public ParseNotificationSink
{
public:
    explicit ParseNoticesAdapter(QObject* mainWindow) : m_target(mainWindow) {}

    void parseStarted() override;
    void parseEnded() override;

private:
    QPointer<QObject> m_target;
};
