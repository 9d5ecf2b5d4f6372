/*
 * Drives the project tree and the properties pane inside the real main window, with a small
 * workspace written to a temporary folder. The tests open that workspace through the frame, pick a
 * node of the tree and act on it by command number, click or direct call; the outcome is read from
 * the tree, the grid, the output panes, the clipboard or the open documents. Dialogs are answered
 * by the hook in prompts, which has to be set before the command. Effects that arrive later are
 * waited for with a time limit while the event loop keeps running.
 */
#include "OffscreenApp.h"
#include "analysis/JdkProjectFixture.h"
#include "ShellTestSupport.h"

#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/FrameNavigation.h"
#include "shell/kit/ShellDocument.h"

#include "foundation/FolderCopy.h"
#include "platform/MessageLayer.h"
#include "project/AdmCompiler.h"
#include "project/AdmProject.h"
#include "project/CGlobalSetting.h"
#include "projectui/DlgEditProject.h"
#include "projectui/DlgProjectCompiler.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "project/AdmWorkspace.h"
#include "projectui/PanProjectManager.h"
#include "projectui/PanProperties.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeDump.h"
#include "projectui/ProjectTreeItem.h"
#include "shell/kit/PropertyGrid.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanOutputAnt.h"
#include "rundebug/ui/PanOutputs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include <Qsci/qsciscintillabase.h>

namespace {

// Starts the program anew for a test and ends it afterwards. A test writes its extra files and
// profiles first and opens the workspace after that, so that they are there when it is loaded.
class ProjectPanesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = startOffscreen(app, programDir.path());
        // A fatal failure here keeps GoogleTest from running the test body, so the tests use frame
        // without checking it.
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        endOffscreen(app);
    }

    // One application project "Demo" with "src/demo/A.java".
    QString makeWorkspace()
    {
        const QString root = work.path();
        writeFile(root + "/Demo/src/demo/A.java", "package demo;\npublic class A {}\n");
        writeFile(root + "/Demo/src/notes.txt", "notes\n");
        const QString wsPath = writeOneProjectWorkspace(root, QStringLiteral("Demo"));
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_FALSE(wsPath.isEmpty());
        return wsPath;
    }

    // Members are built in this order and destroyed in reverse: the scratch home and the scripted
    // prompts are there before the application object and outlive it.
    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    QTemporaryDir work;
    CTarnGuiApp app;
    CMainFrame* frame = nullptr;
};

TEST_F(ProjectPanesTest, PanesLiveInTheirDocksAndFollowTheWorkspace)
{
    PanProjectManager* pane = frame->projectManager();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(frame->pane(16856)->widget(), pane);
    EXPECT_EQ(frame->pane(136)->widget(), frame->propertiesPane());
    EXPECT_EQ(DumpProjectTree(*pane->tree()), "0 No Workspace\n");

    ASSERT_TRUE(frame->openWorkspaceOrProject(makeWorkspace()));
    EXPECT_EQ(DumpProjectTree(*pane->tree()).replace(work.path(), "ROOT"),
              "0 Workspace ws\n  *1 Project Demo\n    12 Source ./src\n    13 Output \n");

    // The model's renames reach the tree through the frame's tree role.
    ExpandWholeProjectTree(*pane->tree());
    // The tree was expanded first, for the check that the file has a node: a handle of 0 means
    // none.
    AdmFile* file = frame->activeProject()->findSourceFile(work.path() + "/Demo/src/demo/A.java");
    ASSERT_NE(file, nullptr);
    ASSERT_NE(file->getTreeItem(), 0u);

    // A click shows the node's properties.
    const QList<QTreeWidgetItem*> hits = pane->tree()->findItems("A.java", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(hits.size(), 1);
    pane->tree()->selectOnly(hits.first());
    pane->ShowItemProperties(ProjectManagerTreeCtrl::asItem(hits.first()));
    EXPECT_EQ(frame->propertiesPane()->grid()->value("File Name"), "A.java");
    EXPECT_EQ(frame->propertiesPane()->grid()->value("Active"), "Yes");

    // Double click opens the file through the application's thread message.
    pane->OnDoubleClick();
    // The request is posted, so the document is there only after the event loop has run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->FindOpenDocument(file->getPath()) != nullptr; }, 10000));

    // Error states posted by the model switch the icon (a text file: the background parse
    // of the Java files posts their own states meanwhile).
    AdmFile* notes = frame->activeProject()->findSourceFile(work.path() + "/Demo/src/notes.txt");
    ASSERT_NE(notes, nullptr);
    ASSERT_NE(notes->getTreeItem(), 0u);
    notes->roles().tree->postFileErrorState(notes->getTreeItem(), true);
    // The node is looked up by its handle on each try, as the posted state is applied later from
    // the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane->tree()->itemFromHandle(notes->getTreeItem())->image() == 11; }, 5000));

    ASSERT_TRUE(frame->CloseWorkspace());
    EXPECT_EQ(DumpProjectTree(*pane->tree()), "0 No Workspace\n");
    EXPECT_TRUE(frame->propertiesPane()->placeholderShown());
}

TEST_F(ProjectPanesTest, EditCopyOfTheFrameCopiesTheTreesFilesWhileTheTreeHasTheFocus)
{
    ASSERT_TRUE(frame->openWorkspaceOrProject(makeWorkspace()));
    PanProjectManager* pane = frame->projectManager();
    ExpandWholeProjectTree(*pane->tree());
    // A widget gets the keyboard focus only in a shown, active window, and the frame's Copy goes
    // to the tree because of that focus.
    frame->show();
    frame->activateWindow();
    const QList<QTreeWidgetItem*> hits = pane->tree()->findItems("A.java", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(hits.size(), 1);
    pane->tree()->selectOnly(hits.first());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == pane->tree(); }, 5000));
    EXPECT_TRUE(frame->queryCommand(16103).enabled);
    ASSERT_TRUE(frame->routeCommand(16103)); // Edit > Copy
    EXPECT_EQ(ProjectManagerTreeCtrl::clipboardFiles(), QStringList{ work.path() + "/Demo/src/demo/A.java" });
}

