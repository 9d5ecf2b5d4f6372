// A web application made with the new-project wizard runs on a private server from the
// real main window: Run deploys, starts the server in the Server pane and opens the page;
// a second Run skips deployment; Debug stops on a page line with the page open at it;
// View as dynamic page opens one page; closing the workspace stops the server.
#include "shell/OffscreenApp.h"
#include "shell/DialogAnswers.h"
#include "shell/ShellTestSupport.h"

#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/kit/DesktopOpener.h"
#include "shell/kit/PromptService.h"

#include "foundation/ProcessUtils.h"
#include "project/AdmCompiler.h"
#include "project/AdmFolder.h"
#include "project/AdmJspProject.h"
#include "project/AdmProcessLauncher.h"
#include "project/AdmServer.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "options/DlgServerMonitor.h"
#include "projectui/DlgNewProject.h"
#include "projectui/DlgProjectGeneral.h"
#include "projectui/DlgProjectTemplate.h"
#include "resources/ResourceIds.h"
#include "rundebug/process/HttpWebServerProbe.h"
#include "projectui/PanProjectManager.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeItem.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/DebugPaneSet.h"
#include "rundebug/ui/PanBreakpoint.h"
#include "rundebug/ui/PanCallStack.h"
#include "rundebug/ui/PanOutputBuild.h"
#include "rundebug/ui/PanOutputServer.h"
#include "rundebug/ui/PanRun.h"
#include "rundebug/ui/PanOutputs.h"
#include "shell/FrameDebugger.h"
#include "shell/ScintillaDebugEditor.h"
#include "shell/kit/ShellDocument.h"
#include "tools/TomcatInstance.h"
#include "support/PageClient.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QTcpSocket>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <QRegularExpression>

#include <atomic>
#include <csignal>
#include <thread>

namespace {

const QString kJdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
}

