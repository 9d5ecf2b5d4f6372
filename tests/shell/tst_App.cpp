#include "ShellTestSupport.h"
#include "support/TrickyXml.h"

#include "editors/CGenericEditorDoc.h"
#include "editors/CJavaEditorDoc.h"
#include "editors/VemtoView.h"
#include "shell/AppProfile.h"
#include "shell/EditorDocumentFunctions.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/kit/DocTemplate.h"
#include "shell/kit/ShellDocument.h"
#include "shell/SingleInstance.h"

#include "codemodel/GlobalSymbolsDatabase.h"
#include "foundation/Log.h"
#include "platform/MessageIds.h"
#include "platform/MessageLayer.h"
#include "project/AdmFile.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QTest>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QTimer>
#include "support/TestProcess.h"

namespace {

// A workspace file with one application project beside it.
QString makeWorkspace(const QString& folder)
{
    auto project = createProjectOfType(0);
    const QString projectPath = folder + "/p1/p1.cpj";
    project->setName("p1");
    project->setPath(projectPath);
    EXPECT_TRUE(project->createFile(projectPath));
    AdmWorkspace ws;
    ws.setName("ws");
    ws.setWorkspacePath(folder + "/ws.cws");
    ws.addProject(std::move(project), true);
    EXPECT_TRUE(ws.saveWorkspaceFile(false));
    return folder + "/ws.cws";
}

const QByteArray kDefaultSnippets = "<settings version=\"030001\"><snippets lang=\"89\" langName=\"Java\" /></settings>\n";

class AppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program = programDir.path();
        writeFile(program + "/config/snippet.xml", kDefaultSnippets);
        writeFile(program + "/StartPage/startTemplate.htm", "<html>new</html>");
        writeFile(program + "/StartPage/img/logo.txt", "logo");
        app.setProgramFolder(program);
        app.setShowMainWindow(false);
    }
    void TearDown() override
    {
        app.ExitInstance(0);
        MessageLayer::setThreadMessageTarget(nullptr);
        // Start-up may have begun loading the JDK's classes; the process must not end
        // while that loader still writes into the code model.
        getGlobalSymbolsDatabase().waitForBootstrap(120000);
    }

    // A start without files shows the start page; these tests look at other documents.
    void closeStartPage()
    {
        for (QMdiSubWindow* sub : app.mainFrame()->mdiArea()->subWindowList())
            if (auto* f = qobject_cast<CChildFrame*>(sub); f && f->document()->kind() == ShellDocument::SystemBrowserDocument)
                f->closeWithoutPrompt();
        QCoreApplication::processEvents();
        app.mainFrame()->OnUpdateFrameTitle();
    }

    // Starts the real program with this test's home and waits until its log says the user's
    // settings were read; false when that never came.
    bool startProgramUntilLogged(TestProcess& ide, const QString& binary, const QString& userLog)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        ide.setProcessEnvironment(env);
        ide.start(binary, {});
        if (!ide.waitForStarted(30000))
            return false;
        for (int i = 0; i < 300; ++i) {
            if (readFile(userLog).contains("Load user setting"))
                return true;
            ide.waitForFinished(100);
        }
        return readFile(userLog).contains("Load user setting");
    }

    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    QTemporaryDir work;
    QString program;
    CTarnGuiApp app;
};

TEST_F(AppTest, StartUpPreparesThePerUserFolder)
{
    const QString settings = readFile(QString(QUENDRAIL_SOURCE_DIR) + "/config/settings.xml");
    if (!settings.isEmpty())
        writeFile(program + "/config/settings.xml", settings.toUtf8());
    // A start page file the user has already is kept.
    writeFile(home.perUserFolder() + "/StartPage/startTemplate.htm", "<html>mine</html>");

    ASSERT_TRUE(app.InitInstance({}));
    const QString user = home.perUserFolder();
    // The default snippets under the name the snippet reader looks for.
    EXPECT_EQ(readFile(user + "/snippet3.0.1.xml"), kDefaultSnippets);
    EXPECT_FALSE(QFileInfo::exists(user + "/snippet.xml"));
    EXPECT_EQ(readFile(user + "/StartPage/startTemplate.htm"), "<html>mine</html>");
    EXPECT_EQ(readFile(user + "/StartPage/img/logo.txt"), "logo"); // copied past the existing file
    ASSERT_NE(app.mainFrame(), nullptr);
    // The defaults are copied; a JDK found on this machine is added as the default profile.
    if (!settings.isEmpty() && !app.mainFrame()->defaultJdkProfile())
        EXPECT_EQ(readFile(user + "/settings.xml"), settings.toUtf8());
    else if (!settings.isEmpty())
        EXPECT_TRUE(readFile(user + "/settings.xml").contains("<compiler version=")) << readFile(user + "/settings.xml").toStdString();
    EXPECT_EQ(app.docTemplates().size(), 9u);
    EXPECT_EQ(app.mainFrame()->pane(16846)->windowTitle(), "Outline");

    app.addRecentWorkspace("/tmp/x.cws");
    app.ExitInstance(0);
    EXPECT_TRUE(QFileInfo::exists(user + "/settings.xml"));
    EXPECT_TRUE(QFileInfo::exists(user + "/profile.ini"));
    EXPECT_EQ(AppProfile::value("My Recent Workspaces", "Workspace1").toString(), "/tmp/x.cws");
}

