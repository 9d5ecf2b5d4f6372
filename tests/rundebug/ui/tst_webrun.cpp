// Web runs on a real private server: deploy, start, wait, open; the second run; the port
// question; the start-up question; the pages the server compiles and their line maps;
// debugging a page.
#include "tools/WebProjectFixture.h"

#include <gtest/gtest.h>

#include "tools/WebRunRig.h"
#include "support/PageClient.h"
#include "support/ToolRun.h"
#include "support/TrickyXml.h"

#include "foundation/ProcessUtils.h"
#include "project/AdmCompiler.h"
#include "project/CPreCompileJspMap.h"
#include "project/JspServletMap.h"
#include "project/TomcatInstanceMaker.h"
#include "rundebug/process/HttpWebServerProbe.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QMutex>
#include <QProcess>
#include <QThread>
#include <QRegularExpression>
#include <QTcpServer>

#include <tinyxml.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include "support/TestProcess.h"

namespace {

class WebRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        fixture.preinstalledServer = preinstalled();
        fixture.sources = sources();
        ASSERT_TRUE(fixture.create(QStringLiteral("web shop"), startupTime(), &error, extraPages())) << error.toStdString();
        // The pre-installed profile's own port is the machine's business: the test takes a
        // free one, whose end it can wait for.
        if (preinstalled())
            fixture.server()->setPort(TomcatInstance::freePort());
        ASSERT_TRUE(rig.open(fixture.projectFile, &error)) << error.toStdString();
    }
    void TearDown() override
    {
        rig.close();
        TomcatInstanceMaker::setProgram(QString());
        // Every server a test started has ended: its port is free again.
        const int port = fixture.server() ? fixture.server()->getPort() : 0;
        EXPECT_TRUE(WebRunRig::pumpUntil([port] { return !IsPortInUse(port, QString()); }, 15000));
    }
    // The options' longest start-up time; a slower server is waited for ("Wait"), up to
    // each run's own time.
    virtual int startupTime() const { return 10000; }
    virtual bool preinstalled() const { return false; }
    virtual QList<QPair<QString, QByteArray>> sources() const { return {}; }
    virtual QList<QPair<QString, QByteArray>> extraPages() const { return {}; }

    QString indexUrl() const { return fixture.pageUrl(QStringLiteral("web%20shop"), QStringLiteral("index.jsp")); }

    // The tool's plain run of the project that stops the server at its end.
    struct ToolRun {
        bool finished = false;
        int exitCode = -1;
        QString out, err;
    };
    ToolRun runToolAndStop() const
    {
        TestProcess tool;
        tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/webrun"),
                   {QStringLiteral("run"), fixture.projectFile, QStringLiteral("--settings"), fixture.settingsPath, QStringLiteral("--stop")});
        ToolRun run;
        run.finished = tool.waitForFinished(240000);
        run.exitCode = tool.exitCode();
        run.err = QString::fromUtf8(tool.readAllStandardError());
        run.out = QString::fromUtf8(tool.readAllStandardOutput());
        return run;
    }

    WebProjectFixture fixture;
    WebRunRig rig;
};

class StartupTimeZero : public WebRunTest {
protected:
    int startupTime() const override { return 0; }
    QString serverText() const { return rig.launcher.text(AdmProcessLauncher::Server); }
    static inline const QString StillStarting = QStringLiteral(">The server is still starting (");
};

// The settings name no server: the project runs on the pre-installed one, whose instance
// in the per-user folder does not exist yet.
class PreinstalledServer : public WebRunTest {
protected:
    bool preinstalled() const override { return true; }
    QString instance() const { return fixture.dir.path() + QStringLiteral("/user/tomcat"); }
};

