#pragma once

#include <QString>
#include <QStringList>

// Reads the server's log (what it writes to its console, one record a line with the
// continuation lines of an exception under it) for why a context failed to start: a web
// descriptor that does not parse, a class that does not load. The server then answers every
// page of the context with 404, which alone says nothing.
class TomcatContextLog {
public:
    // The failures of the latest deployment (or reload) of the context named contextName
    // ("shop" for "/shop"): each severe record's message, followed by the first line of its
    // exception when it has one. Empty when the latest deployment logged no failure.
    static QStringList failuresOf(const QString& log, const QString& contextName);
    // True when the server's log says that it has finished its start.
    static bool hasServerStarted(const QString& log);
    // How many reloads of the context the log says have completed.
    static int reloadsCompleted(const QString& log, const QString& contextName);
    // True when the latest reload of the context has started and not yet completed.
    static bool isReloading(const QString& log, const QString& contextName);
};