// The project wizards' commands of the main menu and of the project tree's menu open their dialogs.
TEST_F(ProjectPanesTest, ProjectWizardCommandsOpenTheirDialogs)
{
    ASSERT_TRUE(frame->openWorkspaceOrProject(makeWorkspace()));
    QStringList opened;
    // Notes which dialog came up and refuses it, so nothing is created and the next command meets
    // the same workspace. className() gives the class's own name only where the class has the
    // Q_OBJECT macro; otherwise it is that of the nearest base with one.
    prompts.onDialog = [&](QDialog* dialog) {
        opened << QString::fromLatin1(dialog->metaObject()->className());
        return int(QDialog::Rejected);
    };
    const QList<std::pair<int, QString>> frameCommands = {
        { 16061, "DlgNewProject" }, { 16223, "DlgNewFile" }, { 16099, "DlgNewClass" }, { 16100, "DlgNewClass" },
        { 16205, "DlgNewPackage" }, { 16880, "DlgProjectDependency" }, { 16864, "DlgExport" },
    };
    for (const auto& [id, dialog] : frameCommands) {
        opened.clear();
        EXPECT_TRUE(frame->queryCommand(id).enabled) << id;
        EXPECT_TRUE(frame->routeCommand(id)) << id;
        // Comparing with a list of one entry also fails when a command opens no dialog or a second
        // one.
        EXPECT_EQ(opened, QStringList{ dialog }) << id;
    }
    PanProjectManager* pane = frame->projectManager();
    const QList<QTreeWidgetItem*> hits = pane->tree()->findItems("Project Demo", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(hits.size(), 1);
    pane->tree()->selectOnly(hits.first());
    // These go to the pane itself with the project node selected; numbers found in both tables,
    // such as 16099, must open the same dialog by both ways.
    const QList<std::pair<int, QString>> treeCommands = {
        { 16047, "DlgNewProject" }, { 16011, "DlgEditProject" }, { 16674, "DlgProjectDependency" },
        { 16099, "DlgNewClass" }, { 16100, "DlgNewClass" }, { 16205, "DlgNewPackage" },
    };
    for (const auto& [id, dialog] : treeCommands) {
        opened.clear();
        EXPECT_TRUE(pane->OnCmdMsg(id)) << id;
        EXPECT_EQ(opened, QStringList{ dialog }) << id;
    }
}

TEST_F(ProjectPanesTest, RunDefaultTargetRunsAntOnTheChosenBuildFile)
{
    // Written before the workspace is opened, so the tree has a node for it. The echo text shows
    // that the default target ran, as the test names no target.
    writeFile(work.path() + "/Demo/src/build.xml",
              "<project name=\"Demo\" default=\"hello\" basedir=\".\">\n"
              "  <target name=\"hello\"><echo>default target of the tree</echo></target>\n"
              "</project>\n");
    ASSERT_TRUE(frame->openWorkspaceOrProject(makeWorkspace()));
    PanProjectManager* pane = frame->projectManager();
    ExpandWholeProjectTree(*pane->tree());
    const QList<QTreeWidgetItem*> hits = pane->tree()->findItems("build.xml", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(hits.size(), 1);
    pane->tree()->selectOnly(hits.first());
    ASSERT_TRUE(pane->OnCmdMsg(16744));
    PanOutputAnt* ant = frame->outputsPane()->antPane();
    // The script finishes after the command has returned; on a timeout the pane's text tells how
    // far it came.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ant->edit()->toPlainText().contains("Execute ant script Completed"); }, 60000))
        << ant->edit()->toPlainText().toStdString();
    const QString text = ant->edit()->toPlainText();
    EXPECT_TRUE(text.contains(">Start executing ant script [build] ...")) << text.toStdString();
    EXPECT_TRUE(text.contains("default target of the tree")) << text.toStdString();
}

TEST_F(ProjectPanesTest, ClassFilesOpenTheirSourceOrAReadOnlyPrototype)
{
    QTemporaryDir compiled;
    QString messages;
    // Compiled outside the project, and just the class files are copied in. So demo/A.class has
    // its source in src/demo/A.java, while p/Lone.class has none in the project, which gives the
    // two cases.
    ASSERT_TRUE(fixtures::compileSources(compiled.path(),
                                         { { "demo/A.java", "package demo;\npublic class A {}\n" },
                                           { "p/Lone.java", "package p;\npublic class Lone { public int size() { return 0; } }\n" } },
                                         &messages))
        << messages.toStdString();
    for (const QString& name : { QStringLiteral("demo/A.class"), QStringLiteral("p/Lone.class") }) {
        // QFile::copy does not create missing folders, so demo and p are made first.
        QDir().mkpath(QFileInfo(work.path() + "/Demo/output/" + name).absolutePath());
        ASSERT_TRUE(QFile::copy(compiled.path() + "/classes/" + name, work.path() + "/Demo/output/" + name));
    }
    // A prototype needs the JDK the class path comes from.
    addDefaultJdkProfile(jdkproject::jdkHome());
    ASSERT_TRUE(frame->openWorkspaceOrProject(makeWorkspace()));
    PanProjectManager* pane = frame->projectManager();
    ExpandWholeProjectTree(*pane->tree());
    // An ASSERT inside the lambda leaves the lambda, not the test; the wait after the call then
    // runs into its time limit.
    auto open = [&](const QString& text) {
        const QList<QTreeWidgetItem*> hits = pane->tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(hits.size(), 1) << text.toStdString();
        pane->tree()->selectOnly(hits.first());
        pane->OnDoubleClick();
    };

    // A class whose source a project holds opens that source.
    open("A.class");
    const QString source = work.path() + "/Demo/src/demo/A.java";
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->FindOpenDocument(source) != nullptr; }, 10000));
    EXPECT_EQ(frame->activeDocument(), frame->FindOpenDocument(source));

    // Any other class shows its members as a read-only prototype.
    open("Lone.class");
    // activeDocument() is tested before its path is read, as it can be null while no document is
    // active.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return frame->activeDocument() && frame->activeDocument()->path().endsWith("/p/Lone.java");
    }, 10000));
    QsciScintillaBase* editor = FrameNavigation::editorOf(frame->activeDocument());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->SendScintilla(QsciScintillaBase::SCI_GETREADONLY));
    QByteArray text;
    for (int line = 0; line < int(editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT)); ++line)
        text += FrameNavigation::lineBytes(editor, line) + "\n";
    EXPECT_TRUE(text.contains("Source file not found")) << text.toStdString();
    EXPECT_TRUE(text.contains("size()")) << text.toStdString();
    // The prototype has to be kept outside the project's folder, so it does not mix with the
    // user's sources.
    EXPECT_FALSE(QFileInfo(frame->activeDocument()->path()).absolutePath().startsWith(work.path()));
}

} // namespace

