/*
 * Drives the real main frame without a visible desktop and checks what building, cleaning,
 * running, Ant and the documentation lookup do to the panes, menus and files. Each fixture test
 * starts a program of its own; most then write a small workspace to a temporary folder, open it
 * from disk and send numeric commands through the frame. Compiler, program and Ant are real child
 * processes whose output reaches the panes through the event loop, so tests start something, wait
 * for a line in a pane, and then look at command states, prompts and files. Questions go to
 * scripted prompts, which record them.
 */
#include "OffscreenApp.h"
#include "ShellTestSupport.h"

#include "shell/CMainFrame.h"
#include "editors/VemtoView.h"
#include "shell/CTarnGuiApp.h"
#include "shell/kit/DesktopOpener.h"
#include "shell/kit/JdkReferenceSource.h"
#include "shell/UiLanguageSupport.h"

#include "foundation/FolderCopy.h"
#include "platform/MessageLayer.h"
#include "project/AdmClasspath.h"
#include "project/AdmCompiler.h"
#include "project/AdmProcessLauncher.h"
#include "project/AdmProject.h"
#include "project/AdmRunProfile.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanError.h"
#include "rundebug/ui/PanOutputAnt.h"
#include "rundebug/ui/PanOutputBuild.h"
#include "rundebug/ui/PanOutputs.h"
#include "rundebug/ui/PanRun.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

#include <functional>
#include "support/TestProcess.h"

namespace {

// The tests start javac and java from this folder and name its java.base.jmod as a class path
// entry, so a JDK 17 has to be installed exactly here.
const QString kJdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

// Runs the event loop until the condition holds; false when the time ran out.
bool waitUntil(const std::function<bool()>& condition)
{
    // qWaitFor keeps processing events while it waits, which is what lets process output and
    // process ends arrive. The limit is 60000 ms, one minute, and it returns as soon as the
    // condition holds.
    return QTest::qWaitFor(condition, 60000);
}

// Gives the whole content of the pane, not just what was added last, so a text written earlier in
// the same test is still found.
QString paneText(PanOutputCommandBase* pane)
{
    return pane->edit()->toPlainText();
}

// An application project with one source folder "src", its output under "output" and a
// run profile that starts mainClass.
std::unique_ptr<AdmProject> makeProject(const QString& folder, const QString& name, const QString& mainClass)
{
    auto project = createProjectOfType(0);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".cpj");
    project->setName(name);
    project->setPath(path);
    // EXPECT instead of ASSERT, because the ASSERT macros need a function that returns void and
    // this one returns the project.
    EXPECT_TRUE(project->createFile(path));
    QDir().mkpath(folder + QStringLiteral("/src"));
    project->addSourceFolder(folder + QStringLiteral("/src"));
    project->setOutputRoot(folder + QStringLiteral("/output"));
    project->createDefaultRunProfile();
    // Without a default profile the main class is left unset and the helper still returns a
    // project.
    if (AdmRunProfile* profile = project->getDefaultRunProfile())
        profile->setMainClass(mainClass);
    // Saving comes last: the frame later loads the project from its file, so a setting made after
    // this line would not reach it.
    EXPECT_TRUE(project->saveProjectFile(false));
    return project;
}

// Gives each test a started program, its main frame and its outputs pane, plus helpers that write
// and open the workspace. A test that needs a workspace calls openWorkspace itself, because some
// of them check the state without one.
class BuildRunTest : public ::testing::Test
{
protected:
    // A failed ASSERT in here makes GoogleTest skip the test body, so the tests can use frame and
    // outputs without checking them again.
    void SetUp() override
    {
        frame = startOffscreen(app, programDir.path());
        ASSERT_NE(frame, nullptr);
        // The projects are compiled and run with this JDK profile, so it has to be there before a
        // workspace is opened.
        addDefaultJdkProfile(kJdkHome);
        outputs = frame->outputsPane();
        ASSERT_NE(outputs, nullptr);
        // No start page is installed here: its "not found" notice is not what these tests look at.
        frame->processLauncher()->clearOutput(AdmProcessLauncher::Build);
    }
    void TearDown() override
    {
        endOffscreen(app);
    }