// The program on a private server instance with a web application "Shop" made by the
// new-project wizard, its server the instance's profile.
class WebRunWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        copyTree(QStringLiteral(QUENDRAIL_SOURCE_DIR "/pTemplates"), programDir.path() + QStringLiteral("/pTemplates"));
        QString error;
        ASSERT_TRUE(tomcat.create(&error)) << error.toStdString();
        DesktopOpener::setOpener([this](const QString& address) {
            opened.append(address);
            return browserAnswer;
        });
        frame = startOffscreen(app, programDir.path());
        ASSERT_NE(frame, nullptr);
        addDefaultJdkProfile(kJdkHome);
        CGlobalSetting* settings = CGlobalSetting::getInstance();
        settings->port = TomcatInstance::freePort();
        settings->setDefaultPath(projects.path());
        auto profile = std::make_unique<AdmServerTC>();
        profile->setName(QStringLiteral("Private"));
        profile->setHomePath(tomcat.base());
        profile->setPort(tomcat.httpPort());
        AdmServerList& servers = settings->serverProfiles();
        servers.setDefaultProfile(servers.append(std::move(profile)));
        server = servers.defaultProfile();

        // New Project: the web template, named "Shop", its server the default profile.
        prompts.onDialog = newProjectAnswer(QStringLiteral("Web Application"), QStringLiteral("Shop"));
        ASSERT_TRUE(frame->routeCommand(16061));
        ASSERT_TRUE(frame->workspace()) << askedTexts().toStdString() << prompts.dialogs.join(u'|').toStdString();
        web = dynamic_cast<AdmJspProject*>(frame->activeProject());
        ASSERT_TRUE(web) << "active project type " << (frame->activeProject() ? frame->activeProject()->getProjectType() : -1) << " "
                         << askedTexts().toStdString() << " " << prompts.dialogs.join(u'|').toStdString();
        ASSERT_EQ(web->getServer(), server);
    }

    void TearDown() override
    {
        if (frame) {
            // Closing the workspace stops the server: its port is free within 5 s. Nothing is
            // saved on the way out.
            prompts.answers = {PromptService::IDNO, PromptService::IDNO, PromptService::IDNO};
            QElapsedTimer clock;
            clock.start();
            const bool closed = !frame->workspace() || frame->CloseWorkspace();
            EXPECT_TRUE(closed) << askedTexts().toStdString();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !IsPortInUse(tomcat.httpPort(), QString()); }, 5000 - int(clock.elapsed())));
            EXPECT_FALSE(server->isStarted());
            endOffscreen(app);
        }
        DesktopOpener::setOpener(nullptr);
    }

    QString askedTexts() const
    {
        QStringList told;
        for (const auto& r : prompts.asked)
            told.append(r.text);
        return told.join(u'|');
    }
    QString serverText() const { return frame->outputsPane()->serverPane()->edit()->toPlainText(); }
    // Waits until the debuggee stops, then the editor shown is the page's with the execution
    // marker on the line (0-based); that editor, or none when it is not so.
    ScintillaDebugEditor* waitForStopIn(const QString& page, int line)
    {
        if (!QTest::qWaitFor([&] { return web->debugState == 1; }, 60000)) {
            ADD_FAILURE() << "no stop: state " << web->debugState << " " << askedTexts().toStdString();
            return nullptr;
        }
        ShellDocument* shown = frame->activeDocument();
        EXPECT_TRUE(shown && shown->path() == page) << (shown ? shown->path().toStdString() : std::string("none"));
        ScintillaDebugEditor* marked = shown ? frame->debugger()->editorOf(shown) : nullptr;
        EXPECT_TRUE(marked && marked->hasMarker(line, ScintillaDebugEditor::ExecutionMarker));
        return marked;
    }
    QString pageUrl(const QString& page) const
    {
        return QStringLiteral("http://127.0.0.1:%1/Shop/").arg(tomcat.httpPort()) + page;
    }
    QString greeterPath() const { return web->getProjectFolder() + QStringLiteral("src/shop/Greeter.java"); }
    // The class the index page calls, with its greeting; newer than every class file.
    void writeGreeter(const QByteArray& greeting)
    {
        QTest::qWait(1100);
        writeFile(greeterPath(), "package shop;\n\npublic class Greeter {\n    public String greet(String name) { return \"" + greeting
                                     + "\" + name; }\n}\n");
    }
    // Greeter "Hello ", and an index page that prints its greeting of "Shop"; Run compiles
    // the class (the question's first button) and starts the server. False when the page
    // did not open.
    bool runGreeterPage()
    {
        writeGreeter("Hello ");
        writeFile(web->getWebRoot() + QStringLiteral("/index.jsp"),
                  "<%@ page contentType=\"text/html; charset=UTF-8\" import=\"shop.Greeter\" %>\n"
                  "<p><%= new Greeter().greet(\"Shop\") %></p>\n");
        CGlobalSetting::getInstance()->serverStartupTime = 120000;
        if (!frame->routeCommand(16126))
            return false;
        return QTest::qWaitFor([&] { return !opened.isEmpty(); }, 120000);
    }
    // How often the server has completed a reload of the application.
    int reloadsDone() const
    {
        static const QRegularExpression done(QStringLiteral("Reloading Context with name \\[/Shop\\] is completed"));
        return int(serverText().count(done));
    }
    // Every answer the browser got from atMs on is the page with one of the greetings.
    void expectEveryAnswerServed(const PageClient& browser, qint64 atMs, const QList<QByteArray>& greetings)
    {
        int answers = 0;
        for (const PageClient::Answer& a : browser.answers()) {
            if (a.atMs < atMs)
                continue;
            ++answers;
            bool greeted = false;
            for (const QByteArray& g : greetings)
                greeted = greeted || a.body.contains(g);
            EXPECT_TRUE(a.status == 200 && greeted)
                << "answer " << a.status << " at " << a.atMs - atMs << " ms: " << a.body.left(600).constData();
        }
        EXPECT_GE(answers, 5);
    }

    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    QTemporaryDir projects;
    TomcatInstance tomcat;
    QStringList opened;
    // What the desktop answers when a page is to be shown: no browser, or shown.
    int browserAnswer = DesktopOpener::Opened;
    CTarnGuiApp app;
    CMainFrame* frame = nullptr;
    AdmServer* server = nullptr;
    AdmJspProject* web = nullptr;
};

// A GET on a thread of its own: the server may be held at a breakpoint meanwhile.
class PageRequest {
public:
    explicit PageRequest(const QString& url)
        : m_thread([this, url] { m_status = HttpWebServerProbe::fetch(url, 60000); m_done = true; })
    {
    }
    ~PageRequest() { m_thread.join(); }
    bool done() const { return m_done.load(); }
    int status() const { return m_status.load(); }

private:
    std::atomic<int> m_status{0};
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

} // namespace