// The index page uses a class of the project's sources that nothing compiled yet: the
// scriptlet's first line (5) calls it.
class UncompiledSources : public WebRunTest {
protected:
    // The line of the class's method.
    static constexpr int GreetLine = 4;
    QString greeterPath() const { return fixture.folder + QStringLiteral("/src/shop/Greeter.java"); }
    // Writes the class with another greeting, newer than every class file.
    void writeGreeter(const QByteArray& greeting)
    {
        QThread::msleep(1100);
        QFile f(greeterPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("package shop;\n\npublic class Greeter {\n    public String greet(String name) { return \"" + greeting
                + "\" + name; }\n}\n");
    }
    // How often the server has completed a reload of the application.
    int reloadsDone() const
    {
        static const QRegularExpression done(QStringLiteral("Reloading Context with name \\[/web shop\\] is completed"));
        return int(rig.launcher.text(AdmProcessLauncher::Server).count(done));
    }

    QList<QPair<QString, QByteArray>> sources() const override
    {
        return {{QStringLiteral("shop/Greeter.java"),
                 "package shop;\n\npublic class Greeter {\n    public String greet(String name) { return \"Hello \" + name; }\n}\n"}};
    }
    QList<QPair<QString, QByteArray>> extraPages() const override
    {
        return {{QStringLiteral("index.jsp"), "<%@ page contentType=\"text/html; charset=UTF-8\" import=\"shop.Greeter\" %>\n"
                                              "<html>\n"
                                              "<body>\n"
                                              "<%\n"
                                              "  String text = new Greeter().greet(\"web shop\");\n"
                                              "  int count = text.length();\n"
                                              "%>\n"
                                              "<p><%= text %> <%= count %></p>\n"
                                              "</body>\n"
                                              "</html>\n"}};
    }
};

// A descriptor that is not well-formed: the server starts, but not the application.
class BrokenDescriptor : public WebRunTest {
protected:
    QList<QPair<QString, QByteArray>> extraPages() const override
    {
        return {{QStringLiteral("WEB-INF/web.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<web-app version=\"5.0\">\n<servlet>\n</web-app>\n"}};
    }
};

// A page whose scriptlet (line 4) names a variable there is not: it does not compile.
class UncompilablePage : public WebRunTest {
protected:
    QList<QPair<QString, QByteArray>> extraPages() const override
    {
        return {{QStringLiteral("index.jsp"), "<%@ page contentType=\"text/html; charset=UTF-8\" %>\n"
                                              "<html>\n"
                                              "<body>\n"
                                              "<% String text = undefinedThing; %>\n"
                                              "</body>\n"
                                              "</html>\n"}};
    }
};

// The server's root answers slower than the readiness probe waits for its first 20 s (as a
// loaded machine's server does): the server listens all that time.
class SlowRoot : public WebRunTest {
protected:
    static constexpr int SlowForMs = 20000;
    int startupTime() const override { return 4000; }
    void SetUp() override
    {
        WebRunTest::SetUp();
        if (HasFatalFailure())
            return;
        const QString root = fixture.dir.path() + QStringLiteral("/slow root");
        ASSERT_TRUE(QDir().mkpath(root));
        writeFile(root + QStringLiteral("/index.jsp"),
                  "<%! private static final long born = System.currentTimeMillis(); %>\n"
                  "<% if (System.currentTimeMillis() - born < " + QByteArray::number(SlowForMs)
                      + ") { try { Thread.sleep(3000); } catch (InterruptedException e) { } } %>slow root\n");
        auto* server = dynamic_cast<AdmServerTC*>(fixture.server());
        ASSERT_TRUE(server);
        const QString contexts = QFileInfo(server->contextFilePath(QStringLiteral("web shop"))).path();
        ASSERT_TRUE(QDir().mkpath(contexts));
        writeFile(contexts + QStringLiteral("/ROOT.xml"), "<Context docBase=\"" + root.toUtf8() + "\"/>\n");
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(bytes);
    }
};

} // namespace

TEST_F(WebRunTest, RunDeploysStartsOpensAndTheSecondRunSkipsDeployment)
{
    AdmServerTC* server = dynamic_cast<AdmServerTC*>(fixture.server());
    ASSERT_TRUE(server);
    ASSERT_TRUE(rig.run(false, QString(), 90000)) << rig.launcher.text(AdmProcessLauncher::Server).toStdString();
    EXPECT_EQ(rig.opened, QStringList{indexUrl()});
    EXPECT_TRUE(rig.launcher.text(AdmProcessLauncher::Server).startsWith(QStringLiteral(">Starting up server...")));
    EXPECT_EQ(rig.launcher.lastCommand(AdmProcessLauncher::Server),
              QLatin1Char('"') + server->getCatalinaCommand() + QStringLiteral("\" run"));
    EXPECT_TRUE(server->isStarted());
    EXPECT_FALSE(rig.project->isRunning());

    TiXmlDocument context;
    ASSERT_TRUE(context.LoadFile(server->contextFilePath(QStringLiteral("web shop")).toUtf8().constData()));
    EXPECT_STREQ(context.RootElement()->Attribute("path"), "/web shop");
    EXPECT_EQ(QString::fromUtf8(context.RootElement()->Attribute("docBase")), rig.project->getWebRoot());

    QByteArray body;
    EXPECT_EQ(HttpWebServerProbe::fetch(indexUrl(), 30000, &body), 200);
    EXPECT_TRUE(body.contains("web shop 8")) << body.constData();

    // A second run finds the server started: nothing is written, nothing started.
    QFile::remove(server->contextFilePath(QStringLiteral("web shop")));
    const qint64 firstServer = rig.launcher.processId(AdmProcessLauncher::Server);
    const qsizetype starts = rig.launcher.text(AdmProcessLauncher::Server).count(QStringLiteral(">Starting up server..."));
    ASSERT_TRUE(rig.run(false, QString(), 30000));
    EXPECT_EQ(rig.launcher.processId(AdmProcessLauncher::Server), firstServer);
    EXPECT_EQ(rig.launcher.text(AdmProcessLauncher::Server).count(QStringLiteral(">Starting up server...")), starts);
    EXPECT_FALSE(QFileInfo::exists(server->contextFilePath(QStringLiteral("web shop"))));
    EXPECT_EQ(rig.opened, QStringList{indexUrl()});

    // A page run opens that page, its address encoded.
    ASSERT_TRUE(rig.run(false, QStringLiteral("./sub dir/in_sub.jsp"), 30000));
    EXPECT_EQ(rig.opened, QStringList{fixture.pageUrl(QStringLiteral("web%20shop"), QStringLiteral("sub%20dir/in_sub.jsp"))});
}

TEST_F(WebRunTest, CompiledPagesAreWhereTheirNamesSayAndCarryTheirLineMaps)
{
    ASSERT_TRUE(rig.run(false, QString(), 90000));
    const QString compiled = rig.project->getCompiledJspFolder();
    const QStringList pages{QStringLiteral("index.jsp"), QStringLiteral("my page.jsp"), QStringLiteral("a-b_c.jsp"),
                            QStringLiteral("sub dir/in_sub.jsp"), QStringLiteral("smap.jsp")};
    for (const QString& page : pages)
        EXPECT_EQ(HttpWebServerProbe::fetch(fixture.pageUrl(QStringLiteral("web%20shop"), AdmJspProject::pageAddress(page)), 30000), 200)
            << page.toStdString();
    // The class names the server chose, against ours.
    for (const QString& page : pages) {
        const QString classFile = compiled + JspServletMap::classFileRelativePath(page);
        EXPECT_TRUE(QFileInfo::exists(classFile)) << classFile.toStdString();
        AdmFile* node = rig.project->findSourceFile(rig.project->getWebRoot() + QLatin1Char('/') + page);
        ASSERT_TRUE(node) << page.toStdString();
        EXPECT_TRUE(node->loadJspLineMapping()) << page.toStdString();
        EXPECT_EQ(rig.project->findPageOfServlet(QStringLiteral("L") + node->getJspServletClassName(rig.project->getWebRoot()).replace(u'.', u'/') + u';'),
                  node);
    }
    AdmFile* index = rig.project->findSourceFile(rig.project->getWebRoot() + QStringLiteral("/index.jsp"));
    const int servletLine = index->getServletLine(WebProjectFixture::FirstScriptletLine);
    EXPECT_GT(servletLine, 0);
    EXPECT_EQ(index->getJspLine(servletLine), WebProjectFixture::FirstScriptletLine);
    EXPECT_EQ(index->jspMap().fileInfos().size(), 1u);
    EXPECT_EQ(index->jspMap().fileInfos()[0].fileName, QStringLiteral("index.jsp"));
    // The tool reads the same class.
    TestProcess tool;
    const QString indexClass = compiled + QStringLiteral("index_jsp.class");
    tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/webrun"), {QStringLiteral("smap"), indexClass});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("file 0 index.jsp index.jsp"));
    EXPECT_TRUE(lines.contains(QStringLiteral("jsp %1 -> %2").arg(WebProjectFixture::FirstScriptletLine).arg(servletLine)));
    EXPECT_EQ(lines.last(), QStringLiteral("lines=%1 files=1").arg(index->jspMap().jspLines().size()));
    tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/webrun"), {QStringLiteral("classname"), rig.project->getWebRoot(),
                                                            rig.project->getWebRoot() + QStringLiteral("/sub dir/a-b.jsp")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()),
              rig.project->getWebRoot() + QStringLiteral("/sub dir/a-b.jsp\torg.apache.jsp.sub_0020dir.a_002db_jsp\n"));
    // A page that prints the text "SMAP" keeps its own map: its scriptlet on line 5.
    AdmFile* smap = rig.project->findSourceFile(rig.project->getWebRoot() + QStringLiteral("/smap.jsp"));
    EXPECT_GT(smap->getServletLine(5), 0);
    EXPECT_EQ(smap->jspMap().GetJspLine(999), smap->getServletLine(1) == 999 ? 1 : -1);
}