    // The workspace of the fixture: "Broken" (active) whose source has a syntax error on
    // line 3, and "Hello", which greets the line it reads from its console.
    QString makeWorkspace()
    {
        const QString root = work.path();
        writeFile(root + "/Broken/src/demo/Bad.java",
                  "package demo;\npublic class Bad {\n    int x = ;\n}\n");
        // Gives the package a valid class next to the broken one; the documentation test later
        // names demo/Good as a class of the project's own sources.
        writeFile(root + "/Broken/src/demo/Good.java", "package demo;\npublic class Good {}\n");
        // The program prints its greeting at once and then blocks in readLine. That gives the
        // tests a process that is surely still running when the greeting shows, and that ends on a
        // line of input or on a terminate command.
        writeFile(root + "/Hello/src/Hello.java",
                  "public class Hello {\n"
                  "    public static void main(String[] args) throws Exception {\n"
                  "        System.out.println(\"Hello from the run pane\");\n"
                  "        java.io.BufferedReader in = new java.io.BufferedReader(\n"
                  "            new java.io.InputStreamReader(System.in, \"UTF-8\"));\n"
                  "        System.out.println(\"echo:\" + in.readLine());\n"
                  "    }\n"
                  "}\n");
        // This workspace object is just a writer for the files. It is gone when the function
        // returns, and the frame builds its own from the path handed back.
        AdmWorkspace ws;
        ws.setName("ws");
        ws.setWorkspacePath(root + "/ws.cws");
        ws.addProject(makeProject(root + "/Broken", "Broken", "demo.Bad"), true);
        ws.addProject(makeProject(root + "/Hello", "Hello", "Hello"), false);
        // Broken is made active before the save so that it is the active project after loading;
        // tests that need a program that compiles call activate("Hello") first.
        ws.setActiveProject(ws.findProject("Broken"));
        EXPECT_TRUE(ws.saveWorkspaceFile(false));
        return root + "/ws.cws";
    }

    // Loads the workspace through the frame, the way a user's open command would end up, and makes
    // sure that both a workspace and an active project came out of it.
    void openWorkspace()
    {
        ASSERT_TRUE(frame->openWorkspaceOrProject(makeWorkspace()));
        ASSERT_NE(frame->workspace(), nullptr);
        ASSERT_NE(frame->activeProject(), nullptr);
    }

    // Changes the active project in the frame's loaded workspace, not in the saved file. Build,
    // run, clean and Ant commands sent afterwards work on the project named here.
    void activate(const QString& name)
    {
        AdmProject* p = frame->workspace()->findProject(name);
        ASSERT_NE(p, nullptr);
        frame->workspace()->setActiveProject(p);
    }

    // Looks for the text anywhere in the pane. A line left by an earlier run would satisfy it at
    // once, so a test should wait for a text that has not appeared yet.
    bool waitForText(PanOutputCommandBase* pane, const QString& text)
    {
        return waitUntil([&] { return paneText(pane).contains(text); });
    }

    // Members are destroyed in reverse order, so the application goes before the temporary
    // folders, the prompts and the home folder it works with. Keep app below them.
    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    QTemporaryDir work;
    CTarnGuiApp app;
    // Neither pointer owns anything: both are set in SetUp and stay usable until TearDown ends the
    // program.
    CMainFrame* frame = nullptr;
    PanOutputs* outputs = nullptr;
};

} // namespace

// The dock numbers 16832 (outputs) and 16833 (errors) are used again by later tests to ask whether
// a pane is showing.
TEST_F(BuildRunTest, OutputAndErrorPanesLiveInTheirDocks)
{
    EXPECT_EQ(frame->pane(16832)->widget(), outputs);
    EXPECT_EQ(frame->pane(16833)->widget(), frame->errorPane());
    // These links carry a build's results: notices go from the build pane to the frame, and
    // compiler messages go to the error pane's list.
    EXPECT_EQ(outputs->buildPane()->noticeTarget(), frame);
    EXPECT_EQ(outputs->buildPane()->errorList(), frame->errorPane());
    EXPECT_NE(outputs->buildPane()->navigator(), nullptr);
    EXPECT_EQ(frame->processLauncher(), frame->roles().launcher);
}