// A settings file that cannot be read is named at start with its fault, kept whole beside an
// older kept copy, and the defaults are used; the next start keeps both copies. The same for
// the snippet file.
TEST_F(AppTest, UnreadableSettingsAndSnippetsAtStartAreToldAndKeptBesideOlderCopies)
{
    const QString user = home.perUserFolder();
    struct Case {
        QString file;
        QByteArray bytes;
        QString used;
    } cases[] = {{user + "/settings.xml", "<?xml version=\"1.0\"?>\n<settings version=\"030001\">\n<options>\n",
                  "The default settings are used."},
                 {user + "/snippet3.0.1.xml", "<settings version=\"030001\"><snippets lang=\"89\"><Snippet name=\"mine\">",
                  "The default snippets are used."}};
    for (const Case& c : cases) {
        writeFile(c.file, c.bytes);
        writeFile(c.file + ".bak", "an older copy");
    }
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_EQ(prompts.asked.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        const QString text = prompts.asked[i].text;
        for (const QString& part : {"The file " + c.file + " cannot be read: ", QString("(line "), "It is kept as " + c.file + ".bak2", c.used})
            EXPECT_TRUE(text.contains(part)) << qPrintable(part) << " not in: " << qPrintable(text);
        EXPECT_EQ(prompts.asked[i].style & PromptService::MB_ICONMASK, PromptService::MB_ICONWARNING);
        EXPECT_EQ(readFile(c.file + ".bak2"), c.bytes);
        EXPECT_EQ(readFile(c.file + ".bak"), "an older copy");
    }
    // The defaults are in use: the Java snippets of the program.
    ASSERT_NE(CGlobalSetting::getInstance()->findSnippetsList(89), nullptr);
    app.ExitInstance(0);

    // A second start reads the settings written at exit, asks nothing and loses no copy.
    prompts.asked.clear();
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_TRUE(prompts.asked.isEmpty()) << prompts.asked.value(0).text.toStdString();
    for (const Case& c : cases) {
        EXPECT_EQ(readFile(c.file + ".bak2"), c.bytes);
        EXPECT_EQ(readFile(c.file + ".bak"), "an older copy");
    }
}

// A settings file and a workspace's state file of the table, the state file named on the
// command line: the start tells each with its fault and where it is kept, moves it aside, and
// goes on with the defaults and the workspace; the next saves write new files beside the kept
// bytes.
TEST_F(AppTest, FilesThatHideTheirNestingAreToldAtStartAndKeptAside)
{
    const QString settings = home.perUserFolder() + "/settings.xml";
    for (const TrickyXml& c : trickyXmlTable("settings", "version=\"030001\"")) {
        SCOPED_TRACE(c.name.toStdString());
        QTemporaryDir folder;
        const QString ws = makeWorkspace(folder.path());
        const QString state = folder.path() + "/ws.cwi";
        const QByteArray stateBytes = QByteArray(c.bytes).replace("settings", "project");
        writeFile(settings, c.bytes);
        QFile::remove(settings + ".bak");
        writeFile(state, stateBytes);
        prompts.asked.clear();
        ASSERT_TRUE(app.InitInstance({state}));
        ASSERT_NE(app.mainFrame()->workspace(), nullptr);
        EXPECT_EQ(app.mainFrame()->workspace()->getPath(), ws);
        // The project of makeWorkspace asks whether to open its older format; that is answered.
        QStringList texts;
        for (const auto& r : prompts.asked)
            if (r.text.contains(" cannot be read: "))
                texts << r.text;
        ASSERT_EQ(texts.size(), 2) << texts.join('|').toStdString();
        const QString files[] = {settings, state};
        for (int i = 0; i < 2; ++i)
            for (const QString& part : {"The file " + files[i] + " cannot be read: " + trickyXmlFault(), "It is kept as " + files[i] + ".bak"})
                EXPECT_TRUE(texts[i].contains(part)) << qPrintable(part) << " not in: " << qPrintable(texts[i]);
        // The periodic save writes a new state file.
        CMainFrame* frame = app.mainFrame();
        CGlobalSetting::getInstance()->saveWorkspaceInterval = 0;
        qint64 t = 1000000;
        frame->setClock([&t] { return t; });
        t += 61;
        frame->OnTimer();
        frame->setClock([] { return QDateTime::currentSecsSinceEpoch(); });
        EXPECT_TRUE(readFile(state).contains("workspacelayout")) << readFile(state).left(200).toStdString();
        app.ExitInstance(0);
        EXPECT_EQ(readFile(settings + ".bak"), c.bytes);
        EXPECT_EQ(readFile(state + ".bak"), stateBytes);
        EXPECT_TRUE(readFile(settings).contains("<settings")) << "the exit writes new settings";
    }
}

