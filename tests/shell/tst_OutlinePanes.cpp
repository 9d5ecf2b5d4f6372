#include "OffscreenProgramTest.h"
#include "analysis/JdkProjectFixture.h"
#include "ShellTestSupport.h"

#include "shell/CMainFrame.h"
#include "shell/FrameNavigation.h"
#include "shell/NavigationHistory.h"

#include <Qsci/qsciscintillabase.h>
#include "shell/CTarnGuiApp.h"
#include "shell/FrameOutlines.h"
#include "editors/CGenericEditorView.h"
#include "support/ScopedTestClock.h"

#include "assist/ui/OutlineTreeText.h"
#include "assist/ui/SearchSybUtil.h"
#include "rundebug/ui/PanOutputSearch.h"
#include "assist/ui/PanAntView.h"
#include "assist/ui/PanClassView.h"
#include "assist/ui/PanOutlines.h"
#include "assist/ui/PanPackageView.h"
#include "foundation/FolderCopy.h"
#include "foundation/RestartableWorker.h"
#include "platform/MessageLayer.h"
#include "project/AdmCompiler.h"
#include "project/AdmFile.h"
#include "project/AdmFolder.h"
#include "project/AdmOutput.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanOutputAnt.h"
#include "rundebug/ui/PanOutputs.h"
#include "shell/kit/PackageManagerTreeCtrl.h"
#include "projectui/PanProjectManager.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeItem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDockWidget>
#include <QTreeWidgetItemIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <QTextEdit>

namespace {

const QString kJdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

// Makes the file newer than any parse so far.
void touchLater(const QString& path, int seconds)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
}

bool waitUntil(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 60000);
}

QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& text)
{
    for (QTreeWidgetItem* item = tree->topLevelItemCount() ? tree->topLevelItem(0) : nullptr; item;
         item = PackageManagerTreeCtrl::nextInDisplayOrder(item))
        if (item->text(0) == text)
            return item;
    return nullptr;
}

// Sources checked with javac: Main (with a second class Extra) and Other in package demo.
const char kMain[] = "package demo;\n"
                     "\n"
                     "public class Main {\n"
                     "    private int count;\n"
                     "\n"
                     "    public int total() {\n"
                     "        return count;\n"
                     "    }\n"
                     "}\n"
                     "\n"
                     "class Extra {\n"
                     "    void help() {\n"
                     "    }\n"
                     "}\n";
const char kOther[] = "package demo;\n\npublic class Other {\n    void run() {\n    }\n}\n";

class OutlinePanesTest : public OffscreenProgramTest
{
protected:
    void SetUp() override
    {
        OffscreenProgramTest::SetUp();
        addDefaultJdkProfile(kJdkHome);
        root = work.path() + QStringLiteral("/P");
        writeFile(root + QStringLiteral("/src/demo/Main.java"), kMain);
        writeFile(root + QStringLiteral("/src/demo/Other.java"), kOther);
        {
            auto project = createProjectOfType(0);
            project->setName(QStringLiteral("P"));
            project->setPath(root + QStringLiteral("/P.cpj"));
            ASSERT_TRUE(project->createFile(root + QStringLiteral("/P.cpj")));
            project->addSourceFolder(root + QStringLiteral("/src"));
            project->setOutputRoot(root + QStringLiteral("/output"));
            project->setCompiler(CGlobalSetting::getInstance()->jdkProfiles().defaultProfile());
            ASSERT_TRUE(project->saveProjectFile(false));
        }
        ASSERT_TRUE(frame->openWorkspaceOrProject(root + QStringLiteral("/P.cpj")));
        project = frame->activeProject();
        ASSERT_NE(project, nullptr);
        // Under load the wait shows its progress dialog, which the scripted prompts cancel;
        // the parse itself goes on to its end.
        project->waitForBackgroundParsing();
        ASSERT_TRUE(waitUntil([&] { return project->parseDoneEvent().isSet(); }));
        outlines = frame->outlinePane();
        ASSERT_NE(outlines, nullptr);
        view = outlines->classView();
        main = project->findSourceFile(root + QStringLiteral("/src/demo/Main.java"));
        other = project->findSourceFile(root + QStringLiteral("/src/demo/Other.java"));
        ASSERT_TRUE(main && other);
    }
    QString treeText() const { return OutlineTreeText::dump(view->tree()); }