// Follows the same commands through four states: no workspace, workspace open, compiler running
// and compiler finished.
TEST_F(BuildRunTest, BuildAndRunCommandsFollowTheWorkspaceAndTheRunningProcesses)
{
    // Commands that need an active project, among them build (16021), clean (16185), run (16092)
    // and the Ant script (16295). Opening a workspace is enough to enable them all.
    const int projectCommands[] = { 16021, 16185, 16193, 16092, 16126, 16295, 16307 };
    for (int id : projectCommands)
        EXPECT_FALSE(frame->queryCommand(id).enabled) << id;
    // An open project is not enough for these: cancel build (16234), terminate (16144) and stop
    // Ant (16291) need a running process, and compile file (16022) needs an open source.
    for (int id : { 16234, 16144, 16233, 16291, 16022 })
        EXPECT_FALSE(frame->queryCommand(id).enabled) << id;

    openWorkspace();
    for (int id : projectCommands)
        EXPECT_TRUE(frame->queryCommand(id).enabled) << id;
    EXPECT_EQ(frame->queryCommand(16092).text, "Execute");
    EXPECT_FALSE(frame->queryCommand(16234).enabled);

    ASSERT_TRUE(frame->routeCommand(16021));
    // routeCommand returns while the compiler is still working. No events are processed between
    // here and the checks below, so the busy state is seen reliably.
    ASSERT_TRUE(outputs->buildPane()->isRunning());
    // While the compiler runs: no second build, but it can be cancelled.
    for (int id : { 16021, 16185, 16193 })
        EXPECT_FALSE(frame->queryCommand(id).enabled) << id;
    EXPECT_TRUE(frame->queryCommand(16234).enabled);
    // The search text is also the start of "Build Process Completed with Warning", so the wait
    // ends for the Broken project too, whose compile fails.
    ASSERT_TRUE(waitForText(outputs->buildPane(), "Build Process Completed"));
    // Checked without another wait: by the time the closing line can be read in the pane, the
    // commands must already be back to their idle state.
    EXPECT_TRUE(frame->queryCommand(16021).enabled);
    EXPECT_FALSE(frame->queryCommand(16234).enabled);
}

// Compiles one open file and expects the output folder, source folder and class path of its
// project to be used. Main compiles only if Helper is found in the sources and Lib on the class
// path.
TEST_F(BuildRunTest, CompileFileUsesTheSettingsOfTheFilesProject)
{
    // Main uses another class of its package and a class from a library on the class path.
    const QString root = work.path();
    writeFile(root + "/lib/src/util/Lib.java", "package util;\npublic class Lib { public static int two() { return 2; } }\n");
    // Lib is compiled by calling javac directly, outside the program under test. The project gets
    // just the class folder, so Lib can be resolved through the class path entry alone.
    TestProcess javac;
    javac.start(kJdkHome + "/bin/javac", { "-d", root + "/lib/classes", root + "/lib/src/util/Lib.java" });
    ASSERT_TRUE(javac.waitForFinished(60000) && javac.exitCode() == 0) << javac.readAllStandardError().toStdString();
    writeFile(root + "/Two/src/demo/Helper.java", "package demo;\nclass Helper { static int one() { return 1; } }\n");
    writeFile(root + "/Two/src/demo/Main.java",
              "package demo;\npublic class Main {\n    int sum = Helper.one() + util.Lib.two();\n}\n");
    auto project = makeProject(root + "/Two", "Two", "demo.Main");
    auto* entry = new AdmClasspath(project.get());
    entry->setEntryPath(root + "/lib/classes");
    // The entry has to be in the project before the save below, since the frame reads the class
    // path from the project file.
    project->containers().append(entry);
    ASSERT_TRUE(project->saveProjectFile(false));
    // Read now because the project is moved into the workspace a few lines down, which leaves this
    // pointer empty.
    const QString classes = project->getClassesDir();
    AdmWorkspace ws;
    ws.setName("one");
    ws.setWorkspacePath(root + "/one.cws");
    ws.addProject(std::move(project), true);
    ASSERT_TRUE(ws.saveWorkspaceFile(false));
    ASSERT_TRUE(frame->openWorkspaceOrProject(root + "/one.cws"));

    // The compile command works on the active document, so the file is opened first; its name then
    // appears in the command text.
    ASSERT_NE(app.OpenDocumentFile(root + "/Two/src/demo/Main.java"), nullptr);
    const CmdUI ui = frame->queryCommand(16022);
    EXPECT_TRUE(ui.enabled);
    EXPECT_EQ(ui.text, QStringLiteral("Compile Main.java"));
    ASSERT_TRUE(frame->routeCommand(16022));
    // Stops on either outcome. A compile error ends the wait as soon as it is printed instead of
    // using up the full minute, and the check after it then reports the pane's text.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(classes + "/demo/Main.class") || paneText(outputs->buildPane()).contains("error"); }))
        << paneText(outputs->buildPane()).toStdString();
    EXPECT_TRUE(QFileInfo::exists(classes + "/demo/Main.class")) << paneText(outputs->buildPane()).toStdString();
    EXPECT_FALSE(QFileInfo::exists(root + "/Two/src/demo/Main.class")) << "nothing is written beside the source";
    EXPECT_TRUE(prompts.asked.isEmpty());
}