// Started, but answering slower than the probe waits: the server listens, so the run waits
// for its answer and opens the page; it is not told as a server that does not answer.
TEST_F(SlowRoot, AServerThatListensButAnswersSlowlyIsWaitedForAndThePageOpens)
{
    ASSERT_TRUE(rig.run(false, QString(), 120000)) << rig.launcher.text(AdmProcessLauncher::Server).toStdString();
    EXPECT_EQ(rig.opened, QStringList{indexUrl()});
    const QString pane = rig.launcher.text(AdmProcessLauncher::Server);
    EXPECT_FALSE(pane.contains(QStringLiteral(">The server has started but does not answer"))) << pane.toStdString();
    EXPECT_FALSE(rig.project->isRunning());
    QByteArray body;
    EXPECT_EQ(HttpWebServerProbe::fetch(indexUrl(), 30000, &body), 200);
    EXPECT_TRUE(body.contains("web shop 8")) << body.constData();
}

// The server writes a page's class twice, the second time with its line map, and both
// writes may fall within one tick of the file system's clock: a map read between them is
// read again once the class has its map, the time alike.
TEST_F(WebRunTest, APageClassRewrittenWithinTheSameTickIsReadAgainForItsLineMap)
{
    ASSERT_TRUE(rig.run(false, QString(), 90000)) << rig.launcher.text(AdmProcessLauncher::Server).toStdString();
    ASSERT_EQ(HttpWebServerProbe::fetch(indexUrl(), 60000), 200);
    AdmFile* node = rig.project->findSourceFile(rig.project->getWebRoot() + QStringLiteral("/index.jsp"));
    ASSERT_TRUE(node);
    const QString classFile = node->compiledServletClassFile();
    QFile f(classFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << classFile.toStdString();
    const QByteArray whole = f.readAll();
    f.close();
    const QDateTime tick = QFileInfo(classFile).lastModified();
    const auto rewrite = [&](const QByteArray& bytes) {
        QFile out(classFile);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
        ASSERT_TRUE(out.flush());
        ASSERT_TRUE(out.setFileTime(tick, QFileDevice::FileModificationTime));
    };
    // The first write: the class cut short of its map.
    rewrite(whole.left(whole.size() / 2));
    EXPECT_TRUE(node->loadJspLineMapping());
    EXPECT_LT(node->getServletLine(WebProjectFixture::FirstScriptletLine), 1);
    // The second write, with the map, at the same time.
    rewrite(whole);
    ASSERT_EQ(QFileInfo(classFile).lastModified(), tick);
    EXPECT_TRUE(node->loadJspLineMapping());
    EXPECT_GT(node->getServletLine(WebProjectFixture::FirstScriptletLine), 0);
}

TEST_F(WebRunTest, APortHeldByAnotherListenerAsksAndDeploysNothing)
{
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::Any, quint16(fixture.tomcat.httpPort())));
    EXPECT_FALSE(rig.run(false, QString(), 5000));
    ASSERT_EQ(rig.questions.size(), 1);
    EXPECT_EQ(rig.questions[0], QStringLiteral("Warning: The port is used by other service. \r\nQuendrail will not startup server."));
    EXPECT_FALSE(QFileInfo::exists(dynamic_cast<AdmServerTC*>(fixture.server())->contextFilePath(QStringLiteral("web shop"))));
    EXPECT_TRUE(rig.launcher.lastCommand(AdmProcessLauncher::Server).isEmpty());
    EXPECT_FALSE(fixture.server()->isStarted());
    EXPECT_FALSE(rig.project->isRunning());
}