// The program itself, started with a settings file of the table in its per-user folder: it
// shows the message, keeps the file aside and runs on (before, it crashed on every start).
TEST_F(AppTest, TheProgramStartsOverSettingsThatHideTheirNesting)
{
    const QString binary = QString(QUENDRAIL_BIN_DIR) + "/quendrail_java";
    if (!QFileInfo::exists(binary))
        GTEST_SKIP() << "quendrail_java is not built";
    const QString settings = home.perUserFolder() + "/settings.xml";
    const QString userLog = home.perUserFolder() + "/$log_tmp.txt";
    for (const TrickyXml& c : trickyXmlDeepest("settings", "version=\"030001\"")) {
        SCOPED_TRACE(c.name.toStdString());
        QFile::remove(settings + ".bak");
        QFile::remove(userLog);
        writeFile(settings, c.bytes);
        TestProcess ide;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        ide.setProcessEnvironment(env);
        ide.start(binary, {});
        ASSERT_TRUE(ide.waitForStarted(30000));
        // The message box holds the start; the program waits in it.
        bool told = false;
        for (int i = 0; i < 300 && !told && ide.state() == QProcess::Running; ++i) {
            told = readFile(userLog).contains("cannot be read: " + trickyXmlFault().toUtf8());
            if (!told)
                ide.waitForFinished(100);
        }
        ide.waitForFinished(500);
        const bool running = ide.state() == QProcess::Running;
        ide.kill();
        ide.waitForFinished(30000);
        EXPECT_TRUE(running) << "the program ended: " << ide.exitStatus() << " " << ide.exitCode();
        EXPECT_TRUE(told) << readFile(userLog).right(2000).toStdString();
        EXPECT_EQ(readFile(settings + ".bak"), c.bytes);
    }
}

TEST_F(AppTest, WithoutDefaultSettingsTheDefaultsAreWritten)
{
    ASSERT_FALSE(QFileInfo::exists(program + "/config/settings.xml"));
    ASSERT_TRUE(app.InitInstance({}));
    app.ExitInstance(0);
    const QByteArray written = readFile(home.perUserFolder() + "/settings.xml");
    EXPECT_TRUE(written.contains("<settings")) << written.constData();
}

TEST_F(AppTest, NewerSettingsAnsweredWithExitEndTheStartAndStayUntouched)
{
    const QByteArray newer = "<?xml version=\"1.0\"?>\n<settings version=\"990001\"><options/></settings>\n";
    writeFile(home.perUserFolder() + "/settings.xml", newer);
    prompts.answers = { PromptService::IDCANCEL }; // "Exit"
    EXPECT_FALSE(app.InitInstance({}));
    ASSERT_EQ(prompts.asked.size(), 1);
    QStringList labels;
    for (const auto& b : prompts.asked.first().buttons)
        labels << b.text;
    EXPECT_EQ(labels, (QStringList{ "Upgrade", "Continue", "Exit" }));
    EXPECT_EQ(app.mainFrame(), nullptr);
    app.ExitInstance(0);
    EXPECT_EQ(readFile(home.perUserFolder() + "/settings.xml"), newer);
}

TEST_F(AppTest, WorkspaceNamedOnTheCommandLineOpensThroughTheFrame)
{
    const QString ws = makeWorkspace(work.path());
    const QString text = work.path() + "/notes.txt";
    writeFile(text, "hello");
    // Blanks around a workspace name are trimmed; a document keeps its name as given.
    ASSERT_TRUE(app.InitInstance({ " " + ws + " ", text }));
    CMainFrame* frame = app.mainFrame();
    ASSERT_NE(frame->workspace(), nullptr);
    EXPECT_EQ(frame->workspace()->getPath(), ws);
    ASSERT_EQ(frame->workspace()->projects().size(), 1u);
    EXPECT_EQ(frame->activeProject()->getName(), "p1");
    ASSERT_EQ(frame->documentList().size(), 1);
    EXPECT_EQ(frame->documentList().first()->title(), "notes.txt");
}

TEST_F(AppTest, AFolderOrAnUnreadableWorkspaceOnTheCommandLineIsReportedWithItsReason)
{
    const QString broken = work.path() + "/broken.cws";
    writeFile(broken, "<?xml version=\"1.0\"?>\n<workspace><unclosed>\n");
    ASSERT_TRUE(app.InitInstance({ work.path(), broken }));
    QStringList texts;
    for (const auto& r : prompts.asked)
        texts << r.text;
    ASSERT_EQ(texts.size(), 2) << texts.join('|').toStdString();
    EXPECT_EQ(texts[0], work.path() + "\r\nis a folder. Open a file, a project or a workspace.");
    EXPECT_TRUE(texts[1].startsWith("Cannot read the workspace file " + broken + ": ")) << texts[1].toStdString();
    EXPECT_FALSE(texts[1].contains("not found"));
    EXPECT_EQ(app.mainFrame()->workspace(), nullptr);
    EXPECT_TRUE(app.mainFrame()->documentList().isEmpty());
}

