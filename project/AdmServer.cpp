/*
 * Runs web applications on Tomcat instances and keeps the profiles that describe them. A profile
 * holds a home folder, a port and libraries; the Tomcat kind adds command lines built around
 * catalina.sh. For a run, deploy writes the context file, sets the environment the script reads,
 * starts the command in the server pane and then marks the profile started; the stop methods clear
 * that mark and act on the same pane. prepareInstance can change the port, so the port is settled
 * only once it has returned. Profiles are saved by toXml and rebuilt by serverFromXml.
 */
#include "project/AdmServer.h"
#include "foundation/RegularFile.h"

#include "foundation/FileUtils.h"
#include "foundation/PathUtils.h"
#include "foundation/ProcessUtils.h"
#include "project/AdmClasspath.h"
#include "project/AdmLibrary.h"
#include "project/AdmProcessLauncher.h"
#include "project/AdmXml.h"
#include "project/PortField.h"
#include "project/TomcatInstanceMaker.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <tinyxml.h>

namespace {
// Counting starts at 1, so a lookup of serial 0 finds no profile. The counter is atomic, so two
// profiles made on different threads still get different numbers.
std::atomic<quint64> g_nextSerial{1};
// How long the stop command may take before the server pane stops what is left itself.
constexpr int kStopGraceMs = 4000;
// How often the server looks for changed classes of an application it reloads (seconds).
constexpr int kReloadCheckSeconds = 1;

// Keeps a path with spaces in one piece on a command line.
QString quoted(const QString& path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}
} // namespace

// Every construction takes a fresh serial, clones included, so a copy is not found under the
// serial of its source.
AdmServer::AdmServer() : m_serial(g_nextSerial++) {}

// The atomic members rule out a copy constructor, so the fields are carried over by hand. The copy
// starts as not started, with isCore false and its own serial.
std::unique_ptr<AdmServer> AdmServer::clone() const
{
    auto copy = std::make_unique<AdmServer>();
    copy->setHomePath(m_homePath);
    copy->setPort(getPort());
    return copy;
}

bool AdmServer::equals(const AdmServer& other) const
{
    return getName() == other.getName() && m_homePath == other.m_homePath && getPort() == other.getPort();
}

// The attribute names here have to match those serverFromXml reads. The element is returned by
// value and owns its copy of the library section.
TiXmlElement AdmServer::toXml() const
{
    TiXmlElement e("serverprofile");
    AdmXml::setAttr(&e, "type", QString::number(getType()));
    AdmXml::setAttr(&e, "name", getName());
    AdmXml::setAttr(&e, "homepath", m_homePath);
    AdmXml::setAttr(&e, "port", QString::number(getPort()));
    e.InsertEndChild(libcontainersToXml(m_containers));
    return e;
}

QString AdmServer::getClasspath(bool plain) const
{
    QString text;
    for (AdmLibraryContainer* c : m_containers.items()) {
        // An entry /a/b.jar adds "/a/b.jar": with its quotes, or /a/b.jar: when plain. The colon
        // follows the last entry too, and a container of neither kind adds nothing.
        if (auto* entry = dynamic_cast<AdmClasspath*>(c))
            text += (plain ? entry->getPath() : quoted(entry->getPath())) + QLatin1Char(':');
        else if (auto* lib = dynamic_cast<AdmLibrary*>(c))
            text += lib->getClasspathText(plain);
    }
    return text;
}

void AdmServer::getLibraryPaths(QStringList& paths) const
{
    paths += entryPathsOf(m_containers);
}

bool AdmServer::isPortInUse() const
{
    return IsPortInUse(getPort(), QString());
}

void AdmServer::stopServer(AdmProcessLauncher* launcher)
{
    if (!isStarted())
        return;
    // Taken before the stop command goes out, while the server is still up, because the wait below
    // needs it. 0 means there is no process to wait for.
    const qint64 serverPid = launcher ? launcher->processId(AdmProcessLauncher::Server) : 0;
    const QString command = stop();
    if (!command.isEmpty()) {
        qint64 stopPid = 0;
        LaunchProcess(command, &stopPid);
    }
    // Cleared before the wait, so other readers already see the server as stopped while its
    // process is still ending.
    setStarted(false);
    if (!launcher || !serverPid)
        return;
    // The server ends by itself once the stop command reached it; what is still running
    // after the grace is stopped with its whole tree.
    QDeadlineTimer grace(kStopGraceMs);
    // Looks every 50 ms, so about 80 times at most within the 4000 ms, and this thread is blocked
    // meanwhile. A server that ends early ends the wait early.
    while (IsProcessRunning(serverPid) && !grace.hasExpired())
        QThread::msleep(50);
    // The loop ends for either of two reasons, so the process is checked once more before the pane
    // stops it.
    if (IsProcessRunning(serverPid))
        launcher->stop(AdmProcessLauncher::Server);
}

void AdmServer::stopStartingServer(AdmProcessLauncher* launcher)
{
    if (!isStarted())
        return;
    setStarted(false);
    if (launcher)
        launcher->stop(AdmProcessLauncher::Server);
}

