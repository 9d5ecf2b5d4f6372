// The web project's archive and build file: the archiver's create and update, and the
// generated build file read back and run by Ant, with and without a server, for names
// and folders that need escaping.
#include "BuildTestSupport.h"
#include "ProjectTestSupport.h"

#include "project/AdmJspProject.h"
#include "project/AdmServer.h"
#include "project/CGlobalSetting.h"

#include <QProcess>
#include "support/TestProcess.h"

namespace {

// make() has to run before ant(), because ant() takes its working folder and its build file from
// the current project.
class WebProjectTest : public ::testing::Test {
protected:
    // A web project "name" in a folder whose path holds "&" and a blank.
    AdmJspProject& make(const QString& name)
    {
        // For "shop" this gives <temp>/R&D work/shop. The ampersand has to be escaped in XML and
        // the blank has to be quoted on a command line, so both cases come up even with a plain
        // project name.
        folder = dir.path() + QStringLiteral("/R&D work/") + name;
        writeText(folder + QStringLiteral("/web/WEB-INF/web.xml"),
                  "<?xml version=\"1.0\"?>\n<web-app xmlns=\"https://jakarta.ee/xml/ns/jakartaee\" version=\"5.0\"/>\n");
        writeText(folder + QStringLiteral("/web/index.jsp"), "<p>hello</p>\n");
        writeText(folder + QStringLiteral("/lib/extra.jar"), "not really a jar");
        // Assigning here destroys the project of an earlier make() call, so a reference returned
        // by that call must no longer be used. Type 2 is the web project, which the static_cast
        // below relies on without a check.
        project = createProjectOfType(2, host.roles());
        project->setName(name);
        project->setPath(folder + QLatin1Char('/') + name + QStringLiteral(".cpj"));
        project->setOutputRoot(folder + QStringLiteral("/output"));
        auto& web = static_cast<AdmJspProject&>(*project);
        web.setWebRoot(folder + QStringLiteral("/web"));
        auto* entry = new AdmClasspath(project.get());
        entry->setEntryPath(folder + QStringLiteral("/lib/extra.jar"));
        project->containers().append(entry);
        return web;
    }

    // Returns Ant's exit code, or -1 when the process does not finish within three minutes or
    // cannot be started. In the -1 case output stays as it was, so a failure message built from it
    // is empty.
    int ant(const QString& target, QString* output)
    {
        TestProcess p;
        p.setWorkingDirectory(project->getOutputRoot());
        // Merging the channels puts error output into the text that the tests print when the exit
        // code is wrong.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("ant"), {QStringLiteral("-f"), project->getBuildXmlPath(), target});
        if (!p.waitForFinished(180000))
            return -1;
        *output = QString::fromLocal8Bit(p.readAll());
        return p.exitCode();
    }

    SettingsSandbox sandbox;
    BuildHost host;
    QTemporaryDir dir;
    QString folder;
    // Declared last and so destroyed first, while the launcher host and the temporary folder it
    // was built on still exist.
    std::unique_ptr<AdmProject> project;
};

} // namespace

TEST_F(WebProjectTest, ArchiveIsCreatedThenUpdated)
{
    AdmJspProject& web = make(QStringLiteral("shop"));
    ASSERT_TRUE(web.buildWar());
    const QString command = host.launcher.lastCommand(AdmProcessLauncher::Build);
    // No archive exists yet, so jar gets "cf". The dot after -C packs the content of the web root
    // and not the folder itself, and the quotes keep paths with a blank together.
    EXPECT_EQ(command, QStringLiteral("\"%1/bin/jar\" cf \"%2\" -C \"%3\" .").arg(kJdkHome, web.getWarPath(), web.getWebRoot()));
    // buildWar() returns while jar may still be running, so the file can be checked only after
    // this wait.
    ASSERT_TRUE(waitUntil([&] { return !host.launcher.isRunning(AdmProcessLauncher::Build); }));
    ASSERT_TRUE(QFileInfo::exists(web.getWarPath())) << host.launcher.text(AdmProcessLauncher::Build).toStdString();
    EXPECT_TRUE(host.launcher.text(AdmProcessLauncher::Build).startsWith(QStringLiteral(">Generating Web Archive File to ")));
    // The archive from the first run is now on disk, which turns the command from "cf" into "uf".
    ASSERT_TRUE(web.buildWar());
    EXPECT_TRUE(host.launcher.lastCommand(AdmProcessLauncher::Build).contains(QStringLiteral("/bin/jar\" uf \"")));
    // Without this wait jar could still be writing into the temporary folder while the fixture
    // removes it.
    ASSERT_TRUE(waitUntil([&] { return !host.launcher.isRunning(AdmProcessLauncher::Build); }));
}