TEST_F(WebRunWindow, NewWebApplicationRunsOnItsServerAndStopsWithTheWorkspace)
{
    // Run.
    ASSERT_TRUE(frame->queryCommand(16126).enabled);
    ASSERT_TRUE(frame->routeCommand(16126));
    // The wait for the server counts among the project's threads while it runs.
    EXPECT_EQ(frame->roles().buildRun->countProgramThreads(web), 1);
    const QString url = pageUrl(QStringLiteral("index.jsp"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 90000))
        << serverText().toStdString() << " running=" << frame->processLauncher()->isRunning(AdmProcessLauncher::Server)
        << " pid=" << frame->processLauncher()->processId(AdmProcessLauncher::Server) << " started=" << server->isStarted()
        << " web running=" << web->isRunning();
    EXPECT_EQ(opened, QStringList{url});
    EXPECT_TRUE(serverText().startsWith(QStringLiteral(">Starting up server...")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->roles().buildRun->countProgramThreads(web) == 0; }, 10000));
    // The archive's build has ended by now; the server's output stays in front.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->processLauncher()->isRunning(AdmProcessLauncher::Build); }, 30000));
    QTest::qWait(100);
    EXPECT_EQ(frame->outputsPane()->activePane(), frame->outputsPane()->serverPane());
    QByteArray body;
    EXPECT_EQ(HttpWebServerProbe::fetch(url, 30000, &body), 200);
    EXPECT_TRUE(body.contains("Shop")) << body.constData();

    // A second Run finds the server started: the page opens without a new deployment.
    const QString context = dynamic_cast<AdmServerTC*>(server)->contextFilePath(QStringLiteral("Shop"));
    ASSERT_TRUE(QFile::remove(context));
    opened.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->queryCommand(16126).enabled; }, 10000));
    ASSERT_TRUE(frame->routeCommand(16126));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 10000));
    EXPECT_EQ(opened, QStringList{url});
    EXPECT_FALSE(QFileInfo::exists(context));
    // The archive was packed again in the build pane; the server's pane is in front.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->processLauncher()->isRunning(AdmProcessLauncher::Build); }, 30000));
    QTest::qWait(100);
    EXPECT_EQ(frame->outputsPane()->activePane(), frame->outputsPane()->serverPane());

    QWidget* window = frame->window();
    window->resize(1200, 800);
    const QString shot = qEnvironmentVariable("QUENDRAIL_WEBRUN_SHOT");
    if (!shot.isEmpty())
        window->grab().save(shot);
}

TEST_F(WebRunWindow, DebugStopsOnThePageLineAndViewAsDynamicPageOpensOnePage)
{
    // A page with two scriptlet lines (5 and 6), and a second page.
    const QString index = web->getWebRoot() + QStringLiteral("/index.jsp");
    writeFile(index, "<%@ page contentType=\"text/html; charset=UTF-8\" %>\n"
                     "<html>\n"
                     "<body>\n"
                     "<%\n"
                     "  String name = \"Shop\";\n"
                     "  int count = name.length();\n"
                     "%>\n"
                     "<p><%= name %> <%= count %></p>\n"
                     "</body>\n"
                     "</html>\n");
    // The other page is compiled first when it is requested, long after Debug set the
    // breakpoints: its scriptlet line 2 stops that first request.
    const QString other = web->getWebRoot() + QStringLiteral("/hello page.jsp");
    writeFile(other, "<p>hello</p>\n"
                     "<% String who = \"page\"; %>\n"
                     "<p><%= who %></p>\n");
    // The web folder's node learns of the new page from the folder watcher.
    PanProjectManager* manager = frame->projectManager();
    ProjectTreeItem* webItem = manager->itemOf(web->webFolder());
    ASSERT_TRUE(webItem);
    webItem->setExpanded(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return web->findSourceFile(other) && manager->itemOf(web->findSourceFile(other)); }, 10000));

    PanBreakpoint* breakpoints = frame->debugger()->panes().breakpoints();
    ASSERT_EQ(breakpoints->insertBreakpoint(index, 5), 5);
    ASSERT_EQ(breakpoints->insertBreakpoint(other, 2), 2);
    ASSERT_TRUE(frame->queryCommand(16108).enabled);
    ASSERT_TRUE(frame->routeCommand(16108)); // Debug > Execute
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 90000)) << serverText().toStdString() << askedTexts().toStdString();
    EXPECT_EQ(opened, QStringList{pageUrl(QStringLiteral("index.jsp"))});
    EXPECT_NE(web->debugState, 0);
    // The server's virtual machine waits for the debugger.
    EXPECT_TRUE(serverText().contains(QStringLiteral("Listening for transport dt_socket at address: "))) << serverText().toStdString();

    // The browser's request stops on the breakpoint: the page is open at its line.
    auto request = std::make_unique<PageRequest>(pageUrl(QStringLiteral("index.jsp")));
    ScintillaDebugEditor* marked = waitForStopIn(index, 4);
    ASSERT_NE(marked, nullptr);
    PanCallStack* callStack = frame->debugger()->panes().callStack();
    EXPECT_TRUE(callStack->rowText(0).startsWith(QStringLiteral("index_jsp.java: "))) << callStack->rowText(0).toStdString();
    EXPECT_FALSE(request->done());

    // Step over: the next page line.
    ASSERT_TRUE(frame->routeCommand(16121));
    ASSERT_TRUE(QTest::qWaitFor([&] { return web->debugState == 1 && marked->hasMarker(5, ScintillaDebugEditor::ExecutionMarker); }, 30000));
    EXPECT_FALSE(marked->hasMarker(4, ScintillaDebugEditor::ExecutionMarker));

    // Resume: the page answers.
    ASSERT_TRUE(frame->routeCommand(16145));
    ASSERT_TRUE(QTest::qWaitFor([&] { return request->done(); }, 60000));
    EXPECT_EQ(request->status(), 200);
    EXPECT_FALSE(marked->hasMarker(5, ScintillaDebugEditor::ExecutionMarker));

    // View as dynamic page on the other page opens just that page on the running server.
    opened.clear();
    ProjectTreeItem* otherItem = manager->itemOf(web->findSourceFile(other));
    ASSERT_TRUE(otherItem);
    manager->tree()->selectOnly(otherItem);
    CmdUI ui;
    ui.id = 16746;
    ASSERT_TRUE(manager->OnUpdateCmdUI(ui));
    ASSERT_TRUE(ui.enabled);
    ASSERT_TRUE(manager->OnCmdMsg(16746));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 30000)) << serverText().toStdString();
    // The project's address is encoded; the browser gets the same address.
    const QString address = pageUrl(QStringLiteral("hello%20page.jsp"));
    EXPECT_EQ(web->lastOpenedUrl(), address);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QUrl(opened.first()), QUrl(address)) << opened.first().toStdString();
    // The page's first request stops at its breakpoint; Resume lets it answer.
    auto otherRequest = std::make_unique<PageRequest>(address);
    ASSERT_NE(waitForStopIn(other, 1), nullptr);
    ASSERT_TRUE(frame->routeCommand(16145));
    ASSERT_TRUE(QTest::qWaitFor([&] { return otherRequest->done(); }, 60000));
    EXPECT_EQ(otherRequest->status(), 200);

    // A page made while the debugger is attached, found by the folder watcher: its breakpoint,
    // set before the server ever compiled the page, stops the page's first request.
    const QString fresh = web->getWebRoot() + QStringLiteral("/fresh.jsp");
    writeFile(fresh, "<p>fresh</p>\n"
                     "<% String made = \"now\"; %>\n"
                     "<p><%= made %></p>\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return web->findSourceFile(fresh) != nullptr; }, 10000));
    prompts.asked.clear();
    ASSERT_EQ(breakpoints->insertBreakpoint(fresh, 2), 2) << askedTexts().toStdString();
    EXPECT_TRUE(prompts.asked.isEmpty()) << askedTexts().toStdString();
    auto freshRequest = std::make_unique<PageRequest>(pageUrl(QStringLiteral("fresh.jsp")));
    ASSERT_NE(waitForStopIn(fresh, 1), nullptr);
    ASSERT_TRUE(frame->routeCommand(16145));
    ASSERT_TRUE(QTest::qWaitFor([&] { return freshRequest->done(); }, 60000));
    EXPECT_EQ(freshRequest->status(), 200);
}