// There is no isStarted check here, unlike in the other two stops: a process the pane still runs
// is abandoned even when the mark was cleared before.
void AdmServer::stopForRestart(AdmProcessLauncher* launcher)
{
    setStarted(false);
    if (launcher && launcher->isRunning(AdmProcessLauncher::Server))
        launcher->abandon(AdmProcessLauncher::Server);
}

// ---------------------------------------------------------------- Tomcat

AdmServerTC::AdmServerTC()
{
    // The base class starts at port 0, so the Tomcat kind sets its own defaults; clone and
    // serverFromXml then replace them.
    setPort(DefaultPort);
    setHomePath(GetProgramFolder() + QStringLiteral("/tomcat"));
}

// Overridden so that the copy is again a Tomcat profile; the base version would return one without
// commands.
std::unique_ptr<AdmServer> AdmServerTC::clone() const
{
    auto copy = std::make_unique<AdmServerTC>();
    copy->setHomePath(getHomePath());
    copy->setPort(getPort());
    return copy;
}

QString AdmServerTC::systemServerHome()
{
    return QStringLiteral("/usr/share/tomcat10");
}

bool AdmServerTC::prepareInstance(QString* error)
{
    if (!isCore || TomcatInstanceMaker::isInstance(getHomePath()))
        return true;
    int port = getPort();
    // A port that is not positive or is already taken is replaced. With 8080 held by another
    // listener, the instance gets whatever free port is returned.
    if (port <= 0 || IsPortInUse(port, QString()))
        port = FreeLoopbackPort();
    int control = FreeLoopbackPort();
    // Nothing listens on the chosen port yet, so the same number can come back for the control
    // port; the two must differ. A result of 0 ends the loop as well.
    while (control != 0 && control == port)
        control = FreeLoopbackPort();
    if (!TomcatInstanceMaker::create(getHomePath(), port, control, error))
        return false;
    // Stored only after the instance was made, so a failed attempt leaves the profile's port as it
    // was.
    setPort(port);
    return true;
}