// A server slower than the start-up time is waited for without a question: the server pane
// says that it is still starting, and the page opens once it answers.
TEST_F(StartupTimeZero, TheWaitAsksNothingSaysTheServerIsStartingAndOpensThePage)
{
    ASSERT_TRUE(rig.run(false, QString(), 90000)) << serverText().toStdString();
    EXPECT_TRUE(rig.questions.isEmpty()) << rig.questions.join(u'|').toStdString();
    EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join(u'|').toStdString();
    EXPECT_TRUE(serverText().contains(StillStarting)) << serverText().toStdString();
    EXPECT_EQ(rig.opened, QStringList{indexUrl()});
    EXPECT_TRUE(fixture.server()->isStarted());
}

// Turned off while it starts (Server Monitor > Turn Off), the server ends the wait: nothing
// opens and the run is over.
TEST_F(StartupTimeZero, TurningTheServerOffWhileItStartsEndsTheWait)
{
    rig.project->execute(false, rig.project->getDefaultRunProfile(), false);
    ASSERT_TRUE(WebRunRig::pumpUntil([&] { return serverText().contains(StillStarting); }, 30000)) << serverText().toStdString();
    fixture.server()->stopServer(&rig.launcher);
    EXPECT_TRUE(WebRunRig::pumpUntil([&] { return !rig.project->isRunning(); }, 30000));
    EXPECT_TRUE(WebRunRig::pumpUntil([&] { return !rig.launcher.isRunning(AdmProcessLauncher::Server); }, 30000));
    WebRunRig::pumpUntil([] { return false; }, 1000);
    EXPECT_TRUE(rig.opened.isEmpty()) << rig.opened.join(u'|').toStdString();
    EXPECT_TRUE(rig.questions.isEmpty()) << rig.questions.join(u'|').toStdString();
    EXPECT_FALSE(fixture.server()->isStarted());
}

TEST_F(WebRunTest, ABreakpointOnAScriptletLineStopsThereAndStepsToTheNextPageLine)
{
    const QString index = rig.project->getWebRoot() + QStringLiteral("/index.jsp");
    rig.panes->breakpoints()->insertBreakpoint(index, WebProjectFixture::FirstScriptletLine);
    ASSERT_TRUE(rig.run(true, QString(), 90000)) << rig.launcher.text(AdmProcessLauncher::Server).toStdString();
    EXPECT_EQ(rig.launcher.lastCommand(AdmProcessLauncher::Server).right(9), QStringLiteral(" jpda run"));
    EXPECT_NE(rig.project->debugState, 0);
    AdmFile* node = rig.project->findSourceFile(index);
    ASSERT_TRUE(node);
    // The run's precompile waits a bounded time, so on a loaded machine the server may still
    // be compiling the page when the browser opens: its class is waited for (the server goes
    // on compiling after that wait has given up).
    ASSERT_TRUE(WebRunRig::pumpUntil([&] { return QFileInfo(node->compiledServletClassFile()).size() > 0; }, 120000))
        << rig.project->getCompiledJspFolder().toStdString();
    ASSERT_TRUE(WebRunRig::pumpUntil(
        [&] { return node->loadJspLineMapping() && node->getServletLine(WebProjectFixture::FirstScriptletLine) > 0; }, 30000))
        << rig.project->getCompiledJspFolder().toStdString();
    auto request = rig.startRequest(indexUrl());
    ASSERT_TRUE(rig.waitForStop(60000)) << rig.messages.join(u'|').toStdString() << rig.questions.join(u'|').toStdString()
                                        << rig.project->debugState;
    EXPECT_EQ(rig.stops.last().page, QStringLiteral("index.jsp"));
    EXPECT_EQ(rig.stops.last().pageLine, WebProjectFixture::FirstScriptletLine);
    EXPECT_EQ(rig.stops.last().servletClass, QStringLiteral("org.apache.jsp.index_jsp"));
    EXPECT_EQ(rig.panes->callStack()->rowText(0).contains(QStringLiteral("index")), true) << rig.panes->callStack()->rowText(0).toStdString();
    rig.session->stepOver();
    ASSERT_TRUE(rig.waitForStop(30000));
    EXPECT_EQ(rig.stops.last().pageLine, WebProjectFixture::SecondScriptletLine);
    rig.session->showDebuggeeRunning();
    EXPECT_EQ(rig.finishRequest(std::move(request), 60000), 200);
}