    AdmProject* project = nullptr;
    PanOutlines* outlines = nullptr;
    PanClassView* view = nullptr;
    AdmFile* main = nullptr;
    AdmFile* other = nullptr;
    QString root;
};

TEST_F(OutlinePanesTest, PanesLiveInTheirDocksAndThePackageViewShowsTheActiveProject)
{
    EXPECT_EQ(frame->pane(ShellIds::PaneOutline)->widget(), outlines);
    EXPECT_EQ(frame->pane(ShellIds::PanePackageView)->widget(), frame->packageView());
    EXPECT_EQ(frame->packageView()->project(), project);
    EXPECT_EQ(outlines->mode(), PanOutlines::ModeNone);
    EXPECT_FALSE(outlines->label()->isHidden());
}

// An outdated file waits for the outline worker's notice; then the model's changes reach
// the tree on the timer, node by node.
TEST_F(OutlinePanesTest, OutdatedFileLoadsThroughTheWorkerThenFollowsTheModel)
{
    touchLater(main->getPath(), 5);
    ASSERT_TRUE(main->isParseOutdated());
    outlines->ShowOutline(PanOutlines::ModeClassView, main);
    EXPECT_EQ(outlines->caption(), QStringLiteral("Outline - Main.java"));
    EXPECT_EQ(frame->pane(ShellIds::PaneOutline)->windowTitle(), QStringLiteral("Outline - Main.java"));
    EXPECT_TRUE(view->isLoading());
    EXPECT_EQ(view->loadingLabel()->text(), QStringLiteral("(Loading...)"));
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));
    ASSERT_NE(findItem(view->tree(), QStringLiteral("total()")), nullptr) << treeText().toStdString();
    QTreeWidgetItem* countNode = findItem(view->tree(), QStringLiteral("count"));
    ASSERT_NE(countNode, nullptr);
    frame->ProcessCodeModelDeltas(); // whatever the load queued

    // A method added and re-parsed appears on the next timer tick.
    QByteArray changed(kMain);
    changed.replace("    public int total() {", "    public void reset() {\n    }\n\n    public int total() {");
    changed.truncate(changed.indexOf("class Extra"));
    writeFile(main->getPath(), changed);
    touchLater(main->getPath(), 10);
    ASSERT_TRUE(main->parse(true, true, true));
    EXPECT_EQ(findItem(view->tree(), QStringLiteral("reset()")), nullptr) << "not before the timer";
    frame->OnTimer();
    EXPECT_NE(findItem(view->tree(), QStringLiteral("reset()")), nullptr) << treeText().toStdString();
    EXPECT_EQ(findItem(view->tree(), QStringLiteral("Extra")), nullptr) << "a removed class disappears";
    EXPECT_EQ(findItem(view->tree(), QStringLiteral("count")), countNode) << "untouched nodes keep their identity";

    // Another file's symbols change nothing.
    const QString before = treeText();
    writeFile(other->getPath(), "package demo;\n\npublic class Other {\n    void run() {\n    }\n\n    void more() {\n    }\n}\n");
    touchLater(other->getPath(), 10);
    ASSERT_TRUE(other->parse(true, true, true));
    frame->OnTimer();
    frame->OnTimer();
    EXPECT_EQ(treeText(), before);
}

