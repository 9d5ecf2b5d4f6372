#include "project/TomcatInstanceMaker.h"
#include "foundation/RegularFile.h"

#include "foundation/FileUtils.h"
#include "foundation/XmlDocument.h"
#include "project/AdmServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <tinyxml.h>

namespace {
// How long the maker may take (it copies a few configuration files).
constexpr int kMakerTimeoutMs = 60000;

// An empty path means no override. The static lives inside the function, so it is built on first
// use whatever the order of static initialisation.
QString& programOverride()
{
    static QString path;
    return path;
}

// Hands back false so that a caller can report and leave in one return statement; error may be
// null.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text.trimmed();
    return false;
}
} // namespace

QString TomcatInstanceMaker::program()
{
    if (!programOverride().isEmpty())
        return programOverride();
    return QStandardPaths::findExecutable(QStringLiteral("tomcat10-instance-create"));
}

void TomcatInstanceMaker::setProgram(const QString& path)
{
    programOverride() = path;
}

bool TomcatInstanceMaker::available()
{
    const QString maker = program();
    return !maker.isEmpty() && QFileInfo(maker).isExecutable()
           && QFileInfo(AdmServerTC::systemServerHome() + QStringLiteral("/bin/catalina.sh")).isFile();
}

bool TomcatInstanceMaker::isInstance(const QString& folder)
{
    return QFileInfo(folder + QStringLiteral("/conf/server.xml")).isFile();
}

bool TomcatInstanceMaker::create(const QString& folder, int httpPort, int controlPort, QString* error)
{
    if (!available())
        return fail(error, QStringLiteral("The server instance maker %1 is not installed.")
                               .arg(program().isEmpty() ? QStringLiteral("tomcat10-instance-create") : program()));
    // Both ports belong to one server, so 8080 with 8080 is refused just as 0 or 65536 is.
    if (httpPort <= 0 || httpPort > 65535 || controlPort <= 0 || controlPort > 65535 || httpPort == controlPort)
        return fail(error, QStringLiteral("The ports %1 and %2 cannot serve a server instance.").arg(httpPort).arg(controlPort));
    // The maker wants a folder that does not exist yet; an empty one is made again by it.
    const QDir existing(folder);
    if (existing.exists()) {
        // Hidden and system entries count too, so a folder holding just a dot file is reported as
        // not empty.
        if (!existing.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            return fail(error, QStringLiteral("The folder %1 is not empty.").arg(folder));
        if (!QDir().rmdir(folder))
            return fail(error, QStringLiteral("The folder %1 cannot be replaced.").arg(folder));
    }
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QProcess maker;
    maker.setProcessChannelMode(QProcess::MergedChannels);
    maker.start(program(), {QStringLiteral("-p"), QString::number(httpPort), QStringLiteral("-c"), QString::number(controlPort), folder});
    // A maker that did not start, ran out of time, crashed or returned non-zero ends up here. Its
    // merged output is the reason; when it wrote nothing, Qt's own error text stands in.
    if (!maker.waitForFinished(kMakerTimeoutMs) || maker.exitStatus() != QProcess::NormalExit || maker.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(maker.readAll());
        if (maker.state() != QProcess::NotRunning)
            maker.kill();
        return fail(error, said.isEmpty() ? maker.errorString() : said);
    }
    // Loopback only: the server is the developer's, nothing else should reach it.
    const QString serverXml = folder + QStringLiteral("/conf/server.xml");
    QString readError;
    const std::optional<QByteArray> read = RegularFile::readWhole(serverXml, &readError);
    if (!read)
        return fail(error, readError);
    QByteArray text = *read;
    // The closing quote keeps port 80 from matching a connector on port 8080.
    const QByteArray connector = "<Connector port=\"" + QByteArray::number(httpPort) + "\"";
    if (!text.contains(connector))
        return fail(error, QStringLiteral("The server instance in %1 has no connector on port %2.").arg(folder).arg(httpPort));
    text.replace(connector, connector + " address=\"127.0.0.1\"");
    QString reason;
    if (!writeFileAtomically(serverXml, text, &reason))
        return fail(error, reason);
    return true;
}

int TomcatInstanceMaker::httpPort(const QString& folder)
{
    TiXmlDocument doc;
    if (!LoadXmlFile(doc, folder + QStringLiteral("/conf/server.xml")))
        return 0;
    const TiXmlElement* server = doc.FirstChildElement("Server");
    for (const TiXmlElement* service = server ? server->FirstChildElement("Service") : nullptr; service;
         service = service->NextSiblingElement("Service")) {
        for (const TiXmlElement* c = service->FirstChildElement("Connector"); c; c = c->NextSiblingElement("Connector")) {
            const char* protocol = c->Attribute("protocol");
            // A connector without a protocol attribute counts as HTTP; one with "AJP/1.3" is
            // passed over.
            if (protocol && QByteArray(protocol).startsWith("AJP"))
                continue;
            int port = 0;
            // A port that does not parse as a number, or is 0 or negative, sends the search on to
            // the next connector.
            if (c->QueryIntAttribute("port", &port) == TIXML_SUCCESS && port > 0)
                return port;
        }
    }
    return 0;
}