// Follows a compiler message from the pane text to a record in the error pane and on to the caret
// position in the opened source.
TEST_F(BuildRunTest, BuildCompilesTheActiveProjectAndListsItsErrors)
{
    openWorkspace();
    ASSERT_TRUE(frame->routeCommand(16021)); // "&Build Project"
    ASSERT_TRUE(waitForText(outputs->buildPane(), "Build Process Completed"));

    const QString build = paneText(outputs->buildPane());
    EXPECT_TRUE(build.contains(">Start compiling [Broken] ...")) << build.toStdString();
    EXPECT_TRUE(build.contains("Bad.java:3: error")) << build.toStdString();
    // The time of day changes from run to run, so the pattern fixes just its shape, such as
    // [09:05:30], together with the words before it and the line end after it.
    EXPECT_TRUE(build.contains(QRegularExpression(">Build Process Completed with Warning \\[\\d\\d:\\d\\d:\\d\\d\\]\n")))
        << build.toStdString();
    EXPECT_FALSE(build.contains("User request terminated.")); // nothing was queued

    PanError* errors = frame->errorPane();
    ASSERT_FALSE(errors->records().isEmpty());
    const AdmError& first = errors->records().first();
    // Compares the end of the path because the temporary folder in front of it has a different
    // name in each run.
    EXPECT_TRUE(first.file.endsWith("/Broken/src/demo/Bad.java")) << first.file.toStdString();
    EXPECT_EQ(first.line, 3);
    EXPECT_FALSE(first.isWarning);
    EXPECT_GT(errors->list()->topLevelItemCount(), 0);
    // Errors bring the error pane forward; the failed compile leaves no backup.
    EXPECT_FALSE(frame->pane(16833)->isHidden());
    EXPECT_FALSE(QFileInfo::exists(work.path() + "/Broken/backupBuild"));

    // A double click on the row opens the source at the message.
    errors->jumpToRecord(0);
    ShellDocument* document = frame->activeDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->path().endsWith("/Broken/src/demo/Bad.java"));
    auto* editor = qobject_cast<VemtoView*>(document->view());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetCurrentLine(), 2);
}

// Runs a project that has never been compiled, so one command has to ask, build, start the
// program, pass input to it and report its end.
TEST_F(BuildRunTest, RunBuildsFirstThenRunsTheProgramWithItsConsole)
{
    openWorkspace();
    activate("Hello");
    ASSERT_TRUE(frame->routeCommand(16092)); // "Run"
    // No class files yet: the question offers the rebuild (answered with its first button),
    // and the run waits in the build queue for the compile.
    ASSERT_FALSE(prompts.asked.isEmpty());
    EXPECT_EQ(prompts.asked.first().text, "Warning: Updated class files does not found.");
    // Read before any events are processed, so the compile cannot have ended yet and the run is
    // still the next task in the queue.
    EXPECT_EQ(frame->workspace()->peekBuildTask(), int(WorkspaceTask::RunProfile));

    ASSERT_TRUE(waitForText(outputs->runPane(), "Hello from the run pane"));
    // The bracket follows "Completed" directly, so the "with Warning" form does not match: this
    // compile has to be free of errors.
    EXPECT_TRUE(paneText(outputs->buildPane()).contains(QRegularExpression(">Build Process Completed \\[\\d\\d:\\d\\d:\\d\\d\\]")));
    EXPECT_TRUE(QFileInfo::exists(work.path() + "/Hello/output/classes/Hello.class"));
    // The waiting run was taken out of the queue when it started; had it stayed, the next finished
    // build would start the program again.
    EXPECT_EQ(frame->workspace()->buildTaskCount(), 0);
    EXPECT_FALSE(frame->queryCommand(16092).enabled); // the run pane is busy
    EXPECT_TRUE(frame->queryCommand(16144).enabled);

    // Console input reaches the program as UTF-8.
    ASSERT_TRUE(frame->processLauncher()->writeInput(AdmProcessLauncher::Run, QStringLiteral("grüß\n").toUtf8()));
    ASSERT_TRUE(waitForText(outputs->runPane(), "Run Process Completed"));
    const QString run = paneText(outputs->runPane());
    EXPECT_TRUE(run.contains(">Start Running Hello")) << run.toStdString();
    // The umlaut and the sharp s take two bytes each in UTF-8, so a wrong conversion on the way in
    // or out would change this line.
    EXPECT_TRUE(run.contains(QStringLiteral("echo:grüß"))) << run.toStdString();
    EXPECT_TRUE(run.endsWith(">Run Process Completed\n")) << run.toStdString();
    EXPECT_EQ(frame->layoutMode(), 0);

    // The successful compile left a copy of its classes beside the project.
    ASSERT_TRUE(WaitForFolderCopyThreads(60000));
    EXPECT_TRUE(QFileInfo::exists(work.path() + "/Hello/backupBuild/Hello.class"));
}