// Debug on the server that a plain run started: the debugger cannot attach to it, so the
// run asks to restart it with the agent. Refused, it says where the server is turned off and
// attaches nothing; accepted, the server restarts in debug mode and the page stops at its line.
TEST_F(WebRunTest, DebugAfterRunRestartsTheServerInDebugModeOrSaysHowToTurnItOff)
{
    const QString question = QStringLiteral("The server \"Test\" runs without the debugger.\r\nRestart it in debug mode?");
    ASSERT_TRUE(rig.run(false, QString(), 90000)) << rig.launcher.text(AdmProcessLauncher::Server).toStdString();
    EXPECT_EQ(rig.launcher.lastCommand(AdmProcessLauncher::Server).right(4), QStringLiteral(" run"));
    const qint64 plainServer = rig.launcher.processId(AdmProcessLauncher::Server);
    ASSERT_GT(plainServer, 0);
    const QString index = rig.project->getWebRoot() + QStringLiteral("/index.jsp");
    rig.panes->breakpoints()->insertBreakpoint(index, WebProjectFixture::FirstScriptletLine);

    // Cancel: nothing attaches, the server goes on as it was, and the pane says what to do.
    rig.questions.clear();
    EXPECT_FALSE(rig.run(true, QString(), 10000));
    EXPECT_EQ(rig.questions, QStringList{question});
    EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join(u'|').toStdString();
    EXPECT_EQ(rig.project->debugState, 0);
    EXPECT_FALSE(rig.project->isRunning());
    EXPECT_TRUE(IsProcessRunning(plainServer));
    EXPECT_TRUE(rig.launcher.text(AdmProcessLauncher::Server)
                    .contains(QStringLiteral(">The server \"Test\" runs without the debugger: turn it off first "
                                             "(Tools > Server Monitor > Turn Off), then debug again.\r\n")))
        << rig.launcher.text(AdmProcessLauncher::Server).right(300).toStdString();

    // Restart: the plain server is gone, the debug one stops the page at its line.
    rig.questions.clear();
    rig.yesLabels.append(QStringLiteral("Restart"));
    ASSERT_TRUE(rig.run(true, QString(), 90000)) << rig.launcher.text(AdmProcessLauncher::Server).toStdString();
    EXPECT_EQ(rig.questions, QStringList{question});
    EXPECT_FALSE(IsProcessRunning(plainServer));
    EXPECT_EQ(rig.launcher.lastCommand(AdmProcessLauncher::Server).right(9), QStringLiteral(" jpda run"));
    // Said once the debugger is attached with the breakpoints in place, after the server's start.
    const QString restarted = rig.launcher.text(AdmProcessLauncher::Server);
    EXPECT_TRUE(restarted.startsWith(QStringLiteral(">Starting up server...\r\n"))) << restarted.left(300).toStdString();
    EXPECT_GT(restarted.indexOf(QStringLiteral(">Restarted in debug mode: the server was running without the debugger.\r\n")),
              restarted.indexOf(QStringLiteral("Listening for transport dt_socket")))
        << restarted.toStdString();
    EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join(u'|').toStdString();
    EXPECT_NE(rig.project->debugState, 0);
    auto request = rig.startRequest(indexUrl());
    ASSERT_TRUE(rig.waitForStop(60000)) << rig.messages.join(u'|').toStdString();
    EXPECT_EQ(rig.stops.last().page, QStringLiteral("index.jsp"));
    EXPECT_EQ(rig.stops.last().pageLine, WebProjectFixture::FirstScriptletLine);
    rig.session->showDebuggeeRunning();
    EXPECT_EQ(rig.finishRequest(std::move(request), 60000), 200);

    // A second debug run finds the server in debug mode: no question, no restart.
    const qint64 debugServer = rig.launcher.processId(AdmProcessLauncher::Server);
    rig.session->detachDebugger();
    rig.questions.clear();
    ASSERT_TRUE(rig.run(true, QString(), 30000));
    EXPECT_TRUE(rig.questions.isEmpty()) << rig.questions.join(u'|').toStdString();
    EXPECT_EQ(rig.launcher.processId(AdmProcessLauncher::Server), debugServer);
    EXPECT_NE(rig.project->debugState, 0);
}

TEST_F(PreinstalledServer, TheFirstRunMakesTheInstanceOnAFreePortWhenItsOwnIsTaken)
{
    AdmServer* server = fixture.server();
    ASSERT_TRUE(server);
    EXPECT_EQ(server->getName(), QStringLiteral("Pre-installed"));
    EXPECT_TRUE(server->isCore);
    EXPECT_EQ(server->getHomePath(), instance());
    ASSERT_FALSE(QFileInfo::exists(instance()));
    // Another listener holds the profile's port: the instance gets a free one instead.
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::Any, 0));
    server->setPort(other.serverPort());

    ASSERT_TRUE(rig.run(false, QString(), 90000)) << rig.launcher.text(AdmProcessLauncher::Server).toStdString();
    EXPECT_TRUE(TomcatInstanceMaker::isInstance(instance()));
    EXPECT_NE(server->getPort(), int(other.serverPort()));
    EXPECT_EQ(TomcatInstanceMaker::httpPort(instance()), server->getPort());
    EXPECT_EQ(rig.opened, QStringList{indexUrl()});
    QByteArray body;
    EXPECT_EQ(HttpWebServerProbe::fetch(indexUrl(), 30000, &body), 200);
    EXPECT_TRUE(body.contains("web shop 8")) << body.constData();
    // The instance listens on the loopback interface only.
    QFile serverXml(instance() + QStringLiteral("/conf/server.xml"));
    ASSERT_TRUE(serverXml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(serverXml.readAll().contains("<Connector port=\"" + QByteArray::number(server->getPort()) + "\" address=\"127.0.0.1\""));

    // The next start of the program finds the instance and takes its port.
    const int port = server->getPort();
    rig.close();
    CGlobalSetting::removeInstance();
    CGlobalSetting* settings = CGlobalSetting::getInstance();
    settings->loadSettings();
    settings->loadServers();
    ASSERT_EQ(settings->serverProfiles().size(), 1);
    EXPECT_EQ(settings->serverProfiles().defaultProfile()->getPort(), port);
    EXPECT_TRUE(settings->serverProfiles().defaultProfile()->isCore);
}

