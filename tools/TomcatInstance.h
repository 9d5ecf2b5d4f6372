#pragma once

// A private server instance for tests, benchmarks and the web-run tool: made with the
// system's instance maker in a temporary folder, its HTTP and shutdown ports free ports of
// the loopback interface, listening on 127.0.0.1 only.
#include "foundation/ProcessUtils.h"
#include "project/TomcatInstanceMaker.h"

#include <QString>
#include <QTemporaryDir>

class TomcatInstance
{
public:
    // A port nothing listens on right now (another program may still take it later).
    static int freePort() { return FreeLoopbackPort(); }

    // Makes the instance; false (with the reason) when the maker failed.
    bool create(QString* error = nullptr)
    {
        if (!dir_.isValid())
            return fail(error, QStringLiteral("no temporary folder"));
        base_ = dir_.path() + QStringLiteral("/tomcat");
        httpPort_ = freePort();
        controlPort_ = freePort();
        while (controlPort_ == httpPort_)
            controlPort_ = freePort();
        return TomcatInstanceMaker::create(base_, httpPort_, controlPort_, error);
    }

    QString base() const { return base_; }
    int httpPort() const { return httpPort_; }
    int controlPort() const { return controlPort_; }

private:
    static bool fail(QString* error, const QString& text)
    {
        if (error)
            *error = text;
        return false;
    }

    QTemporaryDir dir_;
    QString base_;
    int httpPort_ = 0;
    int controlPort_ = 0;
};