// The road of a user who ran the application and then wants to debug it: the project's class
// was never compiled, so Run compiles it first and the page serves it; Debug finds the server
// running without the debugger and, asked, restarts it in debug mode; the breakpoint stops
// at its page line; Terminate leaves the server serving and says so; Tools > Server Monitor >
// Turn Off then leaves no server process and no listener.
TEST_F(WebRunWindow, RunThenDebugRestartsTheServerStopsAtThePageLineAndTurnOffEndsIt)
{
    const QString greeter = web->getProjectFolder() + QStringLiteral("src/shop/Greeter.java");
    writeFile(greeter, "package shop;\n\npublic class Greeter {\n    public String greet(String name) { return \"Hello \" + name; }\n}\n");
    const QString index = web->getWebRoot() + QStringLiteral("/index.jsp");
    writeFile(index, "<%@ page contentType=\"text/html; charset=UTF-8\" import=\"shop.Greeter\" %>\n"
                     "<html>\n"
                     "<body>\n"
                     "<%\n"
                     "  String text = new Greeter().greet(\"Shop\");\n"
                     "  int count = text.length();\n"
                     "%>\n"
                     "<p><%= text %> <%= count %></p>\n"
                     "</body>\n"
                     "</html>\n");
    const QString url = pageUrl(QStringLiteral("index.jsp"));
    // A slow start on a busy machine is no question of this test.
    CGlobalSetting::getInstance()->serverStartupTime = 120000;

    // Run: the missing class is compiled first (the question's first button, "Rebuild").
    ASSERT_TRUE(frame->routeCommand(16126));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 120000)) << serverText().toStdString() << askedTexts().toStdString();
    EXPECT_EQ(askedTexts(), QStringLiteral("Warning: Updated class files does not found.")) << askedTexts().toStdString();
    QByteArray body;
    EXPECT_EQ(HttpWebServerProbe::fetch(url, 30000, &body), 200) << body.constData();
    EXPECT_TRUE(body.contains("Hello Shop 10")) << body.constData();

    // Debug: the server runs without the debugger; the first button restarts it.
    PanBreakpoint* breakpoints = frame->debugger()->panes().breakpoints();
    ASSERT_EQ(breakpoints->insertBreakpoint(index, 5), 5);
    prompts.asked.clear();
    opened.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->queryCommand(16108).enabled; }, 30000));
    ASSERT_TRUE(frame->routeCommand(16108));
    // Once the server pane says that the server runs in debug mode, the page's first request
    // stops at the breakpoint.
    ASSERT_TRUE(QTest::qWaitFor([&] { return serverText().contains(QStringLiteral(">Restarted in debug mode: the server was running without the debugger.")); },
                                90000))
        << serverText().toStdString() << askedTexts().toStdString();
    auto request = std::make_unique<PageRequest>(url);
    EXPECT_EQ(askedTexts(), QStringLiteral("The server \"Private\" runs without the debugger.\r\nRestart it in debug mode?"))
        << askedTexts().toStdString();
    EXPECT_TRUE(serverText().contains(QStringLiteral("Listening for transport dt_socket at address: "))) << serverText().toStdString();
    ScintillaDebugEditor* marked = waitForStopIn(index, 4);
    ASSERT_NE(marked, nullptr);

    // Terminate: the debugger leaves, the page answers, the server goes on and the Run pane says so.
    const qint64 serverPid = frame->processLauncher()->processId(AdmProcessLauncher::Server);
    ASSERT_GT(serverPid, 0);
    ASSERT_TRUE(frame->queryCommand(16146).enabled);
    ASSERT_TRUE(frame->routeCommand(16146));
    ASSERT_TRUE(QTest::qWaitFor([&] { return request->done(); }, 60000));
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(web->debugState, 0);
    const QString run = frame->outputsPane()->runPane()->edit()->toPlainText();
    EXPECT_TRUE(run.contains(QStringLiteral(">Debugger detached. The server keeps running; Tools > Server Monitor > Turn Off stops it.")))
        << run.toStdString();
    EXPECT_FALSE(run.contains(QStringLiteral("Process Terminated."))) << run.toStdString();
    EXPECT_TRUE(IsProcessRunning(serverPid));
    EXPECT_EQ(HttpWebServerProbe::fetch(url, 30000), 200);
    const QString shot = qEnvironmentVariable("QUENDRAIL_WEBRUN_SHOT");
    if (!shot.isEmpty()) {
        frame->window()->resize(1200, 800);
        frame->outputsPane()->onShowRunOutput();
        frame->window()->grab().save(shot);
    }

    // Tools > Server Monitor > Turn Off: no server process, no listener.
    prompts.onDialog = [&](QDialog* dialog) {
        auto* monitor = qobject_cast<DlgServerMonitor*>(dialog);
        if (!monitor)
            return int(QDialog::Rejected);
        int row = 0;
        while (!monitor->rowTexts(row).isEmpty() && monitor->rowTexts(row).first() != QStringLiteral("Private"))
            ++row;
        monitor->selectRows({row});
        monitor->OnListRightClick(Qt::NoModifier, 5, 5);
        for (QAction* a : monitor->contextMenu() ? monitor->contextMenu()->actions() : QList<QAction*>())
            if (a->text() == QStringLiteral("Turn Off"))
                a->trigger();
        monitor->runCommand(ProfileListDialog::Close);
        return monitor->result();
    };
    prompts.asked.clear();
    ASSERT_TRUE(frame->routeCommand(16734));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !IsProcessRunning(serverPid); }, 10000))
        << askedTexts().toStdString() << prompts.dialogs.join(u'|').toStdString();
    EXPECT_FALSE(server->isStarted());
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), quint16(tomcat.httpPort()));
    EXPECT_FALSE(probe.waitForConnected(2000)) << "nothing listens on the server's port";
    EXPECT_FALSE(IsPortInUse(tomcat.httpPort(), QString()));
}

