#pragma once

// A private server instance for tests, benchmarks and the web-run tool: made with the
// system's instance maker in a temporary folder, its HTTP and shutdown ports free ports of
// the loopback interface, listening on 127.0.0.1 only.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

class TomcatInstance
{
public:
    // A port nothing listens on right now (another program may still take it later).
    static int freePort()
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return 0;
        return probe.serverPort();
    }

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
        QProcess maker;
        maker.start(QStringLiteral("tomcat10-instance-create"),
                    {QStringLiteral("-p"), QString::number(httpPort_), QStringLiteral("-c"), QString::number(controlPort_), base_});
        if (!maker.waitForFinished(60000) || maker.exitCode() != 0)
            return fail(error, QString::fromLocal8Bit(maker.readAllStandardError()));
        // Loopback only: tests talk to 127.0.0.1 and nothing else should reach the server.
        QFile serverXml(base_ + QStringLiteral("/conf/server.xml"));
        if (!serverXml.open(QIODevice::ReadOnly))
            return fail(error, serverXml.errorString());
        QByteArray text = serverXml.readAll();
        serverXml.close();
        const QByteArray connector = "<Connector port=\"" + QByteArray::number(httpPort_) + "\"";
        text.replace(connector, connector + " address=\"127.0.0.1\"");
        if (!serverXml.open(QIODevice::WriteOnly | QIODevice::Truncate) || serverXml.write(text) != text.size())
            return fail(error, serverXml.errorString());
        return true;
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