TEST_F(WebProjectTest, BuildFileWithAndWithoutServerReadsBackAndBuildsTheArchive)
{
    AdmServerList& servers = CGlobalSetting::getInstance()->serverProfiles();
    auto tc = std::make_unique<AdmServerTC>();
    tc->setName(QStringLiteral("T"));
    tc->setHomePath(dir.path() + QStringLiteral("/instance"));
    AdmServer* server = servers.append(std::move(tc));
    // The second round uses a name with the characters that XML attributes must escape. It is also
    // the folder name, so the same characters end up in the paths.
    for (const bool withServer : {false, true}) {
        AdmJspProject& web = make(withServer ? QStringLiteral("R&D <shop> \"2\"") : QStringLiteral("plain"));
        web.setCompiler(host.jdk());
        web.setServer(withServer ? server : nullptr);
        web.generateBuildXml();
        TiXmlDocument doc;
        ASSERT_TRUE(doc.LoadFile(web.getBuildXmlPath().toUtf8().constData())) << doc.ErrorDesc();
        const TiXmlElement* root = doc.RootElement();
        // Parsing undoes the escaping, so the names match only if the special characters were
        // escaped exactly once.
        EXPECT_EQ(QString::fromUtf8(root->Attribute("name")), web.getName());
        QMap<QString, QString> properties;
        for (const TiXmlElement* p = root->FirstChildElement("property"); p; p = p->NextSiblingElement("property"))
            properties[QString::fromUtf8(p->Attribute("name"))] = QString::fromUtf8(p->Attribute("value"));
        EXPECT_EQ(properties.value(QStringLiteral("web")), web.getWebRoot());
        // With a server the property holds the system-wide server home, not the instance folder
        // set on the profile above. Without one it holds a fixed text.
        EXPECT_EQ(properties.value(QStringLiteral("tomcat.home")),
                  withServer ? AdmServerTC::systemServerHome() : QStringLiteral("SERVER_HOME_PATH"));
        const QString text = QString::fromUtf8([&] {
            QFile f(web.getBuildXmlPath());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }());
        EXPECT_EQ(text.contains(QStringLiteral("Web Server not set")), !withServer);
        EXPECT_FALSE(text.contains(QStringLiteral("tools.jar")));
        QString output;
        // The archive target has to succeed in both rounds, so it must not depend on a real server
        // home.
        ASSERT_EQ(ant(QStringLiteral("buildWar"), &output), 0) << output.toStdString();
        EXPECT_TRUE(QFileInfo::exists(web.getWarPath())) << output.toStdString();
    }
}

TEST_F(WebProjectTest, ServerSectionNamesTheProfileAndFallsBackToTheDefault)
{
    AdmServerList& servers = CGlobalSetting::getInstance()->serverProfiles();
    for (const char* name : {"A", "B"}) {
        auto tc = std::make_unique<AdmServerTC>();
        tc->setName(QLatin1String(name));
        tc->setHomePath(QStringLiteral("/srv/") + QLatin1String(name));
        servers.append(std::move(tc));
    }
    AdmServer* a = servers.profiles()[0].get();
    AdmServer* b = servers.profiles()[1].get();
    servers.setDefaultProfile(a);
    AdmJspProject& web = make(QStringLiteral("shop"));
    web.setServer(b);
    // Written while B is the server, then read back twice: first with B still in the list, later
    // after its removal.
    TiXmlElement section = web.writeServerProfiles();
    const TiXmlElement* profile = section.FirstChildElement("serverprofile");
    ASSERT_TRUE(profile);
    EXPECT_STREQ(profile->Attribute("name"), "B");
    EXPECT_STREQ(profile->Attribute("isExt"), "0");
    EXPECT_STREQ(profile->Attribute("port"), "8080");
    // Cleared first, so that B can come back only through the name stored in the section.
    web.setServer(nullptr);
    ASSERT_TRUE(web.readServerProfile(&section));
    EXPECT_EQ(web.getServer(), b);
    // A profile that is no longer in the list: the default one.
    servers.remove(b);
    EXPECT_EQ(web.getServer(), nullptr) << "a removed profile is not handed out";
    // Reading still succeeds although B is gone, and the project gets profile A, the default set
    // above.
    ASSERT_TRUE(web.readServerProfile(&section));
    EXPECT_EQ(web.getServer(), a);
    // The address a run opens.
    EXPECT_EQ(web.getServerUrl(), QStringLiteral("http://127.0.0.1:8080/shop/"));
    // The leading "./" goes and the slash between folder and page stays, while the blank becomes
    // %20.
    EXPECT_EQ(AdmJspProject::pageAddress(QStringLiteral("./sub/my cart.jsp")), QStringLiteral("sub/my%20cart.jsp"));
    // "&" becomes %26 and "#" becomes %23. A bare "#" would start the fragment and cut the address
    // short.
    EXPECT_EQ(AdmJspProject::pageAddress(QStringLiteral("R&D #1")), QStringLiteral("R%26D%20%231"));
}
