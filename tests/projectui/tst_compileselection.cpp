// Compile on the project manager's selection: the project's settings with the chosen files,
// run with this JDK's javac.

#include "ProjectUiFixture.h"

#include "project/AdmCompiler.h"
#include "project/AdmFile.h"
#include "project/AdmFolder.h"
#include "resources/ResourceIds.h"
#include "shell/kit/CommandTarget.h"
#include "projectui/ProjectFileCompiler.h"

#include <QProcess>
#include "support/TestProcess.h"

namespace {

// The compiler is expected at bin/javac below this folder, so the checks for exit code 0 need a
// JDK installed here.
const QString JdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

// Runs the build commands at once through the shell, as the build pane would.
class RunningLauncher : public RecordingLauncher {
public:
    // Records the call through the base class, then runs it and blocks until it ends, so exit
    // code, error text and class files are ready as soon as OnCmdMsg returns.
    bool runCommand(Kind kind, const QString& commandLine, const QString& folder) override
    {
        RecordingLauncher::runCommand(kind, commandLine, folder);
        TestProcess p;
        p.setWorkingDirectory(folder);
        p.start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), commandLine });
        finished = p.waitForFinished(120000);
        exitCode = p.exitCode();
        errors = QString::fromLocal8Bit(p.readAllStandardError());
        return finished;
    }
    bool finished = false;
    // Starts at -1 so that a check for 0 can't pass when no command was run.
    int exitCode = -1;
    QString errors;
};

// Gives App a source that needs another package, and a compiler profile owned by the fixture. No
// launcher is set on the host here, so a test that compiles through the pane has to set
// launcherUsed first.
class CompileSelectionTest : public LoadedPaneTest {
protected:
    void SetUp() override
    {
        const QString src = fixture.root + "/App/src/com/acme";
        // Uses creates a Main by its full name, so javac can't compile this file alone. It is
        // written before the base SetUp, after which the tests look for it in the tree.
        writeFixtureFile(src + "/util/Uses.java", "package com.acme.util;\npublic class Uses { com.acme.Main main = new com.acme.Main(); }\n");
        // No stand-in class files or jars: the compile must find Main through the source path.
        QFile::remove(fixture.root + "/App/output/classes/com/acme/Main.class");
        QFile::remove(fixture.root + "/App/libs/a.jar");
        LoadedPaneTest::SetUp();
        jdk.setHomePath(JdkHome);
        app = host.ws->findProject("App");
        ASSERT_TRUE(app);
        // The project is given the address of the member, so a test that changes jdk's home path
        // later changes what this project compiles with.
        app->setCompiler(&jdk);
    }
    void select(const QStringList& texts)
    {
        pane->tree()->clearSelection();
        for (const QString& text : texts) {
            ProjectTreeItem* item = findItem(pane->tree(), text);
            ASSERT_TRUE(item) << text.toStdString();
            item->setSelected(true);
            // The Select flag adds to the selection; the default for setCurrentItem could clear
            // the items chosen earlier in the loop.
            pane->tree()->setCurrentItem(item, 0, QItemSelectionModel::Select);
        }
    }
    // The return value of OnUpdateCmdUI and ui.enabled are separate answers: a command can be
    // handled by the pane and still be disabled.
    bool enabled()
    {
        CmdUI ui;
        ui.id = ProjectUiIds::ID_PM_COMPILE;
        EXPECT_TRUE(pane->OnUpdateCmdUI(ui));
        return ui.enabled;
    }

    AdmCompiler jdk;
    AdmProject* app = nullptr;
    RunningLauncher launcher;
};

TEST_F(CompileSelectionTest, aSelectedFileCompilesWithTheProjectsSourcePathIntoItsClassesFolder)
{
    select({ "Uses.java" });
    EXPECT_FALSE(enabled()); // no build pane
    host.launcherUsed = &launcher;
    EXPECT_TRUE(enabled());
    ASSERT_TRUE(pane->OnCmdMsg(ProjectUiIds::ID_PM_COMPILE));
    ASSERT_EQ(launcher.commands.size(), 1);
    const QString command = launcher.commands.front();
    EXPECT_TRUE(command.startsWith("0:\"" + JdkHome + "/bin/javac\" -g \"" + fixture.root + "/App/src/com/acme/util/Uses.java\" -d "))
        << command.toStdString();
    // javac reads an argument that starts with @ as a file of further arguments; one source is
    // named directly on the command line instead.
    EXPECT_FALSE(command.contains('@'));
    EXPECT_TRUE(launcher.finished);
    EXPECT_EQ(launcher.exitCode, 0) << launcher.errors.toStdString();
    const QString classes = app->getClassesDir();
    EXPECT_TRUE(QFileInfo::exists(classes + "/com/acme/util/Uses.class"));
    // Main was not selected, so its class file proves that javac found Main.java by itself and
    // wrote it to the same -d folder.
    EXPECT_TRUE(QFileInfo::exists(classes + "/com/acme/Main.class"));
    EXPECT_EQ(launcher.output.value(0), "0:<clear>");
    EXPECT_EQ(launcher.output.value(1), "0:>Start compiling [App] ...\r\n");
}