// A workspace named at start whose file, or whose project's file, cannot be read: the user is
// told which file, what is wrong (where the XML reader stopped) and that it is not loaded, and
// neither the periodic save nor the exit writes over it; a workspace that opens keeps the entry
// of its unread project. Root reads a file of mode 000, so that case expects a message only
// where the file is unreadable for this process.
TEST_F(AppTest, UnreadableWorkspaceOrProjectAtStartIsToldAndNeverWritten)
{
    enum Damage { Truncated, WrongRoot, NoPermission };
    struct Case {
        const char* what;
        bool project; // the project's file, else the workspace's
        Damage damage;
        const char* fault; // in the message
    } cases[] = {
        {"truncated workspace", false, Truncated, "(line "},
        {"workspace of another root", false, WrongRoot, "the root element is not \"project\""},
        {"workspace of mode 000", false, NoPermission, "Permission denied"},
        {"truncated project", true, Truncated, "(line "},
        {"project of another root", true, WrongRoot, "the root element is not \"project\""},
        {"project of mode 000", true, NoPermission, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString ws = makeWorkspace(folder.path());
        const QString damaged = c.project ? folder.path() + "/p1/p1.cpj" : ws;
        const QByteArray whole = readFile(damaged);
        if (c.damage == Truncated)
            writeFile(damaged, whole.left(whole.size() / 2));
        else if (c.damage == WrongRoot)
            writeFile(damaged, "<?xml version=\"1.0\"?>\n<settings><keep>user data</keep></settings>\n");
        else
            ASSERT_TRUE(QFile::setPermissions(damaged, QFileDevice::Permissions()));
        const bool unreadable = c.damage != NoPermission || !QFileInfo(damaged).isReadable();
        QFile::setPermissions(damaged, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QByteArray bytes = readFile(damaged);
        if (c.damage == NoPermission)
            QFile::setPermissions(damaged, QFileDevice::Permissions());
        const QByteArray workspaceBytes = readFile(ws);

        prompts.asked.clear();
        ASSERT_TRUE(app.InitInstance({ws}));
        CMainFrame* frame = app.mainFrame();
        QStringList texts;
        for (const auto& r : prompts.asked)
            texts << r.text;
        if (unreadable) {
            ASSERT_EQ(texts.size(), 1) << texts.join('|').toStdString();
            for (const QString& part : {damaged, QString::fromLatin1(c.fault), QString(" is not loaded")})
                EXPECT_TRUE(texts[0].contains(part)) << qPrintable(part) << " not in: " << qPrintable(texts[0]);
            EXPECT_EQ(prompts.asked[0].style & PromptService::MB_ICONMASK, PromptService::MB_ICONERROR);
        } else {
            EXPECT_FALSE(texts.join('|').contains(" is not loaded")) << texts.join('|').toStdString();
        }
        EXPECT_EQ(frame->workspace() != nullptr, c.project || !unreadable);
        if (frame->workspace()) {
            EXPECT_EQ(frame->workspace()->projects().size(), unreadable ? 0u : 1u);
            // The periodic save writes the workspace whether it changed or not.
            CGlobalSetting::getInstance()->saveWorkspaceInterval = 0;
            qint64 t = 1000000;
            frame->setClock([&t] { return t; });
            t += 61;
            frame->OnTimer();
            EXPECT_EQ(frame->lastWorkspaceSave(), t);
            frame->setClock([] { return QDateTime::currentSecsSinceEpoch(); });
        }
        app.ExitInstance(0);
        QFile::setPermissions(damaged, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (unreadable)
            EXPECT_EQ(readFile(damaged), bytes);
        if (c.project)
            EXPECT_TRUE(readFile(ws).contains("p1.cpj")) << "the workspace keeps its project: " << readFile(ws).toStdString();
        else if (unreadable)
            EXPECT_EQ(readFile(ws), workspaceBytes);
        const QStringList kept = QDir(QFileInfo(damaged).absolutePath()).entryList({"*.bak*"});
        EXPECT_TRUE(kept.isEmpty()) << kept.join('|').toStdString();
    }
}

TEST_F(AppTest, TitleShowsDocumentAndWorkspaceAndOpenedFilesAreRecent)
{
    const QString ws = makeWorkspace(work.path());
    const QString notes = work.path() + "/notes.txt";
    const QString other = work.path() + "/other.txt";
    writeFile(notes, "hello");
    writeFile(other, "bye");
    ASSERT_TRUE(app.InitInstance({}));
    closeStartPage();
    CMainFrame* frame = app.mainFrame();
    EXPECT_EQ(frame->windowTitle(), "Quendrail IDE for Java");
    ASSERT_TRUE(frame->openWorkspaceOrProject(ws));
    EXPECT_EQ(frame->windowTitle(), "ws - Quendrail IDE for Java");
    ASSERT_NE(app.OpenDocumentFile(notes), nullptr);
    ASSERT_NE(app.OpenDocumentFile(other), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->windowTitle(), "other.txt - ws - Quendrail IDE for Java");

    // Opened files head the recent list, the last one first, each once.
    app.addRecentFile(other + ";");
    EXPECT_EQ(app.recentFiles(), (QStringList{ other + ";", notes + ";" }));
    QMenu menu;
    menu.addAction(frame->action(36131));
    frame->OnInitCommandsPopup(&menu);
    EXPECT_EQ(frame->action(36131)->text(), "&1 other.txt");
    EXPECT_EQ(frame->action(36132)->text(), "&2 notes.txt");
    EXPECT_TRUE(frame->action(36132)->isVisible());
    EXPECT_FALSE(frame->action(36133)->isVisible());
    app.ExitInstance(0);
    EXPECT_EQ(AppProfile::value("My Recent Files", "File1").toString(), other + ";");
}

TEST_F(AppTest, CapitalExtensionOpensAsDocument)
{
    const QString ws = makeWorkspace(work.path());
    const QString upper = work.path() + "/WS.CWS";
    QFile::copy(ws, upper);
    ASSERT_TRUE(app.InitInstance({ upper }));
    EXPECT_EQ(app.mainFrame()->workspace(), nullptr);
    ASSERT_EQ(app.mainFrame()->documentList().size(), 1);
}

TEST_F(AppTest, PeriodicSaveWritesTheWorkspaceAfterItsInterval)
{
    const QString ws = makeWorkspace(work.path());
    ASSERT_TRUE(app.InitInstance({ ws }));
    CMainFrame* frame = app.mainFrame();
    ASSERT_NE(frame->workspace(), nullptr);
    CGlobalSetting::getInstance()->saveWorkspaceInterval = 0; // every minute
    qint64 t = 1000000;
    frame->setClock([&t] { return t; });
    const QString state = frame->workspace()->getStatePath();
    QFile::remove(state);
    QFile::remove(ws);

    t += 60; // not strictly later than the interval yet
    frame->OnTimer();
    EXPECT_FALSE(QFileInfo::exists(ws));
    t += 1;
    frame->OnTimer();
    EXPECT_TRUE(QFileInfo::exists(ws));
    EXPECT_TRUE(QFileInfo::exists(state));
    EXPECT_EQ(frame->lastWorkspaceSave(), t);

    QFile::remove(ws);
    t += 30;
    frame->OnTimer();
    EXPECT_FALSE(QFileInfo::exists(ws));

    // 15 switches it off.
    CGlobalSetting::getInstance()->saveWorkspaceInterval = 15;
    t += 10000;
    frame->OnTimer();
    EXPECT_FALSE(QFileInfo::exists(ws));
}

TEST_F(AppTest, DocumentOpeningRules)
{
    ASSERT_TRUE(app.InitInstance({}));
    closeStartPage();
    CMainFrame* frame = app.mainFrame();
    const QString java = work.path() + "/A.java";
    const QString page = work.path() + "/p.html";
    const QString jsp = work.path() + "/P.JSP";
    writeFile(java, "class A {}");
    writeFile(page, "<p/>");
    writeFile(jsp, "<%= 1 %>");

    // A recent-file entry carries ";" and the project path.
    ShellDocument* a = app.OpenDocumentFile(java + ";/somewhere/p1.cpj");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->path(), java);
    EXPECT_EQ(a->docTemplate()->resourceId(), 322);
    EXPECT_EQ(app.OpenDocumentFile(java), a); // open already: activated, not opened twice
    EXPECT_EQ(frame->documentList().size(), 1);

    ShellDocument* html = app.OpenDocumentFile(page);
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(html->docTemplate()->resourceId(), 304);
    EXPECT_EQ(app.OpenDocumentFile(page), nullptr); // an HTML file open in an editor: nothing
    EXPECT_EQ(frame->documentList().size(), 2);

    ShellDocument* j = app.OpenDocumentFile(jsp);
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->docTemplate()->resourceId(), 305);

    EXPECT_EQ(app.OpenDocumentFile(work.path()), nullptr); // a folder: nothing, silently
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_EQ(app.OpenDocumentFile(work.path() + "/missing.txt"), nullptr);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked.first().text, "Error: " + work.path() + "/missing.txt not found.");
    EXPECT_EQ(prompts.asked.first().style & PromptService::MB_ICONMASK, PromptService::MB_ICONERROR);

    const QString locked = work.path() + "/locked.txt";
    writeFile(locked, "x");
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    if (!QFile(locked).open(QIODevice::ReadOnly)) { // not when the tests run as root
        EXPECT_EQ(app.OpenDocumentFile(locked), nullptr);
        EXPECT_EQ(prompts.asked.last().text, locked + "\r\n is opened by other processes.");
    }
}