// Checks the menu with no project, with two profiles and while a program runs, comparing it as one
// line of text each time.
TEST_F(BuildRunTest, TheRunDropDownListsTheActiveProjectsProfiles)
{
    auto* button = qobject_cast<QToolButton*>(frame->toolbar("Debug")->widgetForAction(frame->action(16092)));
    ASSERT_NE(button, nullptr);
    QMenu* menu = button->menu();
    ASSERT_NE(menu, nullptr);
    // Renders the visible entries as "id text", plus " off" when disabled and " on" when checked.
    // "12001 Second off on" is therefore the entry with id 12001, disabled and checked. Hidden
    // actions are skipped because the menu may still hold them.
    auto items = [&] {
        QStringList out;
        for (QAction* a : menu->actions())
            if (a->isVisible())
                out << (a->isSeparator() ? QStringLiteral("-")
                                     : QStringLiteral("%1 %2%3%4")
                                           .arg(a->data().toInt())
                                           .arg(a->text(), a->isEnabled() ? "" : " off", a->isChecked() ? " on" : ""));
        return out.join(QLatin1Char('|')).toStdString();
    };
    auto expected = [](const QStringList& rows) { return rows.join(QLatin1Char('|')).toStdString(); };
    // The menu fills itself when it is about to show. Sending the signal by hand does that without
    // opening a popup.
    emit menu->aboutToShow();
    EXPECT_EQ(items(), expected({ "16118 (Profiles) off", "-", "16107 &Profiles... off" }));

    openWorkspace();
    activate("Hello");
    AdmProject* hello = frame->activeProject();
    auto second = hello->createRunProfile();
    second->setName("Second");
    second->setMainClass("Hello");
    // The profile is handed over to the project here, so second is empty afterwards and the
    // profile is reached through hello.
    hello->appendRunProfile(std::move(second));
    emit menu->aboutToShow();
    emit menu->aboutToShow(); // opening again does not repeat the items
    // With an active project its run profiles can be managed.
    EXPECT_EQ(items(), expected({ "12000 Run on", "12001 Second", "-", "16107 &Profiles..." }));

    // Choosing the second profile runs the project with it.
    for (QAction* a : menu->actions())
        if (a->isVisible() && a->data().toInt() == 12001)
            a->trigger();
    // Hello has no class files yet, so choosing the profile goes through the same question and
    // build as the run command before the greeting appears.
    ASSERT_TRUE(waitForText(outputs->runPane(), "Hello from the run pane"));
    EXPECT_EQ(hello->getLastRunProfile()->getName(), "Second");
    // While it runs the profiles cannot be started again; the chosen one is the checked one.
    emit menu->aboutToShow();
    EXPECT_EQ(items(), expected({ "12000 Run off", "12001 Second off on", "-", "16107 &Profiles..." }));
    // The default was the profile named Run until now; starting Second has made it both the last
    // used and the default one.
    EXPECT_EQ(hello->getDefaultRunProfile()->getName(), "Second");
    // The program is still waiting for input, so it is ended here rather than left running when
    // the fixture shuts down.
    ASSERT_TRUE(frame->routeCommand(16144));
    ASSERT_TRUE(waitForText(outputs->runPane(), "Run Process Completed"));
}