// The worker's notice that comes while the frame holds filling back (documents closing) is
// kept: the view fills when filling resumes, instead of showing "(Loading...)" for good.
TEST_F(OutlinePanesTest, ANoticeThatCameWhileFillingWasHeldBackFillsTheViewAfterwards)
{
    touchLater(main->getPath(), 5);
    ASSERT_TRUE(main->isParseOutdated());
    FrameOutlines* role = frame->outlineRole();
    role->suspendClassViewFill();
    outlines->ShowOutline(PanOutlines::ModeClassView, main);
    ASSERT_TRUE(view->isLoading());
    // The worker posts its notice before it goes idle: what it posted is delivered here.
    ASSERT_TRUE(waitUntil([&] { return project->outlineWorker()->state() == RestartableWorker::Idle; }));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->isLoading()) << "nothing is filled while filling is held back";
    role->resumeClassViewFill();
    EXPECT_FALSE(view->isLoading());
    EXPECT_NE(findItem(view->tree(), QStringLiteral("total()")), nullptr) << treeText().toStdString();
}

// While the project's parse threads are paused (a refactoring rewrites files meanwhile), an
// outdated file is parsed at once instead of waiting for a worker that takes no runs.
TEST_F(OutlinePanesTest, AnOutdatedFileShowsWhileTheParseThreadsArePaused)
{
    project->pauseParserThreads(nullptr);
    touchLater(main->getPath(), 5);
    ASSERT_TRUE(main->isParseOutdated());
    outlines->ShowOutline(PanOutlines::ModeClassView, main);
    EXPECT_FALSE(view->isLoading());
    EXPECT_NE(findItem(view->tree(), QStringLiteral("total()")), nullptr) << treeText().toStdString();
    project->resumeParserThreads(false);
}

// A double click on a method opens its file with the caret on the declaration and records
// where the editor was.
TEST_F(OutlinePanesTest, DoubleClickOpensTheDeclarationAndRecordsANavigationPoint)
{
    ShellDocument* otherDocument = app.OpenDocumentFile(other->getPath());
    ASSERT_NE(otherDocument, nullptr);
    frame->activateDocument(otherDocument);
    const int points = frame->navigationHistory().size();
    outlines->ShowOutline(PanOutlines::ModeClassView, main);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));
    QTreeWidgetItem* total = findItem(view->tree(), QStringLiteral("total()"));
    ASSERT_NE(total, nullptr) << treeText().toStdString();
    emit view->tree()->itemDoubleClicked(total, 0);
    ShellDocument* document = frame->activeDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(QFileInfo(document->path()).fileName(), QStringLiteral("Main.java"));
    QsciScintillaBase* editor = FrameNavigation::editorOf(document);
    ASSERT_NE(editor, nullptr);
    const long caret = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret), 5) << "line 6 of the file, 0-based";
    // Back leads to where the editor was: the other file.
    ASSERT_GT(frame->navigationHistory().size(), points);
    ASSERT_TRUE(frame->NavigateBack(1, false));
    EXPECT_EQ(QFileInfo(frame->activeDocument()->path()).fileName(), QStringLiteral("Other.java"));
}

