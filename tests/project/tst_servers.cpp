/*
 * Checks how server profiles are read from the settings and from XML elements, and what a Tomcat
 * server derives from its home folder: commands, class path, context file and port. The list tests
 * write a settings file into a sandbox, drop the settings singleton, load again and compare the
 * resulting list. The others build a server directly or from an element, mostly with temporary
 * folders as homes. The singleton, the instance maker's program and the log are process-wide, so
 * the order in which a test sets, uses and resets them matters.
 */
#include "ProjectTestSupport.h"
#include "RecordingLauncher.h"
#include "support/TrickyXml.h"

#include "foundation/Log.h"
#include "project/AdmServer.h"
#include "project/CGlobalSetting.h"
#include "project/TomcatInstanceMaker.h"

#include <QSaveFile>

namespace {

class ServerListTest : public ::testing::Test {
protected:
    // Fetched anew on each call, because the list test removes the instance between cases and a
    // kept reference would dangle.
    CGlobalSetting& s() { return *CGlobalSetting::getInstance(); }
    // The file is flushed and closed when f goes out of scope, so a load right after this call
    // sees all of it. A failed ASSERT leaves only this helper; the calling test goes on.
    void writeSettings(const QByteArray& servers)
    {
        QDir().mkpath(QFileInfo(sandbox.settingsPath).absolutePath());
        QFile f(sandbox.settingsPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<settings>" + servers + "</settings>\n");
    }
    // Without an instance maker, it is the presence of this folder that puts the pre-installed
    // server into the list.
    QString preinstalled() const { return sandbox.tmp.path() + QStringLiteral("/user/tomcat"); }

    SettingsSandbox sandbox;
};

// Keeps the order of the list, so a comparison checks the positions of the profiles as well as
// their names.
QStringList names(const AdmServerList& list)
{
    QStringList out;
    for (const auto& p : list.profiles())
        out.append(p->getName());
    return out;
}

} // namespace

TEST_F(ServerListTest, ProfilesDefaultAndPreinstalled)
{
    // %1 is filled in per case with the index of the default profile. The third profile has no
    // type, and reading stops there: C never appears, although it is well formed.
    const QByteArray two = "<servers iDefault=\"%1\">"
                           "<serverprofile type=\"1\" name=\"A\" homepath=\"/srv/a\" port=\"8081\"><libcontainers/></serverprofile>"
                           "<serverprofile type=\"3\" name=\"B\" homepath=\"/srv/b\" port=\"x\"/>"
                           "<serverprofile name=\"no kind ends the list\"/>"
                           "<serverprofile type=\"1\" name=\"C\"/>"
                           "</servers>";
    // An empty defaultName means that the list has no default profile. An index outside the list
    // falls back to the first profile: with iDefault 7 and the profiles A and B, the default is A.
    struct Case {
        QByteArray servers;
        bool preinstalledFolder;
        QStringList names;
        QString defaultName;
        // The system's instance maker is there: the pre-installed server can be made.
        bool maker = false;
    } cases[] = {
        {QByteArray(two).replace("%1", "1"), false, {"A", "B"}, "B"},
        {QByteArray(two).replace("%1", "7"), false, {"A", "B"}, "A"},
        {QByteArray(two).replace("%1", "1"), true, {"A", "B", "Pre-installed"}, "B"},
        {"", true, {"Pre-installed"}, "Pre-installed"},
        {"", false, {}, ""},
        {"", false, {"Pre-installed"}, "Pre-installed", true},
        {QByteArray(two).replace("%1", "0"), false, {"A", "B", "Pre-installed"}, "A", true},
        // Named in the file (the name without regard to case, the home as paths compare here,
        // with case): not added twice.
        {"<servers><serverprofile type=\"1\" name=\"pre-INSTALLED\" homepath=\"@\" port=\"9\"/></servers>", true, {"pre-INSTALLED"},
         "pre-INSTALLED"},
        // A home in other letter case is another folder: the pre-installed server is added.
        {"<servers><serverprofile type=\"1\" name=\"Pre-installed\" homepath=\"^\" port=\"9\"/></servers>", true,
         {"Pre-installed", "Pre-installed"}, "Pre-installed"},
    };
    // Nothing is created at this path, so the cases without a maker do not depend on what the
    // machine has installed.
    const QString noMaker = sandbox.tmp.path() + QStringLiteral("/no maker");
    for (const Case& c : cases) {
        // Each case starts from a new settings object, so profiles loaded by the case before
        // cannot show up in its list.
        CGlobalSetting::removeInstance();
        TomcatInstanceMaker::setProgram(c.maker ? QString() : noMaker);
        // The cases share one sandbox. The folder made for the third and fourth cases would
        // otherwise still be there in the fifth, which expects an empty list.
        QDir(preinstalled()).removeRecursively();
        if (c.preinstalledFolder)
            QDir().mkpath(preinstalled());
        // @ stands for the pre-installed folder and ^ for the same path in upper case. The first
        // matches the folder and gives one entry, the second does not and gives two.
        writeSettings(QByteArray(c.servers).replace("@", preinstalled().toUtf8()).replace("^", preinstalled().toUpper().toUtf8()));
        s().loadServers();
        const AdmServerList& list = s().serverProfiles();
        EXPECT_EQ(names(list), c.names) << c.servers.constData();
        EXPECT_EQ(list.defaultProfile() ? list.defaultProfile()->getName() : QString(), c.defaultName) << c.servers.constData();
    }
    // With neither maker nor folder, nothing is added to the file's two profiles, so the size and
    // the indexes below are fixed.
    TomcatInstanceMaker::setProgram(noMaker);
    // The kinds and values of the two-profile file.
    CGlobalSetting::removeInstance();
    QDir(preinstalled()).removeRecursively();
    writeSettings(QByteArray(two).replace("%1", "0"));
    s().loadServers();
    const AdmServerList& list = s().serverProfiles();
    ASSERT_EQ(list.size(), 2);
    // Type 1 makes the Tomcat class; type 3 makes a server that is not one.
    EXPECT_NE(dynamic_cast<AdmServerTC*>(list.profiles()[0].get()), nullptr);
    EXPECT_EQ(dynamic_cast<AdmServerTC*>(list.profiles()[1].get()), nullptr);
    EXPECT_EQ(list.profiles()[0]->getPort(), 8081);
    EXPECT_EQ(list.profiles()[1]->getPort(), AdmServer::DefaultPort) << "no number takes the default";
    EXPECT_EQ(list.profiles()[1]->getHomePath(), QStringLiteral("/srv/b"));
    // The program is set through a static function and outlives the fixture, so the missing path
    // must not stay behind for later tests.
    TomcatInstanceMaker::setProgram(QString());
}

TEST_F(ServerListTest, ARemovedProfileIsNoLongerFound)
{
    AdmServerList list;
    AdmServer* a = list.append(std::make_unique<AdmServerTC>());
    // The list owns the profile and the test holds a plain pointer, so the serial is read before
    // the removal. Looking up by serial afterwards needs no access to the removed object.
    const quint64 serial = a->serial();
    list.setDefaultProfile(a);
    EXPECT_EQ(list.find(serial), a);
    list.remove(a);
    EXPECT_EQ(list.find(serial), nullptr);
    // The removed profile was the default; the list must let go of it too, or it would hand out a
    // dangling pointer.
    EXPECT_EQ(list.defaultProfile(), nullptr);
}

TEST(TomcatServer, ServerHomeAndCommands)
{
    QTemporaryDir dir;
    const QString base = dir.path() + QStringLiteral("/inst");
    AdmServerTC server;
    server.setHomePath(base);
    // Neither a setenv.sh nor its own programs: the system's server home.
    EXPECT_EQ(server.getCatalinaHome(), AdmServerTC::systemServerHome());
    QDir().mkpath(base + QStringLiteral("/bin"));
    // An empty bin/catalina.sh is enough to make the instance folder its own server home.
    QFile script(base + QStringLiteral("/bin/catalina.sh"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.close();
    EXPECT_EQ(server.getCatalinaHome(), base);
    QFile setenv(base + QStringLiteral("/bin/setenv.sh"));
    ASSERT_TRUE(setenv.open(QIODevice::WriteOnly));
    // The commented line is ignored, and of the two assignments the later one counts, with export
    // and quotes taken off: the home is /opt/tc10. It also wins over the instance's own
    // catalina.sh, which still exists.
    setenv.write("#!/bin/sh\n# CATALINA_HOME=/not/this\nCATALINA_HOME=/opt/tc home\nexport CATALINA_HOME=\"/opt/tc10\"\n");
    setenv.close();
    EXPECT_EQ(server.getCatalinaHome(), QStringLiteral("/opt/tc10"));
    // The script path is quoted, so a home with blanks in it stays one word of the command.
    EXPECT_EQ(server.start(), QStringLiteral("\"/opt/tc10/bin/catalina.sh\" run"));
    EXPECT_EQ(server.startDebug(), QStringLiteral("\"/opt/tc10/bin/catalina.sh\" jpda run"));
    EXPECT_EQ(server.stop(), QStringLiteral("\"/opt/tc10/bin/catalina.sh\" stop"));
    // The base class has no start command and port 0; only the Tomcat class brings 8080.
    AdmServer plain;
    EXPECT_TRUE(plain.start().isEmpty());
    EXPECT_EQ(plain.getPort(), 0);
    EXPECT_EQ(AdmServerTC().getPort(), 8080);
}

TEST(TomcatServer, ContextFilesReadBackWithEveryCharacter)
{
    QTemporaryDir dir;
    AdmServerTC server;
    server.setHomePath(dir.path());
    server.setPort(1); // nothing is started: the launcher records
    RecordingLauncher launcher;
    const struct {
        QString name, docBase;
    } cases[] = {
        {"shop", "/p/web"},
        {"R&D <\"new\"> cart's", "/home/u/my projects/a&b/web"},
    };
    for (const auto& c : cases) {
        // deploy leaves the server marked as started, and a started server writes no context file.
        // Without this reset the second case would find no file to load.
        server.setStarted(false);
        server.deploy(c.docBase, c.name, false, 0, nullptr);
        TiXmlDocument doc;
        // Reading through the XML parser shows that the markup characters in names and paths were
        // escaped: a bare & or < in the second case would not come back as the same text.
        ASSERT_TRUE(doc.LoadFile(server.contextFilePath(c.name).toUtf8().constData())) << c.name.toStdString();
        const TiXmlElement* e = doc.RootElement();
        ASSERT_TRUE(e);
        EXPECT_STREQ(e->Value(), "Context");
        EXPECT_EQ(QString::fromUtf8(e->Attribute("path")), QLatin1Char('/') + c.name);
        EXPECT_EQ(QString::fromUtf8(e->Attribute("docBase")), c.docBase);
        // Classes rebuilt while the server runs are taken up by a reload.
        EXPECT_STREQ(e->Attribute("reloadable"), "true");
        EXPECT_STREQ(e->Attribute("backgroundProcessorDelay"), "1");
        EXPECT_TRUE(server.isStarted());
    }
    // A started server: nothing written, nothing started.
    QFile::remove(server.contextFilePath(QStringLiteral("shop")));
    // The server is still started from the last pass of the loop. The file was removed first, so
    // finding it again would reveal a write.
    server.deploy(QStringLiteral("/x"), QStringLiteral("shop"), false, 0, &launcher);
    EXPECT_FALSE(QFileInfo::exists(server.contextFilePath(QStringLiteral("shop"))));
    EXPECT_TRUE(launcher.lastCommand(AdmProcessLauncher::Server).isEmpty());
}

// The port of a server profile as read: a whole port as it is; anything else (outside the
// ports there are, no number, empty, trailing text) the default. The log says what was read
// and what is used.
TEST(TomcatServer, APortThatIsNoNumberTakesTheDefaultAndTheLogSaysWhatWasRead)
{
    QTemporaryDir logFolder;
    LogOpenIn(logFolder.path());
    const struct
    {
        const char* text;
        int port;
        const char* logged; // empty: nothing
    } cases[] = {
        {"8081", 8081, ""},
        {" 8082 ", 8082, ""},
        {"x", AdmServer::DefaultPort, "server profile \"S\" port \"x\" is not a port (1 to 65535); the default 8080 is used"},
        {"", AdmServer::DefaultPort, "server profile \"S\" port \"\" is not a port (1 to 65535); the default 8080 is used"},
        {"0", AdmServer::DefaultPort, "server profile \"S\" port \"0\" is not a port (1 to 65535); the default 8080 is used"},
        {"70000", AdmServer::DefaultPort, "server profile \"S\" port \"70000\" is not a port (1 to 65535); the default 8080 is used"},
        {"12abc", AdmServer::DefaultPort, "server profile \"S\" port \"12abc\" is not a port (1 to 65535); the default 8080 is used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TiXmlDocument doc;
        doc.Parse(QByteArray("<serverprofile type=\"3\" name=\"S\" homepath=\"/srv/s\" port=\"") .append(c.text).append("\"/>").constData());
        QFile log(LogFilePath());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        // All cases share one log file. Starting at its present end, readAll returns only what
        // this case's read adds, so a message from an earlier case cannot satisfy or spoil the
        // check.
        log.seek(log.size());
        std::unique_ptr<AdmServer> server = serverFromXml(doc.RootElement());
        ASSERT_TRUE(server);
        EXPECT_EQ(server->getPort(), c.port);
        const QString added = QString::fromUtf8(log.readAll());
        if (*c.logged)
            EXPECT_TRUE(added.contains(QString::fromUtf8(c.logged))) << added.toStdString();
        else
            EXPECT_FALSE(added.contains(QLatin1String("port"))) << added.toStdString();
    }
    // Closed while logFolder still exists, since the folder goes at the end of the scope.
    LogClose();
}

TEST(TomcatServer, ProfileWithLibrariesGivesClassPathAndPaths)
{
    TiXmlDocument doc;
    doc.Parse("<serverprofile type=\"1\" name=\"T\" homepath=\"/srv/t\" port=\"8090\"><libcontainers>"
              "<libcontainer><classpath path=\"/l/a.jar\"/></libcontainer>"
              "<libcontainer><library name=\"L\"><libraryclasspath path=\"/l/b.jar\"/><libraryclasspath path=\"/l/c\"/></library></libcontainer>"
              "</libcontainers></serverprofile>");
    std::unique_ptr<AdmServer> server = serverFromXml(doc.RootElement());
    ASSERT_TRUE(server);
    // Paths placed directly in a container and those inside a named library are joined in document
    // order, with a colon after each, the last included. The argument chooses bare (true) or
    // quoted (false) entries.
    EXPECT_EQ(server->getClasspath(true), QStringLiteral("/l/a.jar:/l/b.jar:/l/c:"));
    EXPECT_EQ(server->getClasspath(false), QStringLiteral("\"/l/a.jar\":\"/l/b.jar\":\"/l/c\":"));
    QStringList paths;
    server->getLibraryPaths(paths);
    EXPECT_EQ(paths, (QStringList{"/l/a.jar", "/l/b.jar", "/l/c"}));
    // Equal on name, home and port; the libraries do not count.
    std::unique_ptr<AdmServer> copy = server->clone();
    // Name, home and port must all agree, and clone leaves the name out, so the copy becomes equal
    // only once it is named T.
    EXPECT_FALSE(copy->equals(*server)) << "the clone is nameless";
    copy->setName(QStringLiteral("T"));
    EXPECT_TRUE(copy->equals(*server));
    TiXmlElement xml = server->toXml();
    EXPECT_STREQ(xml.Attribute("type"), "1");
    EXPECT_STREQ(xml.Attribute("port"), "8090");
}

// A server instance whose server.xml is one of the table says no port, without a crash.
TEST(TomcatInstance, AServerFileThatHidesItsNestingGivesNoPort)
{
    for (const TrickyXml& c : trickyXmlTable("Server", "port=\"8005\"")) {
        SCOPED_TRACE(c.name.toStdString());
        QTemporaryDir instance;
        QDir().mkpath(instance.path() + QStringLiteral("/conf"));
        QFile f(instance.path() + QStringLiteral("/conf/server.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A connector with port 8080 is put inside each document, so a reader that went on despite
        // the broken nesting would return 8080 instead of 0.
        f.write(QByteArray(c.bytes).replace("<a>", "<Service><Connector port=\"8080\"/>").replace("</a>", "</Service>"));
        f.close();
        EXPECT_EQ(TomcatInstanceMaker::httpPort(instance.path()), 0);
    }
}