// The file is read on each call, so an edited setenv.sh takes effect at the next start without
// reloading the profile.
QString AdmServerTC::getCatalinaHome() const
{
    if (const std::optional<QByteArray> setenv = RegularFile::readWhole(getHomePath() + QStringLiteral("/bin/setenv.sh"))) {
        // A line such as export CATALINA_HOME="/opt/tomcat" yields /opt/tomcat. The multiline
        // option lets the pattern match a single line of the script, and the first matching line
        // wins. A value with a space does not match, and the search goes on to the next choice.
        static const QRegularExpression assignment(
            QStringLiteral("^\\s*(?:export\\s+)?CATALINA_HOME=[\"']?([^\"'\\s]+)[\"']?\\s*$"), QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = assignment.match(QString::fromUtf8(*setenv));
        if (m.hasMatch())
            return m.captured(1);
    }
    if (QFileInfo(getHomePath() + QStringLiteral("/bin/catalina.sh")).isFile())
        return getHomePath();
    return systemServerHome();
}

QString AdmServerTC::getCatalinaCommand() const
{
    return getCatalinaHome() + QStringLiteral("/bin/catalina.sh");
}

// The server runs in the foreground, so that the server pane owns its virtual machine and
// output, and its end is the server's end.
QString AdmServerTC::start() const
{
    return quoted(getCatalinaCommand()) + QStringLiteral(" run");
}

// The jpda word makes the script read the JPDA variables, which deploy sets just before it asks
// for this command.
QString AdmServerTC::startDebug() const
{
    return quoted(getCatalinaCommand()) + QStringLiteral(" jpda run");
}

// Besides building the command, this changes the environment of this program, which the launched
// script inherits. A deploy of another profile may have left its own values there, so both are set
// again each time.
QString AdmServerTC::stop() const
{
    // The stop command finds the instance through the environment.
    qputenv("CATALINA_HOME", getCatalinaHome().toLocal8Bit());
    qputenv("CATALINA_BASE", getHomePath().toLocal8Bit());
    return quoted(getCatalinaCommand()) + QStringLiteral(" stop");
}

// The folder here must stay the same as the one deploy creates.
QString AdmServerTC::contextFilePath(const QString& contextName) const
{
    return getHomePath() + QStringLiteral("/conf/Catalina/localhost/") + contextName + QStringLiteral(".xml");
}

// All three values go in through one arg call, which replaces in a single pass, so a "%1" inside
// docBase is not replaced again. The name shop gives the path "/shop".
QString AdmServerTC::contextFileText(const QString& docBase, const QString& contextName)
{
    // The application's classes and libraries are rebuilt while the server runs: the server
    // looks for changed ones every second and reloads the application when it finds one.
    return QStringLiteral("<Context path=\"/%1\" docBase=\"%2\" reloadable=\"true\" backgroundProcessorDelay=\"%3\"/>")
        .arg(AdmXml::escapeAttr(contextName), AdmXml::escapeAttr(docBase), QString::number(kReloadCheckSeconds));
}

QString AdmServerTC::compiledPagesFolder(const QString& contextName) const
{
    return getHomePath() + QStringLiteral("/work/Catalina/localhost/") + contextName + QStringLiteral("/org/apache/jsp/");
}

bool AdmServerTC::deploy(const QString& docBase, const QString& contextName, bool debug, int debugPort,
                         AdmProcessLauncher* launcher)
{
    // A started server is left alone whatever the arguments say: no context file is written and
    // the debug mode does not change. A caller that needs either has to stop the server first.
    if (isStarted())
        return true;
    const QString contextFolder = getHomePath() + QStringLiteral("/conf/Catalina/localhost");
    // The result is not looked at, because a missing folder makes the write below fail, and that
    // failure is reported.
    QDir().mkpath(contextFolder);
    QString reason;
    if (!writeFileAtomically(contextFilePath(contextName), contextFileText(docBase, contextName).toUtf8(), &reason)) {
        // The server would serve what an earlier context file names: nothing starts.
        const QString text = QStringLiteral("Cannot write the context file %1: %2").arg(contextFilePath(contextName), reason);
        AdmXml::log("Server", 0, text);
        AdmPanes::show(launcher, AdmProcessLauncher::Server);
        AdmPanes::write(launcher, AdmProcessLauncher::Server, QLatin1Char('>') + text + QStringLiteral("\r\n"),
                        AdmProcessLauncher::DarkRed);
        return false;
    }
    AdmPanes::show(launcher, AdmProcessLauncher::Server);
    // The pane owns the virtual machine it runs: a server it still shows (another profile's,
    // or one whose stop is under way) is stopped with its tree rather than left unowned.
    if (launcher && launcher->isRunning(AdmProcessLauncher::Server))
        launcher->abandon(AdmProcessLauncher::Server);
    AdmPanes::clear(launcher, AdmProcessLauncher::Server);
    AdmPanes::write(launcher, AdmProcessLauncher::Server, QStringLiteral(">Starting up server...\r\n"), AdmProcessLauncher::Green);
    // Both variables have to be in place before the pane runs the command, since a child process
    // takes its environment at its start.
    qputenv("CATALINA_HOME", getCatalinaHome().toLocal8Bit());
    qputenv("CATALINA_BASE", getHomePath().toLocal8Bit());
    QString command = start();
    if (debug) {
        qputenv("JPDA_TRANSPORT", "dt_socket");
        qputenv("JPDA_ADDRESS", QByteArrayLiteral("127.0.0.1:") + QByteArray::number(debugPort));
        // The server starts at once and the debugger attaches once it answers: a suspend
        // asked for in the user's environment would hold it before it ever listens.
        qputenv("JPDA_SUSPEND", "n");
        command = startDebug();
    }
    AdmPanes::run(launcher, AdmProcessLauncher::Server, command);
    setStarted(true);
    setStartedForDebug(debug);
    return true;
}

// ---------------------------------------------------------------- the list

AdmServer* AdmServerList::append(std::unique_ptr<AdmServer> profile)
{
    // The vector holds pointers, so the returned address stays valid when the vector grows, until
    // the profile is removed or the list cleared.
    m_profiles.push_back(std::move(profile));
    return m_profiles.back().get();
}

void AdmServerList::remove(AdmServer* profile)
{
    for (auto it = m_profiles.begin(); it != m_profiles.end(); ++it)
        if (it->get() == profile) {
            // The default is a bare pointer into this list, so it is reset before its profile is
            // destroyed. No other profile takes its place.
            if (m_default == profile)
                m_default = nullptr;
            m_profiles.erase(it);
            return;
        }
}

void AdmServerList::clear()
{
    m_default = nullptr;
    m_profiles.clear();
}

AdmServer* AdmServerList::find(quint64 serial) const
{
    for (const auto& p : m_profiles)
        if (p->serial() == serial)
            return p.get();
    return nullptr;
}

AdmServer* AdmServerList::findEqual(const AdmServer& other) const
{
    for (const auto& p : m_profiles)
        if (p->equals(other))
            return p.get();
    return nullptr;
}

std::unique_ptr<AdmServer> serverFromXml(const TiXmlElement* element, const QString& file, QStringList* notices)
{
    const auto type = AdmXml::attrIfPresent(element, "type");
    if (!type)
        return nullptr;
    std::unique_ptr<AdmServer> server;
    if (AdmXml::leadingInt(*type) == 1)
        server = std::make_unique<AdmServerTC>();
    else
        server = std::make_unique<AdmServer>();
    // Read before the port, because the message about a bad port names the profile.
    if (auto v = AdmXml::attrIfPresent(element, "name"))
        server->setName(*v);
    if (auto v = AdmXml::attrIfPresent(element, "homepath"))
        server->setHomePath(*v);
    // Without the attribute the port of the kind stays: 8080 for Tomcat, 0 for a plain profile.
    if (auto v = AdmXml::attrIfPresent(element, "port")) {
        QString message;
        server->setPort(PortField::read(*v, file, QStringLiteral("server profile \"%1\" port").arg(server->getName()),
                                        AdmServer::DefaultPort, &message));
        if (notices && !message.isEmpty())
            notices->append(message);
    }
    readClasspathContainers(server->libraryContainers(), element->FirstChildElement("libcontainers"), nullptr);
    return server;
}