// Ends the program while it is blocked in readLine and checks that the pane reports the
// termination as well as the usual end of a run.
TEST_F(BuildRunTest, TerminateEndsAProgramThatWaitsForInput)
{
    openWorkspace();
    activate("Hello");
    ASSERT_TRUE(frame->routeCommand(16092));
    ASSERT_TRUE(waitForText(outputs->runPane(), "Hello from the run pane"));
    ASSERT_TRUE(frame->routeCommand(16144)); // "&Terminate"
    ASSERT_TRUE(waitForText(outputs->runPane(), "Run Process Completed"));
    const QString run = paneText(outputs->runPane());
    EXPECT_TRUE(run.contains(">Process Terminated.")) << run.toStdString();
    // Had the program merely seen the end of its input, readLine would have returned null and it
    // would have printed "echo:null".
    EXPECT_FALSE(run.contains("echo:"));
    EXPECT_FALSE(outputs->runPane()->isRunning());
}

// Hello would compile without errors, so a missing completion line or backup can only be due to
// the cancel.
TEST_F(BuildRunTest, CancelledBuildWritesItsLineAndLeavesNoBackup)
{
    openWorkspace();
    activate("Hello");
    ASSERT_TRUE(frame->routeCommand(16021));
    // Cancelling makes sense only while the compiler runs, and as no events were processed since
    // the start, it still does.
    ASSERT_TRUE(outputs->buildPane()->isRunning());
    ASSERT_TRUE(frame->routeCommand(16234)); // "C&ancel Build"
    // Waits for the state rather than for a text, because a cancelled build does not write the
    // completion line.
    ASSERT_TRUE(waitUntil([&] { return !outputs->buildPane()->isRunning(); }));
    // Let the end of the compile reach the frame.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QString build = paneText(outputs->buildPane());
    EXPECT_TRUE(build.contains(">Build cancelled.\n")) << build.toStdString();
    EXPECT_FALSE(build.contains("Build Process Completed")) << build.toStdString();
    EXPECT_EQ(frame->pendingBuildBackup(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(work.path() + "/Hello/backupBuild"));
}

// Sends the clean command twice, first refused and then confirmed, and looks at the same file
// after each.
TEST_F(BuildRunTest, CleanAsksAndDeletesTheClassFilesOnlyWhenConfirmed)
{
    openWorkspace();
    const QString classFile = work.path() + "/Broken/output/classes/demo/Old.class";
    // The file is not a real class. Its name and place under the output folder are what count, as
    // the test just asks whether it exists.
    writeFile(classFile, "cafebabe");

    prompts.answers = { PromptService::IDNO }; // "Cancel"
    ASSERT_TRUE(frame->routeCommand(16185));
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked.first().text, "Confirmation: All *.class files under output folder will be deleted.");
    QStringList labels;
    for (const auto& b : prompts.asked.first().buttons)
        labels << b.text;
    EXPECT_EQ(labels, (QStringList{ "Delete", "Cancel" }));
    EXPECT_TRUE(QFileInfo::exists(classFile));
    // A refused clean must not write anything, not even a start line.
    EXPECT_TRUE(paneText(outputs->buildPane()).isEmpty());

    prompts.answers = { PromptService::IDYES };
    ASSERT_TRUE(frame->routeCommand(16185));
    // No wait is needed: deleting the files is finished when routeCommand returns, unlike a build,
    // which goes on in a process.
    EXPECT_FALSE(QFileInfo::exists(classFile));
    EXPECT_TRUE(paneText(outputs->buildPane()).endsWith(">Process completed.\n"));
}

// The call returns true although nothing was loaded, so a caller has to look at workspace() to
// learn whether a workspace is open.
TEST_F(BuildRunTest, AWorkspaceFileThatDoesNotLoadIsReportedInTheBuildPane)
{
    const QString missing = work.path() + "/nowhere/missing.cws";
    EXPECT_TRUE(frame->openWorkspaceOrProject(missing));
    EXPECT_EQ(frame->workspace(), nullptr);
    // Compares the complete text, including the blank before the line end, so a second notice in
    // the pane would fail here too.
    EXPECT_EQ(paneText(outputs->buildPane()), ">Workspace file " + missing + " not found. \n");
}