// A class of the application changed while its server runs: the next Run compiles it and the
// server serves the new class once the page opens, without a restart. Without a browser on
// the desktop the Server pane says once where the page is; no message box stops the runs.
TEST_F(WebRunWindow, RunOnTheRunningServerServesTheChangedClassAndSaysOnceThatNoBrowserShowsThePage)
{
    browserAnswer = DesktopOpener::NoHandler;
    const QString greeter = web->getProjectFolder() + QStringLiteral("src/shop/Greeter.java");
    auto writeGreeter = [&](const char* greeting) {
        writeFile(greeter, QByteArray("package shop;\n\npublic class Greeter {\n    public String greet(String name) { return \"")
                               + greeting + "\" + name; }\n}\n");
    };
    writeGreeter("Hello ");
    writeFile(web->getWebRoot() + QStringLiteral("/index.jsp"),
              "<%@ page contentType=\"text/html; charset=UTF-8\" import=\"shop.Greeter\" %>\n"
              "<p><%= new Greeter().greet(\"Shop\") %></p>\n");
    const QString url = pageUrl(QStringLiteral("index.jsp"));
    CGlobalSetting::getInstance()->serverStartupTime = 120000;
    const QString noBrowser = QStringLiteral(">No web browser was found to show the page: open %1 in a browser.").arg(url);

    ASSERT_TRUE(frame->routeCommand(16126));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 120000)) << serverText().toStdString() << askedTexts().toStdString();
    QByteArray body;
    EXPECT_EQ(HttpWebServerProbe::fetch(url, 30000, &body), 200) << body.constData();
    EXPECT_TRUE(body.contains("Hello Shop")) << body.constData();
    EXPECT_EQ(serverText().count(noBrowser), 1) << serverText().toStdString();
    const qint64 serverPid = frame->processLauncher()->processId(AdmProcessLauncher::Server);

    // The class changes; Run compiles it (the question's first button) and the page that
    // opens is served with it by the same server.
    QTest::qWait(1100); // a newer modification time than the class file's
    writeGreeter("Bonjour ");
    opened.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->queryCommand(16126).enabled; }, 30000));
    ASSERT_TRUE(frame->routeCommand(16126));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 120000)) << serverText().toStdString() << askedTexts().toStdString();
    EXPECT_EQ(frame->processLauncher()->processId(AdmProcessLauncher::Server), serverPid);
    EXPECT_EQ(HttpWebServerProbe::fetch(url, 30000, &body), 200) << body.constData();
    EXPECT_TRUE(body.contains("Bonjour Shop")) << body.constData() << serverText().toStdString();

    // No browser: said once in the Server pane, never in a message box.
    EXPECT_EQ(serverText().count(noBrowser), 1) << serverText().toStdString();
    EXPECT_FALSE(askedTexts().contains(QStringLiteral("could not be opened"))) << askedTexts().toStdString();
}