TEST_F(CompileSelectionTest, aSelectedFolderCompilesTheJavaFilesBelowItOnly)
{
    host.launcherUsed = &launcher;
    select({ "acme" });
    ASSERT_TRUE(pane->OnCmdMsg(ProjectUiIds::ID_PM_COMPILE));
    ASSERT_EQ(launcher.commands.size(), 1);
    const QString command = launcher.commands.front();
    EXPECT_TRUE(command.contains("\"" + fixture.root + "/App/src/com/acme/Main.java\" \"" + fixture.root + "/App/src/com/acme/util/Uses.java\""))
        << command.toStdString();
    EXPECT_FALSE(command.contains("notes.md"));
    EXPECT_FALSE(command.contains("TestMain.java"));
    EXPECT_EQ(launcher.exitCode, 0) << launcher.errors.toStdString();
}

TEST_F(CompileSelectionTest, withoutJavacNothingRunsAndThePaneSaysSo)
{
    host.launcherUsed = &launcher;
    jdk.setHomePath(fixture.root + "/nojdk");
    select({ "Uses.java" });
    ASSERT_TRUE(pane->OnCmdMsg(ProjectUiIds::ID_PM_COMPILE));
    EXPECT_TRUE(launcher.commands.isEmpty());
    EXPECT_TRUE(launcher.output.contains("0:Error: No compiler is found in the specific location\r\n")) << launcher.output.join('|').toStdString();
}

} // namespace

#include "projectui/DlgProjectList.h"
#include "projectui/ProjectUiCommands.h"

#include <QListWidget>

namespace {

TEST_F(CompileSelectionTest, theProjectListOffersEachProjectOnceNewestOnTopAndCompilesThroughTheChosenNode)
{
    // Gives null for a missing text as well as for an item that is no file, so the one assertion
    // below covers both.
    auto node = [this](const QString& text) {
        ProjectTreeItem* item = findItem(pane->tree(), text);
        return item ? dynamic_cast<AdmFile*>(item->object()) : nullptr;
    };
    const std::vector<AdmFile*> nodes{ node("Main.java"), node("TestMain.java"), node("Applet.java") };
    ASSERT_TRUE(nodes[0] && nodes[1] && nodes[2]);
    AdmFile* chosen = nullptr;
    DlgProjectList dialog(nodes, [&](AdmFile* n) {
        chosen = n;
        ProjectFileCompiler::compile(*n->getProject(), { n->getPath() }, launcher);
    });
    // Main.java and TestMain.java both belong to App and share a row; Applet.java adds Apt, the
    // later project, which goes on top.
    ASSERT_EQ(dialog.list()->count(), 2);
    EXPECT_EQ(dialog.list()->item(0)->text(), "Apt");
    EXPECT_EQ(dialog.list()->item(1)->text(), "App");
    EXPECT_EQ(dialog.list()->currentRow(), 0);
    dialog.list()->setCurrentRow(1);
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Row 1 is App, which had two nodes in the input; the first of them, Main.java, is the one
    // handed to the callback.
    EXPECT_EQ(chosen, nodes[0]);
    ASSERT_EQ(launcher.commands.size(), 1);
    EXPECT_TRUE(launcher.commands.front().contains("/App/src/com/acme/Main.java\" -d ")) << launcher.commands.front().toStdString();
    EXPECT_EQ(launcher.exitCode, 0) << launcher.errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(app->getClassesDir() + "/com/acme/Main.class"));

    // A file of one project needs no choice.
    EXPECT_FALSE(projectui::RunProjectListCompile(nullptr, { nodes[0], nodes[1] }, &launcher));
    EXPECT_TRUE(prompts.texts.isEmpty());
}

} // namespace