TEST_F(BuildRunTest, ProcessEndWithoutWorkspaceOnlyBringsTheOutputsForward)
{
    // Closed first, so that finding it shown afterwards is the effect of the call and not its
    // starting state.
    frame->closePane(16832);
    frame->OnProcessEnded(0, 0);
    EXPECT_FALSE(frame->pane(16832)->isHidden());
    EXPECT_TRUE(paneText(outputs->buildPane()).isEmpty());
}

// Starts a real Ant process, checks the commands while it is busy and then stops it.
TEST_F(BuildRunTest, AntRunsTheProjectsBuildFileAndStopAntEndsIt)
{
    openWorkspace();
    activate("Hello");
    // The echo tells the test that the target has begun, and the sleep then holds Ant for 120
    // seconds. As the waits give up after 60, a completion line seen in time can only come from
    // the stop command.
    writeFile(work.path() + "/Hello/output/build.xml",
              "<project name=\"Hello\" default=\"wait\" basedir=\".\">\n"
              "  <target name=\"wait\">\n"
              "    <echo>waiting for the stop</echo>\n"
              "    <exec executable=\"sleep\"><arg value=\"120\"/></exec>\n"
              "  </target>\n"
              "</project>\n");
    EXPECT_FALSE(frame->queryCommand(16291).enabled);
    ASSERT_TRUE(frame->routeCommand(16295)); // "Execute &Ant Script"
    // Unlike the run command, the Ant script starts without asking about missing class files,
    // though Hello has none here.
    EXPECT_TRUE(prompts.asked.isEmpty());
    ASSERT_TRUE(outputs->antPane()->isRunning());
    EXPECT_TRUE(frame->queryCommand(16291).enabled);
    EXPECT_FALSE(frame->queryCommand(16295).enabled);
    EXPECT_FALSE(frame->queryCommand(16092).enabled); // no run while Ant runs

    ASSERT_TRUE(waitForText(outputs->antPane(), "waiting for the stop")) << paneText(outputs->antPane()).toStdString();
    ASSERT_TRUE(frame->routeCommand(16291)); // "&Stop Ant"
    ASSERT_TRUE(waitForText(outputs->antPane(), "Execute ant script Completed"));
    const QString ant = paneText(outputs->antPane());
    EXPECT_TRUE(ant.contains(">Start executing ant script [Hello] ...")) << ant.toStdString();
    EXPECT_TRUE(ant.contains(">Ant Process Terminated.\n")) << ant.toStdString();
    EXPECT_FALSE(outputs->antPane()->isRunning());
    EXPECT_FALSE(frame->queryCommand(16291).enabled);
    EXPECT_TRUE(frame->queryCommand(16295).enabled);
    // The end of Ant touches neither the run pane nor the layout.
    EXPECT_TRUE(paneText(outputs->runPane()).isEmpty());
}

namespace {

// A Java view that names a fixed class at its caret.
class FakeJavaView : public QWidget, public JdkReferenceSource
{
public:
    using QWidget::QWidget;
    // Set by the test before each lookup: class path name, class path entry, and a flag that is
    // true for the JDK class and false for the project's own.
    Reference reference;
    bool found = true;
    // Fills out even when found is false, so a caller has to go by the returned value.
    bool GetJdkReferencePath(Reference& out) override
    {
        out = reference;
        return found;
    }
};

// Stands in for an open Java file. The view exists only once the frame has asked for it through
// createView; until then view() and java() return null.
class FakeJavaDocument : public FakeDocument
{
public:
    QWidget* createView(QWidget* parent) override { return m_java = new FakeJavaView(parent); }
    QWidget* view() const override { return m_java; }
    FakeJavaView* java() const { return m_java; }
private:
    FakeJavaView* m_java = nullptr;
};

} // namespace