// Compile of the open class while a browser refreshes the page every 0.3 s: the server never
// loads a class file that the compiler is still writing. First with a compiler that writes
// each class file in two parts 5 s apart (as a loaded machine may), then with the JDK's own.
// Every answer is the page with the old or the new class; each compile is one reload.
TEST_F(WebRunWindow, CompileFileWhileTheServerRunsNeverServesAHalfWrittenClass)
{
    ASSERT_TRUE(runGreeterPage()) << serverText().toStdString() << askedTexts().toStdString();
    const QString url = pageUrl(QStringLiteral("index.jsp"));
    PageClient browser(url);
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.firstWith("Hello Shop", 0) >= 0; }, 30000)) << serverText().toStdString();
    const qint64 serverPid = frame->processLauncher()->processId(AdmProcessLauncher::Server);
    const int reloadsBefore = reloadsDone();
    const qint64 firstWrite = browser.now();

    AdmCompiler* jdk = web->compilerForBuild();
    ASSERT_TRUE(jdk);
    const QString slowWriter = projects.path() + QStringLiteral("/slow-writer");
    writeFile(slowWriter, "#!/bin/bash\n"
                          "out=.\nargs=()\ntmp=$(mktemp -d)\n"
                          "while [ $# -gt 0 ]; do\n"
                          "  if [ \"$1\" = -d ]; then out=$2; args+=(-d \"$tmp\"); shift 2; else args+=(\"$1\"); shift; fi\n"
                          "done\n\""
                              + jdk->getJavacPath().toUtf8()
                              + "\" -g \"${args[@]}\" || { rm -rf \"$tmp\"; exit 1; }\n"
                                "cd \"$tmp\" && find . -name '*.class' | while read -r f; do\n"
                                "  mkdir -p \"$out/$(dirname \"$f\")\"\n"
                                "  head -c 64 \"$f\" > \"$out/$f\"\n"
                                "  sleep 5\n"
                                "  tail -c +65 \"$f\" >> \"$out/$f\"\n"
                                "done\n"
                                "rm -rf \"$tmp\"\n");
    QFile::setPermissions(slowWriter, QFile::permissions(slowWriter) | QFileDevice::ExeOwner);

    // The class's node, as New File makes it; the editor opens it.
    ASSERT_NE(AddProjectNodeForFile(web->sourceFolders().front().get(), greeterPath()), nullptr);
    const struct {
        const char* compiler;
        QByteArray greeting;
        QByteArray served;
    } rounds[] = {
        {"slow writer", "Bonjour ", "Bonjour Shop"},
        {"the JDK's", "Hallo ", "Hallo Shop"},
    };
    int round = 0;
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.compiler);
        const bool slow = std::string(r.compiler) == "slow writer";
        jdk->setCustomCommand(slow ? QLatin1Char('"') + slowWriter + QLatin1Char('"') : QString());
        jdk->isCustomEdit = slow;
        writeGreeter(r.greeting);
        ShellDocument* doc = app.OpenDocumentFile(greeterPath());
        ASSERT_NE(doc, nullptr);
        // The editor shows the file as it is on disk now.
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->activeDocument() == doc; }, 5000));
        const qint64 compiledAt = browser.now();
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->queryCommand(16022).enabled; }, 30000));
        ASSERT_TRUE(frame->routeCommand(16022)); // Build > Compile File
        ASSERT_TRUE(QTest::qWaitFor([&] { return browser.firstWith(r.served, compiledAt) >= 0; }, 90000))
            << frame->outputsPane()->buildPane()->edit()->toPlainText().toStdString() << serverText().right(3000).toStdString();
        ++round;
        // The server took the class up with one reload.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->processLauncher()->isRunning(AdmProcessLauncher::Build); }, 30000));
        const qint64 served = browser.firstWith(r.served, compiledAt);
        ASSERT_TRUE(QTest::qWaitFor([&] { return browser.now() > served + 3000; }, 10000));
        EXPECT_EQ(reloadsDone() - reloadsBefore, round) << serverText().right(3000).toStdString();
    }
    browser.stop();
    expectEveryAnswerServed(browser, firstWrite, {"Hello Shop", "Bonjour Shop", "Hallo Shop"});
    EXPECT_EQ(frame->processLauncher()->processId(AdmProcessLauncher::Server), serverPid);
    EXPECT_FALSE(QFileInfo::exists(web->getWebRoot() + QStringLiteral("/WEB-INF/.classes-build")));
}