// Run Target runs the real Ant with that target in the Ant output pane; it is disabled while
// Ant runs and for a build file outside the active project.
TEST_F(OutlinePanesTest, RunTargetRunsAntInTheAntOutputPane)
{
    project->generateBuildXml();
    const QString buildXml = project->getBuildXmlPath();
    ASSERT_TRUE(QFileInfo::exists(buildXml));
    ASSERT_NE(project->outputFolder(), nullptr);
    auto* buildFile = dynamic_cast<AdmFile*>(project->outputFolder()->findByPath(buildXml));
    if (!buildFile)
        buildFile = AddProjectNodeForFile(project->outputFolder(), buildXml);
    ASSERT_NE(buildFile, nullptr);
    ASSERT_EQ(buildFile->getProject(), project);
    buildFile->setAntBuildFile(true);
    outlines->ShowOutline(PanOutlines::ModeAntView, buildFile);
    PanAntView* ant = outlines->antView();
    EXPECT_EQ(outlines->mode(), PanOutlines::ModeAntView);
    QTreeWidgetItem* compile = findItem(ant->tree(), QStringLiteral("compile"));
    ASSERT_NE(compile, nullptr) << OutlineTreeText::dump(ant->tree()).toStdString();
    ant->tree()->selectAndFocus(compile);
    ASSERT_TRUE(ant->isCommandEnabled(AntViewIds::CmdRunTarget));
    ASSERT_TRUE(ant->runCommand(AntViewIds::CmdRunTarget));
    PanOutputAnt* pane = frame->outputsPane()->antPane();
    ASSERT_TRUE(pane->isRunning()) << pane->edit()->toPlainText().toStdString();
    EXPECT_FALSE(ant->isCommandEnabled(AntViewIds::CmdRunTarget)) << "not while Ant runs";
    ASSERT_TRUE(waitUntil([&] { return !pane->isRunning(); }));
    const QString text = pane->edit()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("compile:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("BUILD SUCCESSFUL"))) << text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(project->getClassesDir() + QStringLiteral("/demo/Main.class")) ||
                QFileInfo::exists(root + QStringLiteral("/output/classes/demo/Main.class")));

    AdmFile loose(nullptr, AdmFile::Outside);
    loose.setFileName(buildXml);
    ant->setFile(&loose);
    ant->Reload();
    ant->tree()->selectAndFocus(findItem(ant->tree(), QStringLiteral("compile")));
    EXPECT_FALSE(ant->isCommandEnabled(AntViewIds::CmdRunTarget)) << "the build file's project is not the active one";
    outlines->ShowNoOutline();
    EXPECT_EQ(outlines->caption(), QStringLiteral("Outline"));
    EXPECT_EQ(outlines->mode(), PanOutlines::ModeNone);
}

// The class view follows the editor's caret at the idle step: a statement selects its
// method, a method itself, a field's line its class; after a rebuild of the nodes the
// new node is reached.
TEST_F(OutlinePanesTest, TheClassViewFollowsTheEditorCaret)
{
    ShellDocument* document = app.OpenDocumentFile(main->getPath());
    ASSERT_NE(document, nullptr);
    frame->activateDocument(document);
    outlines->ShowOutline(PanOutlines::ModeClassView, main);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && findItem(view->tree(), QStringLiteral("total()")); }))
        << treeText().toStdString() << " mode " << outlines->mode();
    ScopedTestClock clock(5000000);
    auto* editor = dynamic_cast<CGenericEditorView*>(FrameNavigation::editorOf(document));
    ASSERT_NE(editor, nullptr);
    auto selected = [&]() -> QString {
        QTreeWidgetItem* item = view->tree()->currentItem();
        return item && item->isSelected() ? item->text(0) : QString();
    };
    auto moveCaret = [&](int line, int column) {
        FrameNavigation::placeCaret(editor, line, column);
        emit editor->SCN_UPDATEUI(1);
    };

    struct Case { int line; int column; const char* expected; };
    const Case cases[] = {
        { 6, 16, "total()" }, // "return count;" in total
        { 3, 18, "Main" },    // a field's declaration is no code unit: its class
        { 11, 10, "help()" }, // Extra's method
        { 12, 4, "help()" },  // its closing brace
    };
    for (const Case& c : cases) {
        moveCaret(c.line, c.column);
        clock.advance(1000);
        editor->OnIdle();
        EXPECT_EQ(selected(), QString::fromLatin1(c.expected)) << "line " << c.line;
        EXPECT_EQ(editor->outlineSyncTick(), 0u);
    }

    // The quick attempt comes 200 ms after the caret moved, not before.
    moveCaret(6, 16);
    clock.advance(100);
    editor->OnIdle();
    EXPECT_EQ(selected(), QStringLiteral("help()"));
    clock.advance(100);
    editor->OnIdle();
    if (editor->outlineSyncTick() != 0) {
        // A worker held the model just then: the quick attempt gave way, and the sync comes
        // when the second is up, waiting for the model.
        EXPECT_EQ(selected(), QStringLiteral("help()"));
        clock.advance(800);
        editor->OnIdle();
    }
    EXPECT_EQ(editor->outlineSyncTick(), 0u);
    EXPECT_EQ(selected(), QStringLiteral("total()"));

    // The classified view rebuilds every node: the caret reaches the new node of help(),
    // never the deleted one.
    ASSERT_TRUE(view->runCommand(ClassViewIds::CmdClassifiedView));
    moveCaret(11, 10);
    clock.advance(1000);
    editor->OnIdle();
    EXPECT_EQ(selected(), QStringLiteral("help()"));
    EXPECT_EQ(view->tree()->currentItem(), findItem(view->tree(), QStringLiteral("help()")));

    // Without the class view nothing is selected and the request is spent.
    outlines->ShowNoOutline();
    moveCaret(6, 16);
    clock.advance(1000);
    editor->OnIdle();
    EXPECT_EQ(editor->outlineSyncTick(), 0u);
}

