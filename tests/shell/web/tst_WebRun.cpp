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
#include "rundebug/ui/PanOutputServer.h"
#include "rundebug/ui/PanRun.h"
#include "rundebug/ui/PanOutputs.h"
#include "shell/FrameDebugger.h"
#include "shell/ScintillaDebugEditor.h"
#include "shell/kit/ShellDocument.h"
#include "tools/TomcatInstance.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QTcpSocket>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <atomic>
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
        ASSERT_TRUE(web);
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