TEST_F(AppTest, HandOffIsCutToWhatTheReceiverHolds)
{
    ASSERT_TRUE(app.InitInstance({}));
    QStringList names;
    for (int i = 0; i < 150; ++i)
        names << work.path() + QString("/f%1.txt").arg(i);
    app.mainFrame()->OnCopyData(SingleInstance::buildHandOffText(names));
    // None exists: one error per argument taken, and only 100 are taken.
    EXPECT_EQ(prompts.asked.size(), 100);
    EXPECT_EQ(prompts.asked.last().text, "Error: " + names.at(99) + " not found.");

    // Bytes beyond the receiver's limit are never read.
    QByteArray huge(SingleInstance::MaxHandOffBytes * 2, 'a');
    EXPECT_EQ(SingleInstance::decodeHandOff(huge).size(), SingleInstance::MaxHandOffBytes / 2);
}

TEST_F(AppTest, HandOffOpensDocumentsThenTheWorkspace)
{
    const QString ws = makeWorkspace(work.path());
    const QString java = work.path() + "/Main.java";
    writeFile(java, "class Main {}");
    const QString upper = work.path() + "/OTHER.CWS";
    QFile::copy(ws, upper);
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.mainFrame();
    frame->OnCopyData(SingleInstance::buildHandOffText({ java, ws, upper }));
    ASSERT_NE(frame->workspace(), nullptr);
    EXPECT_EQ(frame->workspace()->getPath(), ws);
    QStringList titles;
    for (ShellDocument* d : frame->documentList())
        titles << d->title();
    titles.sort();
    // Closing the workspace before the workspace file opens closes the documents, the Java
    // file opened first among them; the name in capitals comes after and stays open.
    EXPECT_EQ(titles, (QStringList{ "OTHER.CWS" }));
    // An empty hand-off opens nothing.
    frame->OnCopyData(QString());
    EXPECT_EQ(frame->documentList().size(), 1);
}

