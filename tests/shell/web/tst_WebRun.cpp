// A web application made with the new-project wizard runs on a private server from the
// real main window: Run deploys, starts the server in the Server pane and opens the page;
// a second Run skips deployment; closing the workspace stops the server.
#include "shell/OffscreenApp.h"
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
#include "projectui/DlgNewProject.h"
#include "projectui/DlgProjectGeneral.h"
#include "projectui/DlgProjectTemplate.h"
#include "resources/ResourceIds.h"
#include "rundebug/process/HttpWebServerProbe.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanOutputServer.h"
#include "rundebug/ui/PanOutputs.h"
#include "tools/TomcatInstance.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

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

} // namespace

TEST(WebRunWindow, NewWebApplicationRunsOnItsServerAndStopsWithTheWorkspace)
{
    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    copyTree(QStringLiteral(QUENDRAIL_SOURCE_DIR "/pTemplates"), programDir.path() + QStringLiteral("/pTemplates"));
    TomcatInstance tomcat;
    QString error;
    ASSERT_TRUE(tomcat.create(&error)) << error.toStdString();
    QStringList opened;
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
    QTemporaryDir projects;
    settings->setDefaultPath(projects.path());
    auto profile = std::make_unique<AdmServerTC>();
    profile->setName(QStringLiteral("Private"));
    profile->setHomePath(tomcat.base());
    profile->setPort(tomcat.httpPort());
    AdmServerList& servers = settings->serverProfiles();
    servers.setDefaultProfile(servers.append(std::move(profile)));
    AdmServer* server = servers.defaultProfile();

    // New Project: the web template, named "Shop", its server the default profile.
    prompts.onDialog = [&](QDialog* dialog) {
        auto* wizard = qobject_cast<DlgNewProject*>(dialog);
        if (!wizard)
            return int(QDialog::Accepted);
        QTreeWidget* list = wizard->templatePage()->list();
        const QList<QTreeWidgetItem*> found = list->findItems(QStringLiteral("Web Application"), Qt::MatchExactly);
        if (found.size() != 1)
            return int(QDialog::Rejected);
        list->setCurrentItem(found.front());
        wizard->button(ControlIds::Wizard1NextButton)->click();
        wizard->generalPage()->findChild<QLineEdit*>(QString::number(ControlIds::ProjectName))->setText(QStringLiteral("Shop"));
        wizard->button(PromptService::IDOK)->click();
        return wizard->result();
    };
    QString wizardState = QStringLiteral("no wizard");
    ASSERT_TRUE(frame->routeCommand(16061));
    QStringList told;
    for (const auto& r : prompts.asked)
        told.append(r.text);
    ASSERT_TRUE(frame->workspace()) << told.join(u'|').toStdString() << prompts.dialogs.join(u'|').toStdString();
    auto* web = dynamic_cast<AdmJspProject*>(frame->activeProject());
    ASSERT_TRUE(web);
    ASSERT_EQ(web->getServer(), server);

    // Run.
    ASSERT_TRUE(frame->queryCommand(16126).enabled);
    ASSERT_TRUE(frame->routeCommand(16126));
    const QString url = QStringLiteral("http://127.0.0.1:%1/Shop/index.jsp").arg(tomcat.httpPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 90000))
        << frame->outputsPane()->serverPane()->edit()->toPlainText().toStdString() << " running="
        << frame->processLauncher()->isRunning(AdmProcessLauncher::Server) << " pid="
        << frame->processLauncher()->processId(AdmProcessLauncher::Server) << " started=" << server->isStarted()
        << " web running=" << web->isRunning();
    EXPECT_EQ(opened, QStringList{url});
    EXPECT_TRUE(frame->outputsPane()->serverPane()->edit()->toPlainText().startsWith(QStringLiteral(">Starting up server...")));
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

    QWidget* window = frame->window();
    window->resize(1200, 800);
    const QString shot = qEnvironmentVariable("QUENDRAIL_WEBRUN_SHOT");
    if (!shot.isEmpty())
        window->grab().save(shot);

    // Closing the workspace stops the server: its port is free within 5 s.
    // Nothing is saved on the way out.
    prompts.answers = {PromptService::IDNO, PromptService::IDNO, PromptService::IDNO};
    QElapsedTimer clock;
    clock.start();
    const bool closed = frame->CloseWorkspace();
    QStringList asked;
    for (const auto& r : prompts.asked)
        asked.append(r.text);
    ASSERT_TRUE(closed) << asked.join(u'|').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !IsPortInUse(tomcat.httpPort(), QString()); }, 5000 - int(clock.elapsed())));
    EXPECT_FALSE(server->isStarted());
    endOffscreen(app);
    DesktopOpener::setOpener(nullptr);
}