// Clean while the server runs the application, then Build, while a browser refreshes the page
// every 0.3 s: the application never runs without its classes, the server pane says what
// Clean did, and the build after it starts from no class file (the class whose source went
// is gone) and is taken up by the server.
TEST_F(WebRunWindow, CleanWhileTheServerRunsKeepsTheApplicationServedUntilTheNextBuildReplacesItsClasses)
{
    const QString retired = web->getProjectFolder() + QStringLiteral("src/shop/Retired.java");
    writeFile(retired, "package shop;\n\nclass Retired {\n}\n");
    ASSERT_TRUE(runGreeterPage()) << serverText().toStdString() << askedTexts().toStdString();
    const QString classes = web->getWebRoot() + QStringLiteral("/WEB-INF/classes/shop/");
    ASSERT_TRUE(QFileInfo::exists(classes + QStringLiteral("Retired.class")));
    PageClient browser(pageUrl(QStringLiteral("index.jsp")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.firstWith("Hello Shop", 0) >= 0; }, 30000)) << serverText().toStdString();
    const qint64 serverPid = frame->processLauncher()->processId(AdmProcessLauncher::Server);
    const int reloadsBefore = reloadsDone();

    // Project > Clean (its question's first button, "Delete"); the server looks for changed
    // classes every second.
    ASSERT_TRUE(QFile::remove(retired));
    prompts.asked.clear();
    const qint64 cleanedAt = browser.now();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->queryCommand(16185).enabled; }, 30000));
    ASSERT_TRUE(frame->routeCommand(16185));
    EXPECT_EQ(prompts.asked.size(), 1) << askedTexts().toStdString();
    const QString said = QStringLiteral(">Shop was cleaned while the server runs it: the classes it loads stay in %1 until the next "
                                        "build, which makes all of them anew and puts them in place at once.")
                             .arg(web->getClassesDir());
    EXPECT_TRUE(serverText().contains(said)) << serverText().right(2000).toStdString();
    QTest::qWait(4000);

    // The class changes; Build Project.
    writeGreeter("Bonjour ");
    const qint64 builtAt = browser.now();
    ASSERT_TRUE(frame->routeCommand(16021));
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.firstWith("Bonjour Shop", builtAt) >= 0; }, 90000))
        << frame->outputsPane()->buildPane()->edit()->toPlainText().toStdString() << serverText().right(3000).toStdString();
    const qint64 served = browser.firstWith("Bonjour Shop", builtAt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.now() > served + 2000; }, 10000));
    browser.stop();
    expectEveryAnswerServed(browser, cleanedAt, {"Hello Shop", "Bonjour Shop"});
    EXPECT_TRUE(QFileInfo::exists(classes + QStringLiteral("Greeter.class")));
    EXPECT_FALSE(QFileInfo::exists(classes + QStringLiteral("Retired.class")));
    EXPECT_EQ(reloadsDone() - reloadsBefore, 1) << serverText().right(3000).toStdString();
    EXPECT_EQ(frame->processLauncher()->processId(AdmProcessLauncher::Server), serverPid);
}