TEST_F(AppTest, ArgumentsAndHandOffText)
{
    // Relative names are resolved in this process's working folder.
    EXPECT_EQ(CTarnGuiApp::parseCommandLine({ "-a.java", "/home/u/b.java", "c d.java", "sub/../e.java" }),
              (QStringList{ QDir::current().absoluteFilePath("a.java"), "/home/u/b.java",
                            QDir::current().absoluteFilePath("c d.java"), QDir::current().absoluteFilePath("e.java") }));
    EXPECT_EQ(SingleInstance::buildHandOffText({ "a.java", "c d.java" }), "\"a.java\" \"c d.java\" ");
    EXPECT_EQ(SingleInstance::buildHandOffText({}), "");
    EXPECT_EQ(CTarnGuiApp::splitHandOff("\"a.java\" \"c d.java\" "), (QStringList{ "a.java", "c d.java" }));
}

TEST_F(AppTest, FileNodeMessageOpensOnTheApplicationThread)
{
    ASSERT_TRUE(app.InitInstance({}));
    closeStartPage();
    const QString java = work.path() + "/Node.java";
    writeFile(java, "class Node {}");
    AdmFile* node = app.AddExternalFile(java);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getKind(), AdmFile::Outside);
    EXPECT_TRUE(MessageLayer::postThreadMessage(MessageIds::OpenFileNode, quintptr(node), 0));
    QCoreApplication::processEvents();
    ASSERT_EQ(app.mainFrame()->documentList().size(), 1);
    ShellDocument* opened = app.mainFrame()->documentList().first();
    EXPECT_EQ(opened->path(), java);
    // Posted again for an open file: its window comes forward, nothing opens twice.
    app.OpenDocumentFile(work.path()); // (a folder: ignored)
    EXPECT_TRUE(MessageLayer::postThreadMessage(MessageIds::OpenFileNode, quintptr(node), 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(app.mainFrame()->documentList().size(), 1);
    EXPECT_EQ(app.mainFrame()->activeDocument(), opened);

    bool ready = false;
    QObject::connect(&app, &CTarnGuiApp::webServerReady, [&](quintptr p) { ready = p == 42; });
    EXPECT_TRUE(MessageLayer::postThreadMessage(MessageIds::WebServerReady, 42, 0));
    QCoreApplication::processEvents();
    EXPECT_TRUE(ready);
}

// The second instance is the real program, started with two files.
TEST_F(AppTest, TheProgramKeepsItsLogInThePerUserFolder)
{
    const QString binary = QString(QUENDRAIL_BIN_DIR) + "/quendrail_java";
    if (!QFileInfo::exists(binary))
        GTEST_SKIP() << "quendrail_java is not built";
    const QString programLog = QString(QUENDRAIL_BIN_DIR) + "/$log_tmp.txt";
    const QDateTime programLogTime = QFileInfo(programLog).lastModified();
    const QString userLog = home.perUserFolder() + "/$log_tmp.txt";
    TestProcess ide;
    const bool logged = startProgramUntilLogged(ide, binary, userLog);
    ide.kill();
    ide.waitForFinished(30000);
    EXPECT_TRUE(logged) << "no log in " << userLog.toStdString();
    EXPECT_EQ(QFileInfo(programLog).lastModified(), programLogTime) << "the program folder's log was touched";
}

// The program, started for real, lists under its own name (ps, top and the system's log show
// it), whatever its start-up does before the window.
TEST_F(AppTest, TheRunningProgramIsListedUnderItsOwnName)
{
    const QString binary = QString(QUENDRAIL_BIN_DIR) + "/quendrail_java";
    if (!QFileInfo::exists(binary))
        GTEST_SKIP() << "quendrail_java is not built";
    const QString userLog = home.perUserFolder() + "/$log_tmp.txt";
    TestProcess ide;
    const bool logged = startProgramUntilLogged(ide, binary, userLog);
    const QByteArray name = readFile(QStringLiteral("/proc/%1/comm").arg(ide.processId())).trimmed();
    ide.kill();
    ide.waitForFinished(30000);
    ASSERT_TRUE(logged);
    EXPECT_EQ(name.toStdString(), "quendrail_java");
}

// Options are no file names: they answer on the standard output and start nothing.
TEST_F(AppTest, HelpAndVersionOptionsAnswerAndEndTheStart)
{
    const QString binary = QString(QUENDRAIL_BIN_DIR) + "/quendrail_java";
    if (!QFileInfo::exists(binary))
        GTEST_SKIP() << "quendrail_java is not built";
    struct Case
    {
        QStringList arguments;
        QStringList printed;
    };
    const Case cases[] = {
        { { "--help" }, { "Usage: quendrail_java [FILE]...", "--version", "--help" } },
        { { "--version" }, { QString("Quendrail IDE for Java ") + CTarnGuiApp::VersionText + "\n" } },
        { { "A.java", "--help" }, { "Usage: quendrail_java" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        TestProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(work.path());
        run.start(binary, c.arguments);
        const bool ended = run.waitForFinished(30000);
        if (!ended) {
            run.kill();
            run.waitForFinished(30000);
        }
        ASSERT_TRUE(ended) << "the program started instead of answering";
        EXPECT_EQ(run.exitCode(), 0);
        const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
        for (const QString& text : c.printed)
            EXPECT_TRUE(out.contains(text)) << out.toStdString();
        EXPECT_FALSE(QFileInfo::exists(home.perUserFolder() + "/$log_tmp.txt")) << "the program started";
    }
}

TEST_F(AppTest, SecondInstanceHandsItsFilesToTheFirstAndExits)
{
    const QString binary = QString(QUENDRAIL_BIN_DIR) + "/quendrail_java";
    if (!QFileInfo::exists(binary))
        GTEST_SKIP() << "quendrail_java is not built";
    const QString one = work.path() + "/one.txt";
    const QString two = work.path() + "/with blank.txt";
    writeFile(one, "1");
    writeFile(two, "2");
    // The running instance keeps its log in the per-user folder, where the second one and
    // the tools would find it.
    LogOpenIn(home.perUserFolder());
    const QString logPath = LogFilePath();
    ASSERT_EQ(logPath, home.perUserFolder() + "/$log_tmp.txt");
    ASSERT_TRUE(app.InitInstance({}));
    closeStartPage();
    QLOG_INFO(GuiConsistency) << "first instance marker";
    LogClose();
    const QByteArray logBefore = readFile(logPath);
    ASSERT_TRUE(logBefore.contains("first instance marker"));

    TestProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    // Its own working folder: the names it hands over must not depend on ours.
    second.setWorkingDirectory(work.path());
    QEventLoop loop;
    QObject::connect(&second, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    second.start(binary, { "one.txt", "with blank.txt" });
    loop.exec();
    ASSERT_EQ(second.state(), QProcess::NotRunning) << "the second instance did not end";
    EXPECT_EQ(second.exitCode(), 0);
    for (int i = 0; i < 50 && app.mainFrame()->documentList().size() < 2; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QStringList titles;
    for (ShellDocument* d : app.mainFrame()->documentList())
        titles << d->title();
    titles.sort();
    EXPECT_EQ(titles, (QStringList{ "one.txt", "with blank.txt" }));
    EXPECT_TRUE(readFile(logPath).startsWith(logBefore)); // the second start left the log alone

    // A tool over the code model writes no log of its own and leaves the IDE's alone.
    const QString tool = QString(QUENDRAIL_BIN_DIR) + "/javaparse";
    const QString source = work.path() + "/T.java";
    writeFile(source, "class T { int x; }\n");
    TestProcess parse;
    parse.setProcessEnvironment(env);
    parse.setWorkingDirectory(work.path());
    parse.start(tool, { source });
    ASSERT_TRUE(parse.waitForFinished(60000));
    EXPECT_EQ(parse.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(parse.exitCode(), 0) << parse.readAllStandardError().toStdString();
    EXPECT_TRUE(readFile(logPath).startsWith(logBefore));
    EXPECT_FALSE(QFileInfo::exists(work.path() + "/$log_tmp.txt"));
}

} // namespace

TEST_F(AppTest, EveryEditorExtensionOpensInItsTemplateOnTheEditControl)
{
    ASSERT_TRUE(app.InitInstance({}));
    closeStartPage();
    CMainFrame* frame = app.mainFrame();
    struct Case { const char* name; int templateId; };
    const Case cases[] = {
        { "A.java", 322 }, { "build.XML", 302 }, { "page.htm", 304 }, { "code.js", 306 }, { "look.css", 307 },
        { "p.jsp", 305 },  { "notes.txt", 321 }, { "a.b/readme", 321 },
    };
    for (const Case& c : cases) {
        const QString path = work.path() + "/" + c.name;
        writeFile(path, "text\n");
        ShellDocument* document = app.OpenDocumentFile(path);
        ASSERT_NE(document, nullptr) << c.name;
        EXPECT_EQ(document->docTemplate()->resourceId(), c.templateId) << c.name;
        EXPECT_NE(dynamic_cast<CGenericEditorDoc*>(document), nullptr) << c.name;
        EXPECT_NE(qobject_cast<VemtoView*>(document->view()), nullptr) << c.name;
        EXPECT_EQ(qobject_cast<CJavaEditorDoc*>(document) != nullptr, c.templateId == 322) << c.name;
        if (c.templateId != 304)
            EXPECT_EQ(app.OpenDocumentFile(path), document) << c.name; // activated, not opened twice
    }
    EXPECT_EQ(frame->documentList().size(), int(std::size(cases)));
}

TEST_F(AppTest, AFailedSaveAtCloseKeepsTheEditorOpen)
{
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.mainFrame();
    const QString folder = work.path() + "/gone";
    writeFile(folder + "/f.txt", "old\n");
    ShellDocument* document = app.OpenDocumentFile(folder + "/f.txt");
    ASSERT_NE(document, nullptr);
    auto* view = qobject_cast<VemtoView*>(document->view());
    ASSERT_NE(view, nullptr);
    view->SendMessage(QsciScintillaBase::SCI_APPENDTEXT, 1, "x");
    ASSERT_TRUE(document->isModified());
    ASSERT_TRUE(QDir(folder).removeRecursively()); // the save cannot write there any more
    prompts.answers = { PromptService::IDYES };
    auto* child = qobject_cast<QMdiSubWindow*>(document->parent());
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->close());
    EXPECT_TRUE(frame->documentList().contains(document));
    EXPECT_TRUE(document->isModified());
}

TEST_F(AppTest, TheStatusBarShowsTheActiveEditorsPositionAccessLineEndsAndEncoding)
{
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.mainFrame();
    const QString path = work.path() + "/status.txt";
    writeFile(path, "caf\xC3\xA9\r\nline\r\n");
    ShellDocument* document = app.OpenDocumentFile(path);
    ASSERT_NE(document, nullptr);
    frame->activateDocument(document);
    frame->updateEditorStatusPanes();
    EXPECT_EQ(frame->statusPaneText(ShellIds::StatusEncoding), "UTF-8");
    EXPECT_EQ(frame->statusPaneText(ShellIds::StatusLineEnds), "Dos");
    EXPECT_EQ(frame->statusPaneText(ShellIds::StatusReadOnly), "RW");
    EXPECT_EQ(frame->statusPaneText(ShellIds::StatusPosition), "ln 1, col 1, pos 0");
}

// Keys in a focused editor: Ctrl+End goes to the end of the text (End alone to the end of the
// line), and Ctrl+S saves as soon as the text is changed.
TEST_F(AppTest, CtrlSInAFocusedEditorSavesTheDocument)
{
    app.setShowMainWindow(true);
    ASSERT_TRUE(app.InitInstance({}));
    closeStartPage();
    CMainFrame* frame = app.mainFrame();
    const QString path = work.path() + "/Keys.java";
    writeFile(path, "class Keys {}\n");
    ShellDocument* document = app.OpenDocumentFile(path);
    ASSERT_NE(document, nullptr);
    auto* view = qobject_cast<VemtoView*>(document->view());
    ASSERT_NE(view, nullptr);
    frame->activateWindow();
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(view, "//k");
    ASSERT_TRUE(document->isModified());
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(readFile(path), QByteArray("class Keys {}\n//k"));
}
