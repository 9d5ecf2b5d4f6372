// Every port field of the settings and project files takes a value that is no port the same
// way: the field's default, and one message that names the file, the field and the value.
#include "ProjectTestSupport.h"

#include "project/AdmJspProject.h"
#include "project/AdmProject.h"
#include "project/AdmRemoteDebugProfile.h"
#include "project/AdmServer.h"
#include "project/CGlobalSetting.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What reading one port field gave: the port used and the messages told.
struct PortRead {
    // The value -1 is no port, so a file that could not be written or opened shows up as a failed
    // comparison and not as a port that was read.
    int port = -1;
    QStringList messages;
};

bool writeText(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as a failure too. The file object closes on return, which flushes the
    // text before the caller reads the path.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

const QByteArray kSettingsHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<settings>\n";

// A field of the settings file: the file is read as at start, the messages are those the
// window tells once.
PortRead readSettings(SettingsSandbox& sandbox, const QByteArray& body, const std::function<int(CGlobalSetting&)>& port)
{
    // Returned unchanged when the file cannot be written: port -1 and no messages, which fails the
    // checks of both tests.
    PortRead r;
    if (!writeText(sandbox.settingsPath, kSettingsHead + body + "</settings>\n"))
        return r;
    // The settings object is shared by the whole process. It is dropped first so that the loads
    // below start from a new one and not from the values of the case before.
    CGlobalSetting::removeInstance();
    CGlobalSetting* s = CGlobalSetting::getInstance();
    s->loadSettings();
    s->loadServers();
    // The port is fetched after both loads, because one kind of field looks at an option and
    // another at the list of server profiles.
    r.port = port(*s);
    r.messages = s->takeLoadNotices();
    return r;
}

// A field of a project file: the project is opened, the messages are the prompts' boxes.
PortRead readProject(SettingsSandbox& sandbox, int type, const QByteArray& section,
                     const std::function<int(AdmProject&)>& port)
{
    PortRead r;
    const QString path = sandbox.tmp.path() + QStringLiteral("/P/P.cpj");
    // The type number decides which project class is opened. The web project case passes 2 and
    // later casts the result to AdmJspProject, so the number and the cast must be changed
    // together.
    const QByteArray text = "<?xml version=\"1.0\" ?>\n<project version=\"030001\" type=\"" + QByteArray::number(type)
                            + "\" formatVersion=\"1\">\n" + section + "\n</project>\n";
    if (!writeText(path, text))
        return r;
    // Declared before the project, so it is destroyed after it: the project was given this
    // object's roles.
    RecordingRoles host;
    std::unique_ptr<AdmProject> project = openProjectFile(path, host.roles());
    // The host's messages are not copied on this path, so a project that does not open gives port
    // -1 and an empty list.
    if (!project)
        return r;
    r.port = port(*project);
    r.messages = host.messages;
    return r;
}

// One row of the table that both tests walk. The read function wraps the raw attribute text in a
// file, loads that file and reports the port and the messages.
struct PortKind {
    const char* name;
    QString field; // as the message names it
    int defaultPort;
    std::function<PortRead(SettingsSandbox&, const QByteArray&)> read;
    // A function and not a string, because the path is known only once the case has its sandbox.
    std::function<QString(SettingsSandbox&)> file;
};

QString settingsFile(SettingsSandbox& sandbox) { return sandbox.settingsPath; }
QString projectFile(SettingsSandbox& sandbox) { return sandbox.tmp.path() + QStringLiteral("/P/P.cpj"); }

// The rows paste the value into the XML as it is, without escaping. A test value must therefore
// hold no quote, ampersand or angle bracket, or the file would no longer parse as meant.
std::vector<PortKind> portKinds()
{
    return {
        {"server profile of the settings", QStringLiteral("server profile \"S\" port"), AdmServer::DefaultPort,
         [](SettingsSandbox& sandbox, const QByteArray& value) {
             return readSettings(sandbox,
                                 "<servers iDefault=\"0\"><serverprofile type=\"1\" name=\"S\" homepath=\"/srv/s\" port=\"" + value
                                     + "\"><libcontainers/></serverprofile></servers>\n",
                                 [](CGlobalSetting& s) {
                                     const auto& list = s.serverProfiles().profiles();
                                     // An empty list gives -1, so a profile that was dropped for
                                     // its bad port is told apart from one that was kept with the
                                     // default port.
                                     return list.empty() ? -1 : list.front()->getPort();
                                 });
         },
         settingsFile},
        {"debugger option", QStringLiteral("Debugger/port"), 6000,
         [](SettingsSandbox& sandbox, const QByteArray& value) {
             return readSettings(sandbox, "<options><Debugger port=\"" + value + "\"/></options>\n",
                                 [](CGlobalSetting& s) { return s.port; });
         },
         settingsFile},
        {"remote debug profile", QStringLiteral("remote debug profile \"r\" port"), 6000,
         [](SettingsSandbox& sandbox, const QByteArray& value) {
             return readProject(sandbox, 0,
                                "<target name=\"remotedebugprofiles\"><remotedebugprofile name=\"r\" host=\"h\" port=\"" + value
                                    + "\"/></target>",
                                [](AdmProject& p) { return p.remoteDebugProfiles().empty() ? -1 : p.remoteDebugProfiles().front()->port; });
         },
         projectFile},
        // The project names its server by name, home and port: the port read is the port of
        // the settings' profile it finds.
        {"server profile of a web project", QStringLiteral("server profile \"Named\" port"), AdmServer::DefaultPort,
         [](SettingsSandbox& sandbox, const QByteArray& value) {
             // These profiles go straight into the shared settings object and not through a
             // settings file. The list is emptied first so that the search can meet only the three
             // added here.
             AdmServerList& servers = CGlobalSetting::getInstance()->serverProfiles();
             servers.clear();
             // Two profiles alike in name and home differ only in port, so the port in the project
             // file decides which one is found. A value of 8081 finds the second, and a value that
             // is no port falls back to the default and finds the first.
             for (int port : {AdmServer::DefaultPort, 8081}) {
                 auto named = std::make_unique<AdmServerTC>();
                 named->setName(QStringLiteral("Named"));
                 named->setHomePath(QStringLiteral("/srv/named"));
                 named->setPort(port);
                 servers.append(std::move(named));
             }
             auto other = std::make_unique<AdmServerTC>();
             other->setName(QStringLiteral("Other"));
             // The default profile has another name, so a profile called Named cannot be returned
             // just for being the default.
             servers.setDefaultProfile(servers.append(std::move(other)));
             PortRead r = readProject(sandbox, 2,
                                      "<target name=\"compile_project\"><javac outputpath=\"./output\"><libcontainers/>"
                                      "<webpages path=\"./web\"/></javac></target>\n"
                                      "<target name=\"serverprofiles\"><serverprofile name=\"Named\" iscore=\"0\" homepath=\"/srv/named\" "
                                      "isExt=\"0\" port=\"" + value + "\"><libcontainers/></serverprofile></target>",
                                      [](AdmProject& p) {
                                          // The cast relies on the type 2 passed above. A project
                                          // without a server gives -1.
                                          AdmServer* server = static_cast<AdmJspProject&>(p).getServer();
                                          return server ? server->getPort() : -1;
                                      });
             // Emptied again so that the profiles do not stay in the shared settings. The result
             // holds a plain number and strings, so it does not depend on them.
             servers.clear();
             return r;
         },
         projectFile},
    };
}

// Besides plain non-numbers, the list has values that a lax conversion would let through: 8080x
// starts with a number, 99999999999 does not fit a 32-bit int, 65536 is one above the highest
// port, and the last has a blank between its digits.
const char* const kNoPorts[] = {"-5", "0", "abc", "", "8080x", "99999999999", "65536", " 12 34"};

} // namespace