TEST_F(PreinstalledServer, WithoutTheInstanceMakerTheRunSaysSoAndStartsNothing)
{
    TomcatInstanceMaker::setProgram(fixture.dir.path() + QStringLiteral("/no such maker"));
    EXPECT_FALSE(rig.run(false, QString(), 10000));
    EXPECT_TRUE(rig.launcher.text(AdmProcessLauncher::Server)
                    .startsWith(QStringLiteral(">Cannot make the server instance ") + instance() + QStringLiteral(": ")))
        << rig.launcher.text(AdmProcessLauncher::Server).toStdString();
    EXPECT_FALSE(QFileInfo::exists(instance()));
    EXPECT_TRUE(rig.launcher.lastCommand(AdmProcessLauncher::Server).isEmpty());
    EXPECT_FALSE(fixture.server()->isStarted());
    EXPECT_FALSE(rig.project->isRunning());
    EXPECT_TRUE(rig.opened.isEmpty());
}

TEST_F(WebRunTest, TheToolDebugsARunStopsAtTheBreakpointAndStopsTheServer)
{
    // The tool runs the project in a process of its own; this test's rig only watches.
    const QString url = indexUrl();
    TestProcess tool;
    tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/webrun"),
               {QStringLiteral("run"), fixture.projectFile, QStringLiteral("--settings"), fixture.settingsPath, QStringLiteral("--debug"),
                QStringLiteral("--break"), QStringLiteral("index.jsp:%1").arg(WebProjectFixture::FirstScriptletLine),
                QStringLiteral("--stop")});
    ASSERT_TRUE(tool.waitForFinished(240000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    EXPECT_EQ(tool.exitCode(), 0) << err.toStdString();
    QStringList lines = QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 9) << lines.join(u'\n').toStdString() << err.toStdString();
    AdmServerTC* server = dynamic_cast<AdmServerTC*>(fixture.server());
    ASSERT_TRUE(server);
    EXPECT_EQ(lines[0], QStringLiteral("context ") + server->contextFilePath(QStringLiteral("web shop")));
    EXPECT_EQ(lines[1], QStringLiteral("command \"") + server->getCatalinaCommand() + QStringLiteral("\" jpda run"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("ready ms="))) << lines[2].toStdString();
    EXPECT_EQ(lines[3], QStringLiteral("precompile ") + url + QStringLiteral("?jsp_precompile"));
    EXPECT_EQ(lines[4], QStringLiteral("open ") + url);
    // The scriptlet line, and the servlet line the debuggee stood on.
    const QRegularExpression stop(QStringLiteral("^stop index\\.jsp:%1 servlet=org\\.apache\\.jsp\\.index_jsp:([0-9]+)$")
                                      .arg(WebProjectFixture::FirstScriptletLine));
    const QRegularExpressionMatch m = stop.match(lines[5]);
    ASSERT_TRUE(m.hasMatch()) << lines[5].toStdString();
    EXPECT_GT(m.captured(1).toInt(), WebProjectFixture::FirstScriptletLine);
    EXPECT_EQ(lines[6], QStringLiteral("http 200 ") + url);
    // The stop and the continue take a few seconds from the server's answer, also on a
    // loaded machine.
    ASSERT_TRUE(lines[7].startsWith(QStringLiteral("served ms="))) << lines[7].toStdString();
    EXPECT_LE(lines[7].mid(10).toInt(), 10000) << lines[7].toStdString();
    EXPECT_EQ(lines[8], QStringLiteral("stopped"));
    // Stopped: the server's port is free again.
    EXPECT_FALSE(IsPortInUse(fixture.tomcat.httpPort(), QString()));
}

// Classes in the source folders and none in the web folder yet: the run compiles them into
// WEB-INF/classes before it deploys, and the page that uses them is served.
TEST_F(UncompiledSources, TheRunCompilesTheProjectsClassesBeforeItDeploys)
{
    const QString greeter = rig.project->getWebRoot() + QStringLiteral("/WEB-INF/classes/shop/Greeter.class");
    ASSERT_FALSE(QFileInfo::exists(greeter));
    ASSERT_TRUE(rig.run(false, QString(), 120000)) << rig.launcher.text(AdmProcessLauncher::Build).toStdString()
                                                  << rig.launcher.text(AdmProcessLauncher::Server).toStdString();
    EXPECT_EQ(rig.questions, QStringList{QStringLiteral("Warning: Updated class files does not found.")});
    EXPECT_TRUE(QFileInfo::exists(greeter));
    QByteArray body;
    EXPECT_EQ(HttpWebServerProbe::fetch(indexUrl(), 30000, &body), 200) << body.constData();
    EXPECT_TRUE(body.contains("Hello web shop 14")) << body.constData();
    // Compiled now: the next run asks nothing.
    rig.questions.clear();
    ASSERT_TRUE(rig.run(false, QString(), 30000));
    EXPECT_TRUE(rig.questions.isEmpty()) << rig.questions.join(u'|').toStdString();
}

// The tool compiles the same way and stops at the scriptlet line that calls the class.
TEST_F(UncompiledSources, TheToolCompilesDebugsAndStopsAtTheBreakpoint)
{
    rig.close();
    TestProcess tool;
    tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/webrun"),
               {QStringLiteral("run"), fixture.projectFile, QStringLiteral("--settings"), fixture.settingsPath, QStringLiteral("--debug"),
                QStringLiteral("--break"), QStringLiteral("index.jsp:%1").arg(WebProjectFixture::FirstScriptletLine), QStringLiteral("--stop")});
    ASSERT_TRUE(tool.waitForFinished(240000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    EXPECT_EQ(tool.exitCode(), 0) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("\\nstop index\\.jsp:%1 servlet=org\\.apache\\.jsp\\.index_jsp:[0-9]+\\n")
                                                    .arg(WebProjectFixture::FirstScriptletLine))))
        << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("\nhttp 200 ") + indexUrl() + QStringLiteral("\n"))) << out.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("asked: Warning: Updated class files does not found."))) << err.toStdString();
}