// A page whose servlet takes long to start holds the server's start: the server pane's menu
// offers Cancel Server Start while Run waits for it, and a click ends the wait and the server;
// Run is offered again, no page opens, and the item is disabled afterwards.
TEST_F(WebRunWindow, CancelServerStartInTheServerPanesMenuEndsTheWaitAndTheServer)
{
    writeFile(web->getWebRoot() + QStringLiteral("/slow.jsp"),
              "<%! public void jspInit() { try { Thread.sleep(120000); } catch (InterruptedException e) { } } %>\n"
              "<p>started</p>\n");
    writeFile(web->getWebRoot() + QStringLiteral("/WEB-INF/web.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<web-app xmlns=\"https://jakarta.ee/xml/ns/jakartaee\" version=\"5.0\">\n"
              "  <servlet>\n"
              "    <servlet-name>slow</servlet-name>\n"
              "    <jsp-file>/slow.jsp</jsp-file>\n"
              "    <load-on-startup>1</load-on-startup>\n"
              "  </servlet>\n"
              "</web-app>\n");
    CGlobalSetting::getInstance()->serverStartupTime = 2000;
    COutputBaseEdit* pane = frame->outputsPane()->serverPane()->edit();

    // A right click in the server pane (the context-menu event the platform sends for it); the
    // menu that pops up.
    auto openMenu = [&]() -> QMenu* {
        const QPoint at(20, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, pane->viewport()->mapToGlobal(at));
        QApplication::sendEvent(pane->viewport(), &event);
        QMenu* menu = nullptr;
        QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }, 3000);
        return menu;
    };
    auto cancelItem = [](QMenu* menu) -> QAction* {
        for (QAction* a : menu ? menu->actions() : QList<QAction*>())
            if (a->text() == QStringLiteral("Cancel Server Start"))
                return a;
        return nullptr;
    };

    ASSERT_TRUE(frame->routeCommand(16126));
    // The server is starting: its process runs and the page is not served.
    ASSERT_TRUE(QTest::qWaitFor([&] { return serverText().contains(QStringLiteral(">The server is still starting (")); }, 60000))
        << serverText().toStdString();
    const qint64 serverPid = frame->processLauncher()->processId(AdmProcessLauncher::Server);
    ASSERT_GT(serverPid, 0);
    EXPECT_FALSE(frame->queryCommand(16126).enabled);
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    QAction* cancel = cancelItem(menu);
    ASSERT_NE(cancel, nullptr) << "no Cancel Server Start in the server pane's menu";
    ASSERT_TRUE(cancel->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(cancel).center());

    EXPECT_TRUE(QTest::qWaitFor([&] { return !IsProcessRunning(serverPid); }, 15000)) << serverText().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !IsPortInUse(tomcat.httpPort(), QString()); }, 10000));
    EXPECT_FALSE(server->isStarted());
    EXPECT_FALSE(web->isRunning());
    EXPECT_TRUE(serverText().contains(QStringLiteral(">The start of the server \"Private\" was cancelled: the server is stopped.")))
        << serverText().right(2000).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->queryCommand(16126).enabled; }, 10000));
    EXPECT_EQ(frame->roles().buildRun->countProgramThreads(web), 0);
    QTest::qWait(1500);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u'|').toStdString();
    // Nothing is awaited now: the item is there, disabled.
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    cancel = cancelItem(menu);
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->isEnabled());
    menu->close();
}

// The server's program killed from outside (kill -9 of its JVM): one line of the Server pane
// says that the server died.
TEST_F(WebRunWindow, AServerKilledFromOutsideSaysOnceThatItDied)
{
    ASSERT_TRUE(frame->routeCommand(16126));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 90000)) << serverText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->processLauncher()->isRunning(AdmProcessLauncher::Build); }, 30000));
    const qint64 jvm = frame->processLauncher()->processId(AdmProcessLauncher::Server);
    ASSERT_GT(jvm, 0);
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(jvm));
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    ASSERT_TRUE(cmdline.readAll().contains("org.apache.catalina.startup.Bootstrap")) << "the launched program is the server's JVM";
    ASSERT_EQ(::kill(pid_t(jvm), SIGKILL), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->processLauncher()->isRunning(AdmProcessLauncher::Server); }, 30000));
    QTest::qWait(200);
    const QStringList died = serverText().split(u'\n').filter(QStringLiteral("The server died"));
    ASSERT_EQ(died.size(), 1) << serverText().toStdString();
    EXPECT_EQ(died.front().trimmed(), QStringLiteral(">The server died: its process was ended by signal 9 (Killed)."));
}