// Go to definition, run as a command of the main frame, reaches the active Java view and
// jumps through the frame: the caret lands on the declaration and Back returns.
TEST_F(OutlinePanesTest, GoToDefinitionReachesTheJavaViewThroughTheFrame)
{
    ShellDocument* document = app.OpenDocumentFile(main->getPath());
    ASSERT_NE(document, nullptr);
    frame->activateDocument(document);
    QsciScintillaBase* editor = FrameNavigation::editorOf(document);
    ASSERT_NE(editor, nullptr);
    editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1); // the command asks for an identifier's style
    FrameNavigation::placeCaret(editor, 6, 16); // on "count" of "return count;"
    const int points = frame->navigationHistory().size();
    ASSERT_TRUE(frame->routeCommand(JavaEditorIds::ID_GOTO_DEFINITION));
    const long caret = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret), 3) << "the field's line";
    EXPECT_GT(frame->navigationHistory().size(), points);
    ASSERT_TRUE(frame->NavigateBack(1, false));
    const long back = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, back), 6);
}

// Close Others makes no class-view nodes while the other documents close; the class view
// then shows its subject whole.
TEST_F(OutlinePanesTest, CloseOthersKeepsTheClassViewWhole)
{
    ShellDocument* otherDocument = app.OpenDocumentFile(other->getPath());
    ShellDocument* mainDocument = app.OpenDocumentFile(main->getPath());
    ASSERT_TRUE(otherDocument && mainDocument);
    frame->activateDocument(mainDocument);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && findItem(view->tree(), QStringLiteral("total()")); }))
        << treeText().toStdString();
    QTreeWidgetItem* total = findItem(view->tree(), QStringLiteral("total()"));
    ASSERT_TRUE(frame->routeCommand(ShellIds::ID_CLOSE_OTHER_DOCUMENTS));
    EXPECT_EQ(frame->FindOpenDocument(other->getPath()), nullptr);
    EXPECT_TRUE(view->fillEnabled());
    EXPECT_EQ(findItem(view->tree(), QStringLiteral("total()")), total) << "the shown file's nodes stay";

    // Close All: the view fills again afterwards.
    ASSERT_TRUE(frame->routeCommand(ShellIds::ID_CLOSE_ALL_DOCUMENTS));
    EXPECT_EQ(frame->FindOpenDocument(main->getPath()), nullptr);
    EXPECT_TRUE(view->fillEnabled());
    outlines->ShowOutline(PanOutlines::ModeClassView, other);
    EXPECT_NE(findItem(view->tree(), QStringLiteral("run()")), nullptr) << treeText().toStdString();
}