// The server answers 404 for the application it could not start; the tool and the server
// pane say why, from the server's log.
TEST_F(BrokenDescriptor, TheContextsFailureFromTheServersLogIsShown)
{
    ASSERT_TRUE(rig.run(false, QString(), 90000)) << rig.launcher.text(AdmProcessLauncher::Server).toStdString();
    EXPECT_EQ(HttpWebServerProbe::fetch(indexUrl(), 30000), 404);
    const QString pane = rig.launcher.text(AdmProcessLauncher::Server);
    const qsizetype said = pane.indexOf(QStringLiteral(">The server could not start the application /web shop:\r\n"));
    ASSERT_GE(said, 0) << pane.toStdString();
    EXPECT_TRUE(pane.indexOf(QStringLiteral("web.xml"), said) > said) << pane.mid(said).toStdString();
    rig.close();

    const ToolRun tool = runToolAndStop();
    ASSERT_TRUE(tool.finished);
    const QString& err = tool.err;
    const QString& out = tool.out;
    EXPECT_EQ(tool.exitCode, 1);
    EXPECT_TRUE(out.contains(QStringLiteral("\nhttp 404 ") + indexUrl() + QStringLiteral("\n"))) << out.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("webrun: server: "))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("web.xml"))) << err.toStdString();
}

// A settings file of the table, or a project file of it, is told with its fault, nothing is
// run and the tool fails, without a crash.
TEST(WebRunTool, SettingsAndProjectsThatHideTheirNestingAreToldAndNothingRuns)
{
    for (const bool inProject : {false, true}) {
        const QByteArray root = inProject ? "project" : "settings";
        for (const TrickyXml& c : trickyXmlDeepest(root, "version=\"030001\"")) {
            SCOPED_TRACE((c.name + (inProject ? QStringLiteral(" in the project file") : QStringLiteral(" in the settings"))).toStdString());
            QTemporaryDir home;
            const QString settings = home.path() + QStringLiteral("/settings.xml");
            const QString project = home.path() + QStringLiteral("/web.cpj");
            QFile f(inProject ? project : settings);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
            f.close();
            const ToolRun run = runTool(QStringLiteral("webrun"), {QStringLiteral("run"), project, QStringLiteral("--settings"), settings}, home.path());
            EXPECT_FALSE(run.crashed);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains(inProject ? project : settings)) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(trickyXmlFault())) << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        }
    }
}

// A page that does not compile: the server pane shows the server's compiler message as the
// compiler's errors read, and the tool prints it.
TEST_F(UncompilablePage, TheServersCompilerMessageIsShownInTheServerPaneAndByTheTool)
{
    const QString error = rig.project->getWebRoot() + QStringLiteral("/index.jsp:4: error: undefinedThing cannot be resolved to a variable");
    ASSERT_TRUE(rig.run(false, QString(), 90000)) << rig.launcher.text(AdmProcessLauncher::Server).toStdString();
    const QString pane = rig.launcher.text(AdmProcessLauncher::Server);
    EXPECT_TRUE(pane.contains(error + QStringLiteral("\r\n"))) << pane.toStdString();
    EXPECT_EQ(HttpWebServerProbe::fetch(indexUrl(), 30000), 500);
    rig.close();

    const ToolRun tool = runToolAndStop();
    ASSERT_TRUE(tool.finished);
    const QString& err = tool.err;
    const QString& out = tool.out;
    EXPECT_EQ(tool.exitCode, 1);
    EXPECT_TRUE(out.contains(QStringLiteral("\nhttp 500 ") + indexUrl() + QStringLiteral("\n"))) << out.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("webrun: server: ") + error + QStringLiteral("\n"))) << err.toStdString();
}

