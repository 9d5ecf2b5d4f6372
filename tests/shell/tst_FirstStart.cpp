// The road of a new user: a first start in an empty home with the program's own default
// settings, the installed JDK picked up, a two-class project built and its main class run.

#include "ShellTestSupport.h"

#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"

#include "foundation/FolderCopy.h"
#include "platform/MessageLayer.h"
#include "project/AdmCompiler.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanOutputBuild.h"
#include "rundebug/ui/PanOutputs.h"
#include "rundebug/ui/PanRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

// The test needs this exact JDK folder: it skips when bin/javac is not there, and otherwise
// expects the start-up search to end at the same place.
const QString kJdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

QString paneText(PanOutputCommandBase* pane)
{
    return pane->edit()->toPlainText();
}

// qWaitFor runs the event loop while it polls, so output that arrives through events can still
// reach the pane. It returns true as soon as the text appears and false after 120000 ms, that is
// two minutes.
bool waitForText(PanOutputCommandBase* pane, const QString& text)
{
    return QTest::qWaitFor([&] { return paneText(pane).contains(text); }, 120000);
}

} // namespace

TEST(FirstStart, FindsTheInstalledJdkThenBuildsAndRunsTheClassWithMain)
{
    // Looks for javac and not just for the folder, because a runtime without a compiler could not
    // build the project below.
    if (!QFileInfo(kJdkHome + QStringLiteral("/bin/javac")).isFile())
        GTEST_SKIP() << "no JDK 17 here";
    // Declared before app, so the scratch home and the scripted prompts are destroyed after it and
    // stay usable through its whole life.
    ScratchHome home;
    ScriptedPrompts prompts;
    prompts.onDialog = [](QDialog* dialog) { return dialog->exec(); }; // the parse wait runs
    QTemporaryDir programDir;
    QTemporaryDir work;
    // The program folder holds the shipped defaults, as an installed program does.
    ASSERT_TRUE(QDir().mkpath(programDir.path() + QStringLiteral("/config")));
    // QFile::copy creates no folders and does not overwrite, so config has to be made first and
    // has to be empty.
    for (const char* name : {"settings.xml", "snippet.xml"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUENDRAIL_SOURCE_DIR "/config/") + QLatin1String(name),
                                programDir.path() + QStringLiteral("/config/") + QLatin1String(name)));

    CTarnGuiApp app;
    // Has to come before InitInstance, so that the start-up already works with the temporary
    // folder and its two copied files.
    app.setProgramFolder(programDir.path());
    app.setShowMainWindow(false);
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.mainFrame();
    ASSERT_NE(frame, nullptr);

    // The JDK was found and is the default profile, also in the user's settings file.
    AdmCompiler* jdk = frame->defaultJdkProfile();
    ASSERT_NE(jdk, nullptr);
    // Canonical paths resolve symbolic links, so two spellings of the same JDK folder still
    // compare equal.
    EXPECT_EQ(QFileInfo(jdk->getHomePath()).canonicalFilePath(), QFileInfo(kJdkHome).canonicalFilePath());
    QFile settings(home.perUserFolder() + QStringLiteral("/settings.xml"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // Read while the program is still running: the profile must have been written during the
    // start, not at exit.
    EXPECT_TRUE(settings.readAll().contains("Default_JDK"));

    // A project named unlike its classes; its one main is app.Main, which uses app.Greeter.
    const QString root = work.path() + QStringLiteral("/Demo");
    // Main calls Greeter, so the expected output can only appear when both classes were compiled
    // and are found at run time.
    writeFile(root + QStringLiteral("/src/app/Main.java"),
              "package app;\n"
              "public class Main {\n"
              "    public static void main(String[] args) {\n"
              "        System.out.println(new Greeter().greet(\"run pane\"));\n"
              "    }\n"
              "}\n");
    writeFile(root + QStringLiteral("/src/app/Greeter.java"),
              "package app;\n"
              "class Greeter {\n"
              "    String greet(String whom) { return \"Hello, \" + whom; }\n"
              "}\n");
    {
        // The inner block lets go of this project object before the frame opens the path, so the
        // frame works from the saved file.
        auto project = createProjectOfType(0);
        const QString path = root + QStringLiteral("/Demo.cpj");
        project->setName(QStringLiteral("Demo"));
        project->setPath(path);
        ASSERT_TRUE(project->createFile(path));
        project->addSourceFolder(root + QStringLiteral("/src"));
        project->setOutputRoot(root + QStringLiteral("/output"));
        // Nothing in the test names the main class. The command checked after the run must still
        // end in app.Main.
        project->createDefaultRunProfile();
        ASSERT_TRUE(project->saveProjectFile(false));
    }
    ASSERT_TRUE(frame->openWorkspaceOrProject(root + QStringLiteral("/Demo.cpj")));
    ASSERT_NE(frame->activeProject(), nullptr);
    // Compares pointers: the project has to share the default profile object itself, not an equal
    // copy.
    EXPECT_EQ(frame->activeProject()->getCompiler(), jdk) << "a project without a JDK of its own takes the default";

    PanOutputs* outputs = frame->outputsPane();
    // A true result only says that the command was taken. The build goes on afterwards, so its end
    // is awaited through the text in the pane.
    ASSERT_TRUE(frame->routeCommand(16021)); // "&Build Project"
    ASSERT_TRUE(waitForText(outputs->buildPane(), QStringLiteral("Build Process Completed")));
    const QString build = paneText(outputs->buildPane());
    EXPECT_TRUE(build.contains(QStringLiteral(">Start compiling [Demo] ..."))) << build.toStdString();
    EXPECT_FALSE(build.contains(QStringLiteral("No compiler"))) << build.toStdString();
    // The class file lies under the output root, then classes, then the package folder. This is an
    // ASSERT because the run below has nothing to start without it.
    ASSERT_TRUE(QFileInfo::exists(root + QStringLiteral("/output/classes/app/Main.class"))) << build.toStdString();

    ASSERT_TRUE(frame->routeCommand(16092)); // "Run"
    ASSERT_TRUE(waitForText(outputs->runPane(), QStringLiteral("Run Process Completed")));
    const QString run = paneText(outputs->runPane());
    EXPECT_TRUE(run.contains(QStringLiteral("Hello, run pane"))) << run.toStdString();
    // The line break right after app.Main makes the qualified class name the last word of the
    // command, with no program arguments behind it.
    EXPECT_TRUE(run.contains(QRegularExpression(QStringLiteral(">Command: .* app\\.Main\n")))) << run.toStdString();
    // Each question asked on the way counts as a failure, since a first start should need no
    // answers. ADD_FAILURE does not return, so the shutdown below still runs.
    for (const auto& asked : prompts.asked)
        ADD_FAILURE() << "unexpected question: " << asked.text.toStdString();

    app.ExitInstance(0);
    // Gives the folder copy threads up to 60000 ms to end before the temporary folders are deleted
    // at the end of the test.
    WaitForFolderCopyThreads(60000);
    MessageLayer::setThreadMessageTarget(nullptr);
}