// Changes the documentation list of the project's JDK step by step and records which address would
// be opened, or which notice appears instead.
TEST_F(BuildRunTest, JdkReferenceTriesTheDocumentationLocationsInOrder)
{
    QStringList opened;
    // Replaces the desktop's browser: addresses are collected and reported as opened, so nothing
    // is started on the machine.
    DesktopOpener::setOpener([&](const QString& address) {
        opened << address;
        return int(DesktopOpener::Opened);
    });
    openWorkspace();
    AdmProject* project = frame->activeProject();
    ASSERT_NE(project->getCompiler(), nullptr);
    AdmCompiler* jdk = project->getCompiler();
    const QString entry = kJdkHome + QStringLiteral("/jmods/java.base.jmod");
    // The reference below carries this same path, which ties the class java/util/List to this JDK
    // and its documentation list.
    jdk->addEntry(entry);
    QTemporaryDir docs;
    // The first location does not exist, so the lookup has to pass over it and go on to the web
    // address.
    jdk->docs() = QStringList{ docs.path() + "/missing", "https://docs.example/api/" };

    frame->show();
    auto* doc = new FakeJavaDocument();
    frame->addDocumentFrame(doc);
    QApplication::processEvents();
    doc->java()->reference = { QStringLiteral("java/util/List"), entry, true };
    ASSERT_TRUE(frame->routeCommand(16732));
    // A web location is not checked for the page: the class name is appended after a question mark
    // and ends in .html.
    EXPECT_EQ(opened, QStringList({ "https://docs.example/api/?java/util/List.html" }));
    EXPECT_TRUE(prompts.asked.isEmpty());

    // A JDK 9+ documentation folder: the page under its module folder.
    QDir().mkpath(docs.path() + "/api/java.base/java/util");
    writeFile(docs.path() + "/api/java.base/java/util/List.html", "<html></html>");
    jdk->docs() = QStringList{ docs.path() + "/api", "https://docs.example/api/" };
    opened.clear();
    frame->routeCommand(16732);
    // Exactly one address: the folder holds the page, so the web address after it in the list is
    // not tried.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().startsWith("file:///")) << opened.first().toStdString();
    EXPECT_TRUE(opened.first().endsWith("/api/java.base/java/util/List.html")) << opened.first().toStdString();

    // A folder without the page and no web address: looked for and not found.
    jdk->docs() = QStringList{ docs.path() };
    opened.clear();
    frame->routeCommand(16732);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked.last().text, "This symbol is not documented.");

    // A class of the project's own sources without a generated javadoc folder.
    doc->java()->reference = { QStringLiteral("demo/Good"), QString(), false };
    // The notice below is expected just because this folder is missing, so that condition is
    // checked first.
    ASSERT_FALSE(QFileInfo::exists(project->getJavadocDir()));
    frame->routeCommand(16732);
    // The prompts pile up over the whole test, so the newest one is at the end.
    EXPECT_EQ(prompts.asked.last().text, "No related javadoc is found.");
    // The opener writes to the local list opened, so it has to be removed before that list goes
    // out of scope.
    DesktopOpener::setOpener(nullptr);
}

// Finds the submenu by its parent's object name and its own text, then compares its entries with
// the supported languages one by one.
TEST_F(BuildRunTest, LanguageMenuListsTheLanguagesWithTheCurrentOneChecked)
{
    QMenu* language = nullptr;
    for (QAction* top : frame->menuBar()->actions())
        if (top->menu() && top->menu()->objectName() == "Tools")
            for (QAction* a : top->menu()->actions())
                if (a->menu() && a->text() == "Language")
                    language = a->menu();
    ASSERT_NE(language, nullptr);
    emit language->aboutToShow();
    // The second signal stands for opening the menu again. If entries were added a second time,
    // the size check below would fail.
    emit language->aboutToShow();
    QList<QAction*> shown;
    for (QAction* a : language->actions())
        if (a->isVisible())
            shown << a;
    UiLanguageSupport& languages = app.languageSupport();
    // Has to hold before the loop, which uses the same index for both lists.
    ASSERT_EQ(shown.size(), languages.languages().size());
    ASSERT_FALSE(shown.isEmpty());
    for (int n = 0; n < shown.size(); ++n) {
        // The command id is the base 28416 plus the position in the list, so the third language
        // has 28418.
        EXPECT_EQ(shown.at(n)->data().toInt(), 28416 + n);
        EXPECT_EQ(shown.at(n)->text(), languages.GetLanguageName(languages.languages().at(n)));
        // Compares both ways: the current language must be checked, and the others must not be.
        EXPECT_EQ(shown.at(n)->isChecked(), languages.languages().at(n) == languages.currentLanguage());
    }
}