// The pane is filled by a click on the node and then has to follow a change made in a dialog, with
// no second click to fill it anew.
TEST_F(ProjectPanesTest, ThePropertiesPaneShowsTheProfileTheProjectDialogChose)
{
    AdmCompilerList& profiles = CGlobalSetting::getInstance()->jdkProfiles();
    AdmCompiler* first = nullptr;
    for (const char* name : { "First", "Second" }) {
        auto jdk = std::make_unique<AdmCompiler>();
        jdk->setName(QString::fromLatin1(name));
        jdk->setHomePath(QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64"));
        AdmCompiler* added = profiles.append(std::move(jdk));
        if (!first)
            first = added;
    }
    ASSERT_TRUE(frame->openWorkspaceOrProject(makeWorkspace()));
    frame->activeProject()->setCompiler(first);
    PanProjectManager* pane = frame->projectManager();
    const QList<QTreeWidgetItem*> hits = pane->tree()->findItems("Project Demo", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(hits.size(), 1);
    // The user clicks the project's node: the pane shows it.
    pane->tree()->scrollToItem(hits.first());
    // Scrolled into view beforehand, so the centre of the node lies within the viewport and the
    // click meets it.
    QTest::mouseClick(pane->tree()->viewport(), Qt::LeftButton, {}, pane->tree()->visualItemRect(hits.first()).center());
    ASSERT_EQ(frame->propertiesPane()->grid()->value("JDK Profile"), "First");

    // Project properties: the other JDK profile, OK.
    prompts.onDialog = [](QDialog* dialog) {
        // Rejecting an unexpected dialog leaves "First" in place, so the checks below fail instead
        // of the test waiting for input.
        auto* edit = qobject_cast<DlgEditProject*>(dialog);
        if (!edit)
            return int(QDialog::Rejected);
        auto* list = edit->compilerPage()->findChild<QComboBox*>(QString::number(ControlIds::ProjectJdkList));
        if (!list)
            return int(QDialog::Rejected);
        list->setCurrentIndex(list->findText(QStringLiteral("Second")));
        QTest::mouseClick(edit->button(PromptService::IDOK), Qt::LeftButton);
        return edit->result();
    };
    ASSERT_TRUE(pane->OnCmdMsg(16011));
    EXPECT_EQ(frame->activeProject()->getCompiler()->getName(), "Second");
    EXPECT_EQ(frame->propertiesPane()->grid()->value("JDK Profile"), "Second");
}