// The class changes while a browser refreshes the page every 0.3 s; Run compiles it (the
// question's first button) while the server runs. The server never serves the application
// without its classes or with half of them: every answer is the page, first with the old
// class, then with the new one. First with a compiler that takes 6 s (a loaded machine's),
// then with the JDK's own.
TEST_F(UncompiledSources, ARunThatRecompilesAChangedClassNeverServesABrokenPage)
{
    ASSERT_TRUE(rig.run(false, QString(), 120000)) << rig.launcher.text(AdmProcessLauncher::Server).toStdString();
    PageClient browser(indexUrl());
    ASSERT_TRUE(WebRunRig::pumpUntil([&] { return browser.firstWith("Hello web shop", 0) >= 0; }, 30000))
        << rig.launcher.text(AdmProcessLauncher::Server).toStdString();
    const qint64 serverPid = rig.launcher.processId(AdmProcessLauncher::Server);
    const qint64 written = browser.now();

    AdmCompiler* jdk = rig.project->compilerForBuild();
    ASSERT_TRUE(jdk);
    const QString slowCompiler = fixture.dir.path() + QStringLiteral("/slow-javac");
    {
        QFile script(slowCompiler);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nsleep 6\nexec \"" + jdk->getJavacPath().toUtf8() + "\" -g \"$@\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    const struct {
        const char* compiler;
        QByteArray greeting;
        QByteArray served;
    } rounds[] = {
        {"slow", "Bonjour ", "Bonjour web shop 16"},
        {"the JDK's", "Hallo ", "Hallo web shop 14"},
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.compiler);
        const bool slow = std::string(round.compiler) == "slow";
        jdk->setCustomCommand(slow ? QLatin1Char('"') + slowCompiler + QLatin1Char('"') : QString());
        jdk->isCustomEdit = slow;
        writeGreeter(round.greeting);
        rig.questions.clear();
        const qint64 runAt = browser.now();
        ASSERT_TRUE(rig.run(false, QString(), 120000)) << rig.launcher.text(AdmProcessLauncher::Build).toStdString()
                                                      << rig.launcher.text(AdmProcessLauncher::Server).right(3000).toStdString()
                                                      << " after " << browser.now() - runAt << " ms";
        EXPECT_EQ(rig.questions, QStringList{QStringLiteral("Warning: Updated class files does not found.")});
        EXPECT_EQ(rig.launcher.processId(AdmProcessLauncher::Server), serverPid);
        ASSERT_TRUE(WebRunRig::pumpUntil([&] { return browser.firstWith(round.served, runAt) >= 0; }, 60000))
            << rig.launcher.text(AdmProcessLauncher::Server).right(3000).toStdString();
        const qint64 served = browser.firstWith(round.served, runAt);
        // Only that it comes is asserted; how soon is printed (a loaded machine reloads slowly).
        std::printf("the changed class was served %lld ms after Run (%s compiler)\n", served - runAt, round.compiler);
        // A few more answers after the new class came.
        ASSERT_TRUE(WebRunRig::pumpUntil([&] { return browser.now() > served + 2000; }, 10000));
    }
    browser.stop();

    int afterWrite = 0;
    for (const PageClient::Answer& a : browser.answers()) {
        if (a.atMs < written)
            continue;
        ++afterWrite;
        EXPECT_EQ(a.status, 200) << "at " << a.atMs - written << " ms after the class was written: " << a.body.left(600).constData();
        EXPECT_TRUE(a.body.contains("Hello web shop 14") || a.body.contains("Bonjour web shop 16") || a.body.contains("Hallo web shop 14"))
            << a.body.left(600).constData();
    }
    EXPECT_GE(afterWrite, 10);
    // The server took up each round's classes with one reload.
    EXPECT_EQ(reloadsDone(), 2) << rig.launcher.text(AdmProcessLauncher::Server).toStdString();
}

// Breakpoints in the page and in the class it calls: both stop, after the server reloaded
// the application for a changed class, after the page changed and was compiled again, and
// in a second debug session on the same server.
TEST_F(UncompiledSources, BreakpointsInThePageAndTheClassStopAfterTheServerReloadsThem)
{
    const QString page = rig.project->getWebRoot() + QStringLiteral("/index.jsp");
    rig.panes->breakpoints()->insertBreakpoint(page, WebProjectFixture::FirstScriptletLine);
    rig.panes->breakpoints()->insertBreakpoint(greeterPath(), GreetLine);
    ASSERT_TRUE(rig.run(true, QString(), 120000)) << rig.launcher.text(AdmProcessLauncher::Server).toStdString();
    ASSERT_NE(rig.project->debugState, 0);

    // One request: the page's line, then the class's.
    auto stopsInPageAndClass = [&](const char* when) {
        SCOPED_TRACE(when);
        auto request = rig.startRequest(indexUrl());
        ASSERT_TRUE(rig.waitForStop(60000)) << rig.launcher.text(AdmProcessLauncher::Server).right(3000).toStdString();
        EXPECT_EQ(rig.stops.last().page, QStringLiteral("index.jsp"));
        EXPECT_EQ(rig.stops.last().pageLine, WebProjectFixture::FirstScriptletLine);
        rig.session->showDebuggeeRunning();
        ASSERT_TRUE(rig.waitForStop(60000)) << "no stop in the class";
        EXPECT_EQ(rig.stops.last().servletClass, QStringLiteral("shop.Greeter"));
        EXPECT_EQ(rig.stops.last().servletLine, GreetLine);
        rig.session->showDebuggeeRunning();
        EXPECT_EQ(rig.finishRequest(std::move(request), 60000), 200);
    };
    stopsInPageAndClass("first request");

    // The class changes and is built: the server reloads the application.
    const int reloads = reloadsDone();
    writeGreeter("Bonjour ");
    ASSERT_TRUE(rig.project->compileProject());
    ASSERT_TRUE(WebRunRig::pumpUntil([&] { return !rig.launcher.isRunning(AdmProcessLauncher::Build); }, 120000));
    ASSERT_TRUE(WebRunRig::pumpUntil([&] { return reloadsDone() > reloads; }, 60000))
        << rig.launcher.text(AdmProcessLauncher::Server).right(3000).toStdString();
    stopsInPageAndClass("after the reload");

    // The page changes below the breakpoint: the server compiles it again on the next
    // request (it looks for changed pages every 4 s).
    QThread::msleep(1100);
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll();
        f.close();
        text.replace("<p><%= text %>", "<p>changed <%= text %>");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    WebRunRig::pumpUntil([] { return false; }, 5000);
    stopsInPageAndClass("after the page changed");

    // Detached, the class changed, Debug again on the running server.
    rig.session->detachDebugger();
    writeGreeter("Hallo ");
    ASSERT_TRUE(rig.run(true, QString(), 120000)) << rig.launcher.text(AdmProcessLauncher::Server).toStdString();
    ASSERT_NE(rig.project->debugState, 0);
    stopsInPageAndClass("in a second session");
}