TEST(PortFields, AValueThatIsNoPortGivesTheFieldsDefaultAndOneMessageNamingFileFieldAndValue)
{
    for (const PortKind& kind : portKinds()) {
        for (const char* value : kNoPorts) {
            SCOPED_TRACE(std::string(kind.name) + " port=\"" + value + "\"");
            // A new sandbox for each of the 32 combinations (4 kinds by 8 values), so no file or
            // message is left over from the one before.
            SettingsSandbox sandbox;
            const PortRead r = kind.read(sandbox, QByteArray(value));
            EXPECT_EQ(r.port, kind.defaultPort);
            // Fatal on purpose, since front() below needs an element. A failure here ends the test
            // and leaves the remaining combinations unread.
            ASSERT_EQ(r.messages.size(), 1) << r.messages.join(u'|').toStdString();
            const QString& message = r.messages.front();
            EXPECT_EQ(message.count(u'\n'), 0) << message.toStdString();
            EXPECT_TRUE(message.contains(kind.file(sandbox))) << message.toStdString();
            EXPECT_TRUE(message.contains(kind.field)) << message.toStdString();
            // The value must be quoted exactly as the file has it, blanks included: the empty
            // value appears as two quotes side by side.
            EXPECT_TRUE(message.contains(QLatin1Char('"') + QLatin1String(value) + QLatin1Char('"'))) << message.toStdString();
        }
    }
}

TEST(PortFields, AWholePortIsReadAsItStandsAndToldNothing)
{
    for (const PortKind& kind : portKinds()) {
        // The values 1 and 65535 are the two ends of the accepted range. The one with blanks
        // around it shows that outer blanks are dropped, while the blank inside a number in the
        // list above is refused.
        for (const char* value : {"1", "8081", " 8081 ", "65535"}) {
            SCOPED_TRACE(std::string(kind.name) + " port=\"" + value + "\"");
            SettingsSandbox sandbox;
            const PortRead r = kind.read(sandbox, QByteArray(value));
            // The web project kind reports the port of a profile it finds, and the profiles have
            // just the default port and 8081. For 1 and 65535 there is no match, so the port is
            // left unchecked and only the silence is tested.
            if (kind.defaultPort == AdmServer::DefaultPort && QByteArray(kind.name).contains("web project")) {
                // Only the profiles the settings have can be found.
                if (QByteArray(value).trimmed() == "8081")
                    EXPECT_EQ(r.port, 8081);
            } else {
                EXPECT_EQ(r.port, QByteArray(value).trimmed().toInt());
            }
            EXPECT_TRUE(r.messages.isEmpty()) << r.messages.join(u'|').toStdString();
        }
    }
}