// A class file chosen in the tree shows the outline of its source when the workspace has
// it, else the class read from the file.
TEST_F(OutlinePanesTest, AClassFileShowsItsSourceOrItsClassOutline)
{
    QTemporaryDir classes;
    QString messages;
    ASSERT_TRUE(fixtures::compileSources(classes.path(),
                                         {{QStringLiteral("demo/Main.java"), kMain},
                                          {QStringLiteral("lib/Lib.java"), "package lib; public class Lib { public static int twice(int v) { return 2 * v; } }"}},
                                         &messages))
        << messages.toStdString();
    AdmFile mainClass(nullptr, AdmFile::Outside);
    mainClass.setFileName(classes.path() + QStringLiteral("/classes/demo/Main.class"));
    frame->outlineRole()->showOutlineForFile(mainClass);
    EXPECT_EQ(outlines->mode(), PanOutlines::ModeClassView);
    EXPECT_EQ(outlines->GetOutlinedFile(), main) << "the project's source";

    AdmFile libClass(nullptr, AdmFile::Outside);
    libClass.setFileName(classes.path() + QStringLiteral("/classes/lib/Lib.class"));
    frame->outlineRole()->showOutlineForFile(libClass);
    EXPECT_EQ(outlines->mode(), PanOutlines::ModeClassView);
    EXPECT_EQ(outlines->GetOutlinedFile(), nullptr);
    EXPECT_NE(findItem(view->tree(), QStringLiteral("Lib")), nullptr) << treeText().toStdString();
    EXPECT_NE(findItem(view->tree(), QStringLiteral("twice(int)")), nullptr) << treeText().toStdString();

    AdmFile broken(nullptr, AdmFile::Outside);
    writeFile(work.path() + QStringLiteral("/Broken.class"), "not a class");
    broken.setFileName(work.path() + QStringLiteral("/Broken.class"));
    frame->outlineRole()->showOutlineForFile(broken);
    EXPECT_EQ(outlines->mode(), PanOutlines::ModeNone);
}

// A symbol found by Find Symbol is reached after lines were typed above it in its open
// document: the record's tick lets the jump follow the edits.
TEST_F(OutlinePanesTest, ASymbolSearchResultFollowsLaterEdits)
{
    ScopedTestClock clock(7000000);
    ShellDocument* document = app.OpenDocumentFile(main->getPath());
    ASSERT_NE(document, nullptr);
    QsciScintillaBase* editor = FrameNavigation::editorOf(document);
    ASSERT_NE(editor, nullptr);
    // The search waits for the parse that opening the file started.
    letParseProgressRun(prompts);
    SymbolQuery query;
    query.text = QStringLiteral("total");
    query.scope = SymbolQuery::CurrentProject;
    frame->searchUtil()->setQuery(query);
    frame->searchUtil()->findSymbol();
    PanOutputSearch* pane = frame->searchPane();
    const QStringList lines = pane->searchEdit()->toPlainText().split(QLatin1Char('\n'));
    int hit = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(QStringLiteral("Main.total()")))
            hit = i;
    ASSERT_GE(hit, 0) << lines.join(QLatin1Char('\n')).toStdString();

    clock.advance(5000);
    editor->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, uintptr_t(0), "// one\n// two\n");
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0);
    ASSERT_TRUE(pane->jumpFromLine(hit));
    const long caret = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const int line = int(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret));
    EXPECT_EQ(line, 7) << "declared on line 6 (0-based 5), two lines typed above";
    const QByteArray text = FrameNavigation::lineBytes(static_cast<QsciScintillaBase*>(editor), line);
    const long column = caret - editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    EXPECT_TRUE(text.mid(int(column)).startsWith("total()")) << text.toStdString();
}

} // namespace

// Choosing a Java file in the project tree shows its classes in the outline.
TEST_F(OutlinePanesTest, AFileChosenInTheProjectTreeShowsItsOutline)
{
    outlines->ShowNoOutline();
    ASSERT_EQ(outlines->mode(), PanOutlines::ModeNone);
    PanProjectManager* tree = frame->projectManager();
    ASSERT_NE(tree, nullptr);
    // Folders fill as they open.
    for (int round = 0; round < 6 && !tree->itemOf(main); ++round)
        for (QTreeWidgetItemIterator it(tree->tree()); *it; ++it)
            (*it)->setExpanded(true);
    ProjectTreeItem* item = tree->itemOf(main);
    ASSERT_NE(item, nullptr);
    tree->ShowItemProperties(item);
    EXPECT_EQ(outlines->mode(), PanOutlines::ModeClassView);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && findItem(view->tree(), QStringLiteral("total()")); }))
        << treeText().toStdString();
}
