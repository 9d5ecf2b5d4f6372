// The Server Monitor in the real main window on a private server started by a web run: the
// running server shows "On" and cannot be edited, Turn Off stops it, and the profile dialogs
// opened from the project's web-server page reach the settings file, the project and the page.
#include "shell/OffscreenApp.h"
#include "shell/ShellTestSupport.h"

#include "foundation/ProcessUtils.h"
#include "options/DlgServerMonitor.h"
#include "options/DlgServerProfile.h"
#include "project/AdmJspProject.h"
#include "project/AdmServer.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "project/TomcatInstanceMaker.h"
#include "projectui/DlgEditProject.h"
#include "projectui/DlgProjectWebServer.h"
#include "projectui/ProjectPropertiesHost.h"
#include "resources/ResourceIds.h"
#include "shell/FrameProfileDialogs.h"
#include "shell/kit/DesktopOpener.h"
#include "shell/kit/VemtoComboBox.h"
#include "tools/TomcatInstance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// Plays the user through callbacks: each dialog the program opens is handed to prompts.onDialog,
// which operates it and returns its result. The helpers write a project to disk, take optional
// pictures and find menu items. The single test then runs in stages that build on each other:
// start the server by running the project, switch it off in the monitor, and replace its profile
// from the project's properties. Recorded prompts are cleared between stages, so that each check
// sees its own stage only.
const QString kJdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A folder that could not be made shows up here as a failed open; a short write also gives
    // false.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A web project "Shop" on the server, saved to its file; the file's path.
QString writeWebProject(const QString& folder, AdmServer* server)
{
    const QString web = folder + QStringLiteral("/web");
    if (!writeBytes(web + QStringLiteral("/WEB-INF/web.xml"),
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<web-app xmlns=\"https://jakarta.ee/xml/ns/jakartaee\" version=\"5.0\"/>\n")
        || !writeBytes(web + QStringLiteral("/index.jsp"), "<html><body><%= \"Shop\" %></body></html>\n"))
        return QString();
    auto project = createProjectOfType(2);
    // The cast is unchecked and relies on type 2 being a web project.
    auto* jsp = static_cast<AdmJspProject*>(project.get());
    project->setName(QStringLiteral("Shop"));
    project->setPath(folder + QStringLiteral("/Shop.cpj"));
    project->setOutputRoot(folder + QStringLiteral("/output"));
    jsp->setWebRoot(web);
    project->createDefaultRunProfile();
    // Takes the default JDK profile, so the caller has to add one before calling this.
    project->setCompiler(CGlobalSetting::getInstance()->jdkProfiles().defaultProfile());
    jsp->setServer(server);
    // An empty path means that saving failed; the caller opens the project again from the returned
    // file.
    return project->saveProjectFile(false) ? project->getPath() : QString();
}

// A picture of the dialog, for a look by hand, when QUENDRAIL_SERVER_SHOT names a file prefix.
void shoot(QDialog* dialog, const QString& suffix)
{
    // The suffix is appended with no separator: the prefix "shots/a-" and the suffix "monitor"
    // give "shots/a-monitor.png".
    const QString prefix = qEnvironmentVariable("QUENDRAIL_SERVER_SHOT");
    if (prefix.isEmpty())
        return;
    dialog->show();
    dialog->grab().save(prefix + suffix + QStringLiteral(".png"));
}

// The text must match exactly. A null menu counts as one without items, so callers need to check
// only the returned action.
QAction* menuAction(QMenu* menu, const QString& text)
{
    for (QAction* a : menu ? menu->actions() : QList<QAction*>())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

TEST(ServerMonitorWindow, ShowsTheRunningServerAndTurnsItOff)
{
    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    TomcatInstance tomcat;
    QString error;
    ASSERT_TRUE(tomcat.create(&error)) << error.toStdString();
    // No per-user pre-installed server in the list: the monitor shows the private one only.
    struct NoInstanceMaker {
        // The path lies in a fresh temporary folder and names nothing that exists. The destructor
        // replaces it even when a failed ASSERT leaves the test early.
        explicit NoInstanceMaker(const QString& folder) { TomcatInstanceMaker::setProgram(folder + QStringLiteral("/no maker")); }
        ~NoInstanceMaker() { TomcatInstanceMaker::setProgram(QString()); }
    } noMaker(programDir.path());
    QStringList opened;
    // Stands in for the browser: a filled list is the sign that the run got as far as opening the
    // page.
    DesktopOpener::setOpener([&](const QString& address) {
        opened.append(address);
        return int(DesktopOpener::Opened);
    });

    CTarnGuiApp app;
    CMainFrame* frame = startOffscreen(app, programDir.path());
    ASSERT_NE(frame, nullptr);
    addDefaultJdkProfile(kJdkHome);
    CGlobalSetting* settings = CGlobalSetting::getInstance();
    settings->port = TomcatInstance::freePort();
    auto profile = std::make_unique<AdmServerTC>();
    profile->setName(QStringLiteral("Private"));
    profile->setHomePath(tomcat.base());
    profile->setPort(tomcat.httpPort());
    AdmServerList& servers = settings->serverProfiles();
    servers.setDefaultProfile(servers.append(std::move(profile)));
    // A plain pointer to a profile the list owns; it must not be used once the profile is deleted
    // further down.
    AdmServer* server = servers.defaultProfile();

    QTemporaryDir projects;
    const QString projectFile = writeWebProject(projects.path() + QStringLiteral("/Shop"), server);
    ASSERT_FALSE(projectFile.isEmpty());
    ASSERT_TRUE(frame->openWorkspaceOrProject(projectFile));
    auto* web = dynamic_cast<AdmJspProject*>(frame->activeProject());
    ASSERT_TRUE(web);
    // The same object, not an equal one: the project read from the file refers to the profile in
    // the settings list.
    ASSERT_EQ(web->getServer(), server);

    // Run: the server starts in the Server pane and the page opens.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->queryCommand(16126).enabled; }, 30000));
    ASSERT_TRUE(frame->routeCommand(16126));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 90000)) << "started=" << server->isStarted();
    // Shows that the port is really taken, which gives the later check for a free port its
    // meaning.
    ASSERT_TRUE(IsPortInUse(tomcat.httpPort(), QString()));
    // The questions asked during the run are kept for failure texts, then cleared so that the
    // first one recorded below comes from the monitor.
    QStringList runQuestions;
    for (const auto& r : prompts.asked)
        runQuestions << r.text;
    prompts.asked.clear();

    // Tools > Server Monitor: "On"; Edit is refused while it runs; the context menu's Turn Off
    // stops it and the row says "Off".
    QStringList before, after;
    bool turnOffOffered = false;
    qint64 stopStartedAt = 0;
    QElapsedTimer clock;
    clock.start();
    prompts.onDialog = [&](QDialog* dialog) {
        auto* monitor = qobject_cast<DlgServerMonitor*>(dialog);
        // Any other dialog is rejected, and the count of dialogs after the command reveals it.
        if (!monitor)
            return int(QDialog::Rejected);
        before = monitor->rowTexts(0);
        shoot(monitor, QStringLiteral("monitor"));
        monitor->selectRows({0});
        monitor->runCommand(ProfileListDialog::Edit);
        monitor->OnListRightClick(Qt::NoModifier, 5, 5);
        QAction* turnOff = menuAction(monitor->contextMenu(), QStringLiteral("Turn Off"));
        turnOffOffered = turnOff && turnOff->isEnabled();
        // Taken before the trigger, so the time spent inside Turn Off counts towards the 5
        // seconds.
        stopStartedAt = clock.elapsed();
        if (turnOff)
            turnOff->trigger();
        // Read straight after the trigger with no wait: the row has to say "Off" by the time the
        // command returns.
        after = monitor->rowTexts(0);
        // A new right click fetches the menu as it is after the stop; the item must still be
        // there, but disabled.
        monitor->OnListRightClick(Qt::NoModifier, 5, 5);
        QAction* again = menuAction(monitor->contextMenu(), QStringLiteral("Turn Off"));
        EXPECT_TRUE(again && !again->isEnabled()) << "a stopped server offers no Turn Off";
        monitor->runCommand(ProfileListDialog::Close);
        return monitor->result();
    };
    ASSERT_TRUE(frame->routeCommand(16734));
    // A second dialog here would mean that Edit had opened the profile editor for the running
    // server.
    EXPECT_EQ(prompts.dialogs.size(), 1);
    EXPECT_EQ(before, (QStringList{QStringLiteral("Private"), QStringLiteral("On"), tomcat.base()}));
    ASSERT_FALSE(prompts.asked.isEmpty()) << runQuestions.join(u'|').toStdString();
    EXPECT_EQ(prompts.asked.first().text, QStringLiteral("Error: Server in use")) << runQuestions.join(u'|').toStdString();
    // The mask drops the button bits, so only the icon is compared.
    EXPECT_EQ(prompts.asked.first().style & PromptService::MB_ICONMASK, PromptService::MB_ICONERROR);
    EXPECT_TRUE(turnOffOffered);
    // Waits for what is left of the 5 seconds: with the stop begun at 200 ms and the clock now at
    // 1700, that is 200 + 5000 - 1700 = 3500 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !IsPortInUse(tomcat.httpPort(), QString()); }, int(stopStartedAt + 5000 - clock.elapsed())))
        << "the port is free within 5 s";
    EXPECT_EQ(after, (QStringList{QStringLiteral("Private"), QStringLiteral("Off"), tomcat.base()}));
    EXPECT_FALSE(server->isStarted());

    // The web-server page's Profiles: a second profile added there is in the page's list, the
    // settings file and the running list; deleting the project's server makes it forget it.
    // The second server is an instance of the system's server: its own configuration.
    QTemporaryDir second;
    ASSERT_TRUE(QDir().mkpath(second.path() + QStringLiteral("/conf")));
    writeFile(second.path() + QStringLiteral("/conf/server.xml"), "<Server/>");
    {
    // Declared before the properties dialog, which holds a pointer to it, and so destroyed after
    // it.
    FrameProfileDialogs profileDialogs(*frame);
    DlgEditProject properties(web, DialogIds::ProjectWebServerPage, &settings->jdkProfiles(), ProjectPropertiesHost::none(), frame,
                              &profileDialogs);
    // The page's controls are found by object name, which is the control id written in decimal.
    auto* button = properties.findChild<QPushButton*>(QString::number(ControlIds::ProjectServerProfiles));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    prompts.asked.clear();
    prompts.onDialog = [&](QDialog* dialog) {
        // Add in the monitor opens this editor while the monitor's own call is still running, so
        // the callback is entered a second time from within itself.
        if (auto* editor = dynamic_cast<DlgServerProfile*>(dialog)) {
            editor->setField(QStringLiteral("name"), QStringLiteral("Second"));
            editor->setField(QStringLiteral("home"), second.path());
            editor->setField(QStringLiteral("port"), QStringLiteral("8123"));
            shoot(editor, QStringLiteral("general"));
            editor->ShowTab(1);
            shoot(editor, QStringLiteral("classpath"));
            editor->accept();
            return editor->result();
        }
        auto* monitor = qobject_cast<DlgServerMonitor*>(dialog);
        if (!monitor)
            return int(QDialog::Rejected);
        monitor->runCommand(ProfileListDialog::Add);
        // Rows are now 0 "Private" and 1 "Second". Row 1 becomes the default, then row 0 is
        // deleted and "Second" moves up to row 0, hence the iDefault="0" expected in the file.
        monitor->selectRows({1});
        monitor->runCommand(ProfileListDialog::SetDefault);
        monitor->selectRows({0});
        monitor->runCommand(ProfileListDialog::Delete);
        monitor->runCommand(ProfileListDialog::Close);
        return monitor->result();
    };
    button->click();
    // The streamed text is evaluated only on failure, when the list has a first entry.
    EXPECT_TRUE(prompts.asked.isEmpty()) << prompts.asked.first().text.toStdString();
    auto* list = properties.findChild<VemtoComboBox*>(QString::number(ControlIds::ProjectServerList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Second"));
    ASSERT_EQ(servers.size(), 1);
    // The default has followed its profile from index 1 to index 0.
    EXPECT_EQ(servers.defaultProfile(), servers.profiles().front().get());
    EXPECT_EQ(web->getServer(), nullptr) << "the deleted server is forgotten by the project";
    // Read while the properties dialog is still open, and that dialog is rejected afterwards: the
    // profile changes reach the file without its being accepted.
    const QByteArray written = readFile(CGlobalSetting::settingsFilePath());
    EXPECT_TRUE(written.contains("<servers iDefault=\"0\">")) << written.constData();
    EXPECT_TRUE(written.contains("name=\"Second\"")) << written.constData();
    EXPECT_FALSE(written.contains("name=\"Private\"")) << written.constData();
    properties.reject();
    }

    // Answers No to questions asked while the workspace closes.
    prompts.answers = {PromptService::IDNO, PromptService::IDNO, PromptService::IDNO};
    frame->CloseWorkspace();
    endOffscreen(app);
    DesktopOpener::setOpener(nullptr);
}
