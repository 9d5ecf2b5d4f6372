// Rename from the Java editor in the running program: the command's state, the dialog's
// checks, the preview with a change left unchecked, apply to open and closed files (compiled
// and run), undo byte for byte and the menu's texts.

#include "DialogAnswers.h"
#include "JavaProjectInFrame.h"
#include "OffscreenProgramTest.h"

#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/JavaTools.h"
#include "editors/CGenericEditorDoc.h"
#include "foundation/FileUtils.h"
#include "editors/CJavaEditorView.h"
#include "editors/COverviewRuler.h"
#include "platform/MessageLayer.h"
#include "project/AdmCompiler.h"
#include "project/AdmProject.h"
#include "project/CGlobalSetting.h"
#include "refactor/RefactorOperation.h"
#include "refactor/TextChange.h"
#include "refactor/ui/DlgChangeMethodParam.h"
#include "refactor/ui/DlgExtractMethod.h"
#include "refactor/ui/DlgRefactorRename.h"
#include "refactor/ui/PanRefactorChange.h"
#include "refactor/ui/PanRefactorPreview.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/DlgBGParsingProgress.h"
#include "shell/EditorDocumentFunctions.h"
#include "shell/ShellIds.h"
#include "shell/StartPage.h"
#include "projectui/PanProjectManager.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeItem.h"
#include "project/AdmSource.h"
#include "foundation/PathUtils.h"
#include "refactor/RefactorCommandIds.h"

#include <QApplication>
#include <QComboBox>
#include <QTreeWidget>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QPushButton>
#include <QSplitter>
#include <QThread>

#include <cerrno>

namespace {

// Main reaches area() only through a Circle, so the program prints 12.0 (3.0 * 2 * 2) and Blank's
// method never runs. Shape.area() is a default method: an implementing class that keeps its old
// method name still compiles after the interface's method is renamed. The tests place the caret by
// line and column in these texts, so shifting a line or an indent here moves their carets too.
const std::map<QString, QByteArray> kSources = {
    {QStringLiteral("app/Shape.java"), "package app;\n\npublic interface Shape {\n    default double area() {\n        return 0;\n    }\n}\n"},
    {QStringLiteral("app/Circle.java"),
     "package app;\n\npublic class Circle implements Shape {\n    public double area() {\n        return 3.0 * 2 * 2;\n    }\n}\n"},
    {QStringLiteral("app/Blank.java"), "package app;\n\nclass Blank implements Shape {\n    public double area() {\n        return -1;\n    }\n}\n"},
    {QStringLiteral("app/Main.java"),
     "package app;\n\npublic class Main {\n    public static void main(String[] args) {\n        Shape s = new Circle();\n"
     "        System.out.println(s.area());\n    }\n}\n"},
};

// Opens the Java project written from sources() in the program's frame before each test. A derived
// fixture swaps the program under test by overriding sources(); opening, compiling and comparing
// all go through it.
class RefactorFrameTest : public OffscreenProgramTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the steps below already use its frame, prompts and
        // work folder. sources() is called here rather than in a constructor, so a derived
        // fixture's override is the one used.
        OffscreenProgramTest::SetUp();
        folder = work.filePath(QStringLiteral("P"));
        ASSERT_TRUE(openJavaProjectInFrame(*frame, prompts, folder, sources()));
    }

    // name is relative to "src" with forward slashes, as the keys of sources() are:
    // "app/Main.java" gives folder + "/src/app/Main.java". A folder such as "app" works as well.
    QString source(const QString& name) const { return folder + QStringLiteral("/src/") + name; }

    CJavaEditorView* openJava(const QString& name)
    {
        // Gives null both when the document cannot be opened and when its view is not a Java
        // editor, so callers assert the result before they send messages to it. A document that is
        // open already is activated, which also makes it the one the routed commands act on.
        ShellDocument* document = ActivateOrOpenDocument(*frame, source(name), false, false);
        return document ? dynamic_cast<CJavaEditorView*>(FindOpenDocumentView(*frame, source(name))) : nullptr;
    }

    // Lets the editors parse until the symbol at the caret resolves.
    static bool waitForSymbol(CJavaEditorView* view) { return waitForSymbolAtCaret(view); }

    // Starts Rename on the symbol at the caret and answers its dialog with newName.
    bool renameTo(const QString& newName)
    {
        // The handler stays in prompts after the command returns, until another one is set. A true
        // result tells that the command was routed; whether a preview came of it is asserted
        // separately through operation().
        prompts.onDialog = renameAnswer(newName);
        return frame->routeCommand(RefactorCommandIds::ID_REFACTOR_RENAME);
    }

    // Compiles the files under the names in sources() and returns what app.Main prints. As those
    // names are fixed, it can be called only while the files on disk carry them: not between the
    // renaming of a class and its undo.
    QByteArray compileAndRun()
    {
        QStringList files;
        for (const auto& [name, text] : sources())
            files << source(name);
        const QString classes = work.filePath(QStringLiteral("classes"));
        // Classes of an earlier compile are removed, otherwise a stale class file could keep the
        // program running although the changed sources no longer provide that class.
        QDir(classes).removeRecursively();
        QString messages;
        EXPECT_TRUE(javatools::compile(files, classes, &messages)) << messages.toStdString();
        QByteArray output;
        javatools::runTool(javatools::jdkTool(QStringLiteral("java")), {QStringLiteral("-cp"), classes, QStringLiteral("app.Main")}, &output);
        return output;
    }

    // The bytes on disk of each file in sources(), keyed by the same names, so two snapshots
    // compare with one equality check. Text held only in an open editor does not show here.
    std::map<QString, QByteArray> files() const
    {
        std::map<QString, QByteArray> all;
        for (const auto& [name, text] : sources())
            all[name] = readFile(source(name));
        return all;
    }

    // The project's sources (below "src").
    virtual const std::map<QString, QByteArray>& sources() const { return kSources; }

    QString folder;
};

} // namespace

TEST_F(RefactorFrameTest, RenameAnInterfaceMethodFromTheEditorApplyAndUndo)
{
    // Taken before any change as the reference for the run after the apply. It must not be empty,
    // as two empty outputs would compare equal and prove nothing.
    const QByteArray before = compileAndRun();
    ASSERT_FALSE(before.isEmpty());
    const auto original = files();

    // Circle stays open (it is written through its editor); Shape is where the caret is.
    CJavaEditorView* circle = openJava(QStringLiteral("app/Circle.java"));
    // Opened last, so Shape is the active editor when Rename is routed, while Circle stays open
    // behind it.
    CJavaEditorView* shape = openJava(QStringLiteral("app/Shape.java"));
    ASSERT_TRUE(circle && shape);
    shape->SendMessage(QsciScintillaBase::SCI_GOTOPOS, shape->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, 3, 20));
    ASSERT_TRUE(waitForSymbol(shape));
    // With the caret on a resolved symbol the starting commands are on. Apply needs a previewed
    // operation and Undo an applied one, so both are still off.
    for (int id : {RefactorCommandIds::ID_REFACTOR_RENAME, RefactorCommandIds::ID_REFACTOR_CHANGE_SIGNATURE, RefactorCommandIds::ID_REFACTOR_EXTRACT_METHOD,
                   RefactorCommandIds::ID_REFACTOR_EXTRACT_INTERFACE, RefactorCommandIds::ID_REFACTOR_EXTRACT_SUPERCLASS})
        EXPECT_TRUE(frame->queryCommand(id).enabled) << id;
    for (int id : {RefactorCommandIds::ID_REFACTOR_APPLY, RefactorCommandIds::ID_REFACTOR_UNDO})
        EXPECT_FALSE(frame->queryCommand(id).enabled) << id;

    // The dialog: OK stays off for the old name and blanks; "class" is refused.
    struct Step
    {
        const char* text;
        bool ok;
    };
    std::vector<std::pair<std::string, bool>> okStates;
    // Filled inside the dialog handler, right after the refused accept, so it holds the messages
    // shown up to that moment.
    QStringList asked;
    prompts.onDialog = [&](QDialog* dialog) {
        // The parsing progress dialog may come up before the rename dialog; it is run for real,
        // while an unexpected dialog of another kind is rejected so that the test cannot hang on
        // it.
        if (qobject_cast<DlgBGParsingProgress*>(dialog))
            return dialog->exec();
        auto* rename = qobject_cast<DlgRefactorRename*>(dialog);
        if (!rename)
            return int(QDialog::Rejected);
        EXPECT_EQ(QStringLiteral("Rename area"), rename->windowTitle());
        EXPECT_FALSE(rename->okButton()->isEnabled());
        // The button compares the trimmed text with the old name: "  area " counts as area and "
        // " as empty, so both leave it off. "are" and "class" differ from the old name and switch
        // it on; that "class" is a Java keyword is found only when the dialog is accepted.
        for (const Step& s : {Step{"  area ", false}, Step{"   ", false}, Step{"are", true}, Step{"area", false}, Step{"class", true}}) {
            rename->nameEdit()->setText(QString::fromLatin1(s.text));
            EXPECT_EQ(s.ok, rename->okButton()->isEnabled()) << s.text;
        }
        // The field still holds "class" from the last step. A refused accept leaves the result at
        // Rejected, so the same dialog can be given a valid name and accepted again.
        rename->accept();
        EXPECT_EQ(QDialog::Rejected, rename->result()); // "Invalid name." keeps it open
        for (const auto& r : prompts.asked)
            asked << r.text;
        rename->nameEdit()->setText(QStringLiteral("size"));
        rename->accept();
        return rename->result();
    };
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_RENAME));
    EXPECT_TRUE(asked.contains(QStringLiteral("Invalid name.")));

    // The routed command ends with a preview: nothing is written to the files until Apply.
    PanRefactorPreview* preview = frame->refactorPreview();
    ASSERT_TRUE(preview && preview->operation());
    EXPECT_FALSE(frame->pane(ShellIds::PaneRefactorPreview)->isHidden());
    PanRefactorChange* tree = preview->changeList();
    QStringList roots;
    // Each top-level item stands for a file, its text ending in the path, and its children are the
    // changes in that file. The names are sorted before comparing, so the tree's own order is not
    // part of the check.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        roots << QFileInfo(tree->topLevelItem(i)->text(0)).fileName();
    roots.sort();
    EXPECT_EQ((QStringList{QStringLiteral("Blank.java"), QStringLiteral("Circle.java"), QStringLiteral("Main.java"), QStringLiteral("Shape.java")}),
              roots);
    // Selecting a change shows its file's preview text; Blank's change is unchecked.
    QTreeWidgetItem* blank = nullptr;
    // The child is taken, not the file's item: the check box cleared below belongs to the single
    // change.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0).endsWith(QLatin1String("Blank.java")))
            blank = tree->topLevelItem(i)->child(0);
    ASSERT_TRUE(blank);
    tree->setCurrentItem(blank);
    EXPECT_FALSE(preview->previewSplitter()->isHidden());
    EXPECT_TRUE(preview->noPreview()->isHidden());
    EXPECT_NE(-1, preview->textView()->SendMessage(QsciScintillaBase::SCI_MARKERNEXT, 0, 1 << 6));
    // The other files' changes stay checked, which is why Apply must still be enabled afterwards.
    blank->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(frame->queryCommand(RefactorCommandIds::ID_REFACTOR_APPLY).enabled);

    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_APPLY));
    // A successful apply consumes the operation, so the pane no longer holds one. Only Blank,
    // whose change was unchecked, must keep its original bytes.
    EXPECT_FALSE(preview->operation());
    EXPECT_EQ(original.at(QStringLiteral("app/Blank.java")), readFile(source(QStringLiteral("app/Blank.java"))));
    EXPECT_TRUE(readFile(source(QStringLiteral("app/Circle.java"))).contains("public double size()"));
    EXPECT_TRUE(readFile(source(QStringLiteral("app/Main.java"))).contains("s.size()"));
    // The open editor shows the change, counts as saved and has nothing to undo.
    EXPECT_FALSE(circle->GetDocument()->isModified());
    // The change reached the editor without leaving an undo step. An undo in the editor alone
    // would otherwise take Circle back to area() while the other files keep size().
    EXPECT_EQ(0, circle->SendMessage(QsciScintillaBase::SCI_CANUNDO));
    EXPECT_EQ(readFile(source(QStringLiteral("app/Circle.java"))), circle->SaveText());
    // Blank still compiles although it kept area(): it inherits the default size() from Shape, and
    // its area() simply overrides nothing now. The output stays 12.0, as only Circle's method is
    // called.
    EXPECT_EQ(before, compileAndRun());

    // The menu text names the refactoring that can be undone; after the undo the command is off
    // and its text falls back to the plain form.
    const CmdUI undo = frame->queryCommand(RefactorCommandIds::ID_REFACTOR_UNDO);
    EXPECT_TRUE(undo.enabled);
    EXPECT_EQ(QStringLiteral("Undo Refactoring - Rename"), undo.text);
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_UNDO));
    EXPECT_EQ(original, files());
    // The view is looked up again instead of using circle, so the check does not depend on the
    // undo keeping the same view object alive.
    CJavaEditorView* reloaded = dynamic_cast<CJavaEditorView*>(FindOpenDocumentView(*frame, source(QStringLiteral("app/Circle.java"))));
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(original.at(QStringLiteral("app/Circle.java")), reloaded->SaveText());
    const CmdUI after = frame->queryCommand(RefactorCommandIds::ID_REFACTOR_UNDO);
    EXPECT_FALSE(after.enabled);
    EXPECT_EQ(QStringLiteral("Undo Refactoring"), after.text);
}

// Goes through four states in order: no editor, a text file, a Java file that is not one of the
// project's sources, and at last a source of the project. Each new editor becomes the active one,
// and only the last state turns the command on.
TEST_F(RefactorFrameTest, TheCommandsAreOffWithoutAJavaEditorOfTheProject)
{
    EXPECT_FALSE(frame->queryCommand(RefactorCommandIds::ID_REFACTOR_RENAME).enabled);
    openEditor(QStringLiteral("notes.txt"), "text\n");
    EXPECT_FALSE(frame->queryCommand(RefactorCommandIds::ID_REFACTOR_RENAME).enabled);
    openEditor(QStringLiteral("Outside.java"), "class Outside {}\n");
    EXPECT_FALSE(frame->queryCommand(RefactorCommandIds::ID_REFACTOR_RENAME).enabled);
    ASSERT_TRUE(openJava(QStringLiteral("app/Main.java")));
    EXPECT_TRUE(frame->queryCommand(RefactorCommandIds::ID_REFACTOR_RENAME).enabled);
}

// The preview is made while Circle is open in an editor and applied after that editor is gone, so
// the apply has to switch from writing through the editor to writing the file itself.
TEST_F(RefactorFrameTest, AnEditorClosedWhileItsFileIsPreviewedLeavesApplyToTheFile)
{
    CJavaEditorView* circle = openJava(QStringLiteral("app/Circle.java"));
    ASSERT_TRUE(circle);
    circle->SendMessage(QsciScintillaBase::SCI_GOTOPOS, circle->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, 3, 20));
    ASSERT_TRUE(waitForSymbol(circle));
    ASSERT_TRUE(renameTo(QStringLiteral("size")));
    PanRefactorPreview* preview = frame->refactorPreview();
    ASSERT_TRUE(preview->operation());
    // Show Circle's preview text, then close its editor while it is shown.
    PanRefactorChange* tree = preview->changeList();
    // Selecting the change makes the pane show Circle's text, so the editor is closed while the
    // preview is on display.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0).endsWith(QLatin1String("Circle.java")))
            tree->setCurrentItem(tree->topLevelItem(i)->child(0));
    ASSERT_TRUE(preview->shownFile());
    // The document's parent is the child frame that holds it; closing that frame takes document
    // and view away together. circle must not be used from here on.
    auto* child = qobject_cast<CChildFrame*>(circle->GetDocument()->parent());
    ASSERT_TRUE(child);
    child->closeWithoutPrompt();
    // Lets the events posted by the close be handled before the open documents are searched.
    QApplication::processEvents();
    EXPECT_EQ(nullptr, FindOpenDocumentView(*frame, source(QStringLiteral("app/Circle.java"))));
    preview->resize(500, 300);
    // repaint() paints at once rather than with a later event, so the ruler is drawn right here,
    // after the resize and with Circle's editor already closed.
    preview->overviewRuler()->repaint();
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_APPLY));
    EXPECT_TRUE(readFile(source(QStringLiteral("app/Circle.java"))).contains("public double size()"));
    // isVisibleTo() asks whether the label would be seen if the pane were, so the check holds even
    // when the pane itself is not on screen.
    EXPECT_TRUE(preview->noPreview()->isVisibleTo(preview));
}

// Renaming a class renames its file: the project's file node follows at once, so the build's
// source list names the new file once and the old one no more; undo brings the old node back.
TEST_F(RefactorFrameTest, RenamingAClassRenamesItsFileNodeForTheBuildAndUndoBringsItBack)
{
    const QByteArray before = compileAndRun();
    CJavaEditorView* circle = openJava(QStringLiteral("app/Circle.java"));
    ASSERT_TRUE(circle);
    circle->SendMessage(QsciScintillaBase::SCI_GOTOPOS, circle->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, 2, 14));
    ASSERT_TRUE(waitForSymbol(circle));
    AdmProject* project = frame->workspace()->projects().front().get();
    // Writes the source list anew on each call and reads it back, so it reflects the project's
    // file nodes at that moment. The first and last character of each line are dropped: a quoted
    // a/Circle.java has 15 characters, and mid(1, 13) leaves the bare path. Sorting makes the
    // comparison independent of the nodes' order.
    const auto listed = [project]() {
        EXPECT_GE(project->writeSourceList(), 0);
        QStringList names;
        for (const QString& line : QString::fromUtf8(readFile(project->getSourceListPath())).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            names << QFileInfo(line.mid(1, line.size() - 2)).fileName();
        names.sort();
        return names;
    };
    const QStringList original = listed();
    ASSERT_TRUE(original.contains(QStringLiteral("Circle.java")));
    QStringList renamed = original;
    // The expected list is the original one with a single name exchanged, sorted again because
    // Round belongs elsewhere than Circle. Comparing whole lists also catches a file listed twice
    // or an old name left behind.
    renamed.replace(renamed.indexOf(QStringLiteral("Circle.java")), QStringLiteral("Round.java"));
    renamed.sort();

    ASSERT_TRUE(renameTo(QStringLiteral("Round")));
    ASSERT_TRUE(frame->refactorPreview()->operation());
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_APPLY));
    ASSERT_TRUE(QFileInfo::exists(source(QStringLiteral("app/Round.java"))));
    EXPECT_EQ(renamed, listed()); // at once, before the disk's events are read
    // Twenty rounds of 20 ms give the file system's change events at least 400 ms to arrive and be
    // handled, so a late event that adds or drops a node would show in the next comparison.
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    EXPECT_EQ(renamed, listed()); // and after them
    EXPECT_TRUE(readFile(source(QStringLiteral("app/Main.java"))).contains("new Round()"));

    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_UNDO));
    EXPECT_FALSE(QFileInfo::exists(source(QStringLiteral("app/Round.java"))));
    // Checked twice as after the apply: directly after the undo, then again once the disk's events
    // have had their time.
    EXPECT_EQ(original, listed());
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    EXPECT_EQ(original, listed());
    // Possible again only now, since compileAndRun() names Circle.java, which the undo has
    // restored.
    EXPECT_EQ(before, compileAndRun());
}

namespace {

// The file names the start page links as recent files, as the page is generated now.
QStringList startPageRecentNames(CTarnGuiApp& app, const QString& folder)
{
    const QString templates = QStringLiteral(QUENDRAIL_SOURCE_DIR "/StartPage/startTemplate.htm");
    const QString own = app.programFolder() + QStringLiteral("/StartPage/startTemplate.htm");
    QDir().mkpath(QFileInfo(own).absolutePath());
    // The page template is put below the program's own folder. QFile::copy does not overwrite, so
    // on later calls it fails and leaves the first copy in place; its result is therefore not
    // looked at.
    QFile::copy(templates, own);
    const QString page = folder + QStringLiteral("/start.htm");
    if (!generateStartPage(app, page))
        return {QStringLiteral("no page")};
    QStringList names;
    // Captures what follows the escaped bar up to the closing quote of the link; only the last
    // part of that path is kept as the name.
    const QRegularExpression link(QStringLiteral("quendrailp://OpenFile\\|([^\"]+)\""));
    for (auto it = link.globalMatch(QString::fromUtf8(readFile(page))); it.hasNext();)
        names << QFileInfo(it.next().captured(1)).fileName();
    names.sort();
    return names;
}

} // namespace

// A class renamed by the refactoring renames its file: the start page lists the file under its
// new name, the project part of its entry kept, and not under a name gone after the undo.
TEST_F(RefactorFrameTest, TheStartPageListsARenamedClassFileUnderItsNewName)
{
    CJavaEditorView* circle = openJava(QStringLiteral("app/Circle.java"));
    ASSERT_TRUE(circle);
    ASSERT_TRUE(openJava(QStringLiteral("app/Shape.java")));
    const QString pages = work.filePath(QStringLiteral("pages"));
    ASSERT_EQ((QStringList{QStringLiteral("Circle.java"), QStringLiteral("Shape.java")}), startPageRecentNames(app, pages))
        << app.recentFiles().join(QLatin1Char('|')).toStdString();
    // An entry is the file's path, a semicolon and the project part. value(0) gives an empty
    // string when no entry matches, and the next assertion then fails.
    const QString circleEntry = app.recentFiles().filter(QStringLiteral("Circle.java")).value(0);
    ASSERT_TRUE(circleEntry.contains(QLatin1Char(';')));

    // Shape was opened last and is the active editor; Rename acts on the active one, so Circle has
    // to be brought back to the front first.
    frame->activateDocument(frame->FindOpenDocument(source(QStringLiteral("app/Circle.java"))));
    circle->SendMessage(QsciScintillaBase::SCI_GOTOPOS, circle->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, 2, 14));
    ASSERT_TRUE(waitForSymbol(circle));
    ASSERT_TRUE(renameTo(QStringLiteral("Round")));
    ASSERT_TRUE(frame->refactorPreview()->operation());
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_APPLY));
    ASSERT_TRUE(QFileInfo::exists(source(QStringLiteral("app/Round.java"))));
    EXPECT_EQ((QStringList{QStringLiteral("Round.java"), QStringLiteral("Shape.java")}), startPageRecentNames(app, pages));
    // The expected entry is the new path followed by the old entry's text from the semicolon on:
    // the path changes, the project part must be the same.
    EXPECT_TRUE(app.recentFiles().contains(source(QStringLiteral("app/Round.java")) + circleEntry.mid(circleEntry.indexOf(QLatin1Char(';')))))
        << app.recentFiles().join(QLatin1Char('|')).toStdString();
    // The disk's events of the rename change nothing.
    for (int i = 0; i < 20; ++i) {
        // Gives late file system events time to arrive, at least 400 ms in all; the page is then
        // generated again to show that they add no second entry and bring back no old one.
        QApplication::processEvents();
        QThread::msleep(20);
    }
    EXPECT_EQ((QStringList{QStringLiteral("Round.java"), QStringLiteral("Shape.java")}), startPageRecentNames(app, pages));

    // The undo takes Round.java away again (closing its editor): the page no longer names it.
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_UNDO));
    ASSERT_TRUE(QFileInfo::exists(source(QStringLiteral("app/Circle.java"))));
    EXPECT_FALSE(startPageRecentNames(app, pages).contains(QStringLiteral("Round.java")));
}

// A file renamed in the project tree is listed under its new name; one deleted there is no
// longer listed; a folder renamed there takes the files listed below it along.
TEST_F(RefactorFrameTest, TheStartPageFollowsRenamesAndDeletionsInTheProjectTree)
{
    for (const char* name : {"app/Blank.java", "app/Main.java"})
        ASSERT_TRUE(openJava(QString::fromLatin1(name)));
    const QString pages = work.filePath(QStringLiteral("pages"));
    ASSERT_EQ((QStringList{QStringLiteral("Blank.java"), QStringLiteral("Main.java")}), startPageRecentNames(app, pages));
    AdmProject* project = frame->workspace()->projects().front().get();
    PanProjectManager* pane = frame->projectManager();
    // The tree's label editor is found below by isVisible(), which is true only when the windows
    // around it are shown as well.
    frame->show();
    // Finds the tree item of a path, or null when the project has no node for it. Source files are
    // found by findSourceFile(); a path it does not know, such as the folder "app", is looked up
    // below the first source folder.
    const auto itemOf = [&](const QString& path) -> ProjectTreeItem* {
        AdmCustomFile* node = project->findSourceFile(path);
        if (!node)
            node = dynamic_cast<AdmCustomFile*>(project->sourceFolders().front()->findByPath(path));
        if (!node)
            return nullptr;
        std::vector<AdmBase*> chain;
        // Collects the ancestors from the node outwards. The first one that is not an
        // AdmCustomFile is still added and ends the walk.
        for (AdmBase* b = node->getParent(); b;) {
            chain.push_back(b);
            auto* f = dynamic_cast<AdmCustomFile*>(b);
            b = f ? f->getParent() : nullptr;
        }
        // Expanded from the outermost ancestor inwards, so each level is open before the one below
        // it is asked for its item. Ancestors without an item in the tree are skipped.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            if (ProjectTreeItem* up = pane->itemOf(*it))
                up->setExpanded(true);
        return pane->itemOf(node);
    };
    // Makes item the only selected one and the current one. Qt keeps the two states apart, and the
    // key presses sent to the tree need it to be ready for them.
    const auto select = [&](ProjectTreeItem* item) {
        pane->tree()->setFocus();
        pane->tree()->clearSelection();
        pane->tree()->setCurrentItem(item);
        item->setSelected(true);
    };
    // Rename: the tree's command, the new name typed into the item.
    const auto rename = [&](const QString& path, const QString& name) {
        ProjectTreeItem* item = itemOf(path);
        if (!item)
            return false;
        select(item);
        pane->OnCmdMsg(16101);
        QLineEdit* line = nullptr;
        // The label editor is an unnamed line edit inside the tree. Only a visible one counts, so
        // an editor that is hidden and waiting for its deletion is not taken by mistake.
        for (QLineEdit* l : pane->tree()->findChildren<QLineEdit*>())
            if (l->isVisible())
                line = l;
        if (!line) {
            ADD_FAILURE() << "no label editor for " << path.toStdString();
            return false;
        }
        line->setText(name);
        // Return commits the label; setting the text alone would leave the file's name as it was.
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();
        // processEvents() does not carry out deletions requested with deleteLater(), so they are
        // sent explicitly; the finished label editor is then gone before the next rename searches
        // for one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Success is judged on the disk: the new name must exist in the old path's folder. This
        // holds for a file and for a folder alike.
        return QFileInfo::exists(GetFolderOfPath(path) + QLatin1Char('/') + name);
    };
    ASSERT_TRUE(rename(source(QStringLiteral("app/Blank.java")), QStringLiteral("Empty.java")));
    EXPECT_EQ((QStringList{QStringLiteral("Empty.java"), QStringLiteral("Main.java")}), startPageRecentNames(app, pages));

    // Renames the folder that holds both listed files, so their entries must change although
    // neither file's own name does.
    ASSERT_TRUE(rename(source(QStringLiteral("app")), QStringLiteral("core")));
    const QStringList recent = app.recentFiles();
    // filter() matches parts of the entries: exactly one must contain core/Main.java and none the
    // old folder. The trailing slash keeps "app/" from matching a longer folder name.
    EXPECT_TRUE(recent.filter(source(QStringLiteral("core/Main.java"))).size() == 1 && recent.filter(source(QStringLiteral("app/"))).isEmpty())
        << recent.join(QLatin1Char('|')).toStdString();

    // Looked up under its new path, after the folder's rename.
    ProjectTreeItem* main = itemOf(source(QStringLiteral("core/Main.java")));
    ASSERT_TRUE(main);
    select(main);
    // Answers the question asked before a deletion. It is set before the key press because the
    // question comes up while the key is being handled.
    prompts.answers = {PromptService::IDYES};
    QTest::keyClick(pane->tree(), Qt::Key_Delete);
    ASSERT_FALSE(QFileInfo::exists(source(QStringLiteral("core/Main.java"))));
    EXPECT_EQ((QStringList{QStringLiteral("Empty.java")}), startPageRecentNames(app, pages));
}

namespace {

// A method overridden in a subclass, called from several places (one call nested inside
// another call's moved argument), with an overload of two parameters.
const std::map<QString, QByteArray> kSignatureSources = {
    {QStringLiteral("app/Base.java"), "package app;\n\npublic class Base {\n    int score(int a, int b, int c) {\n        return a * 100 + b * 10 + c;\n"
                                      "    }\n\n    int score(int a, int b) {\n        return a + b;\n    }\n}\n"},
    {QStringLiteral("app/Sub.java"),
     "package app;\n\npublic class Sub extends Base {\n    int score(int a, int b, int c) {\n        return super.score(a, b, c) + 1;\n    }\n}\n"},
    {QStringLiteral("app/Main.java"),
     "package app;\n\npublic class Main {\n    public static void main(String[] args) {\n        Base b = new Base();\n        Base s = new Sub();\n"
     "        System.out.println(b.score(1, 2, 3));\n        System.out.println(s.score(4, 5, 6));\n"
     "        System.out.println(b.score(7, 8, s.score(1, 0, 2)));\n        System.out.println(b.score(2, 3));\n"
     "        int a = 5;\n        int d = 6;\n        System.out.println(a);\n        System.out.println(a + d);\n    }\n}\n"},
};

// Runs the signature and extraction tests on kSignatureSources, with the set-up and helpers of the
// base fixture.
class SignatureFrameTest : public RefactorFrameTest
{
protected:
    // With QUENDRAIL_SCREENSHOTS set to a folder, the dialog as shown is saved there.
    static void screenshot(QWidget* dialog, const QString& name)
    {
        const QString folder = qEnvironmentVariable("QUENDRAIL_SCREENSHOTS");
        // Without the variable nothing happens, and the dialog is not even shown, so the tests run
        // the same either way.
        if (!folder.isEmpty()) {
            dialog->show();
            QApplication::processEvents();
            dialog->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        }
    }

    const std::map<QString, QByteArray>& sources() const override { return kSignatureSources; }

    // The view's Refactor pop-up enables its entries by the view's own update rule.
    static bool popupEnables(CJavaEditorView* view, int id)
    {
        // Both are required: the view must handle the command at all, and its rule must enable it.
        CmdUI ui;
        ui.id = id;
        return view->OnUpdateCmdUI(ui) && ui.enabled;
    }
};

} // namespace

TEST_F(SignatureFrameTest, ChangeMethodSignatureFromTheEditorPreviewApplyAndRun)
{
    // The program prints 123, 457, 883, 5, 5 and 11. The third line covers the nested call:
    // s.score(1, 0, 2) is 102 + 1 = 103, and b.score(7, 8, 103) is 700 + 80 + 103 = 883. A wrongly
    // ordered argument would change these digits.
    const QByteArray before = compileAndRun();
    ASSERT_FALSE(before.isEmpty());
    CJavaEditorView* main = openJava(QStringLiteral("app/Main.java"));
    ASSERT_TRUE(main);
    main->SendMessage(QsciScintillaBase::SCI_GOTOPOS, main->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, 6, 30)); // b.score(1, 2, 3)
    ASSERT_TRUE(waitForSymbol(main));
    EXPECT_TRUE(frame->queryCommand(RefactorCommandIds::ID_REFACTOR_CHANGE_SIGNATURE).enabled);
    EXPECT_TRUE(popupEnables(main, RefactorCommandIds::ID_REFACTOR_CHANGE_SIGNATURE));

    QString previewText;
    QStringList states;
    prompts.onDialog = [&](QDialog* dialog) {
        if (qobject_cast<DlgBGParsingProgress*>(dialog))
            return dialog->exec();
        auto* d = qobject_cast<DlgChangeMethodParam*>(dialog);
        if (!d)
            return int(QDialog::Rejected);
        // The controls are found by object name, which is their id written as a decimal number.
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("1"));
        auto* combo = d->findChild<QComboBox*>(QString::number(ControlIds::ChangeParamAccess));
        auto* list = d->findChild<QTreeWidget*>(QString::number(ControlIds::ChangeParamList));
        auto* edit = d->findChild<QPushButton*>(QString::number(ControlIds::ChangeParamEdit));
        auto* name = d->findChild<QLineEdit*>(QString::number(ControlIds::ChangeParamName));
        auto* label = d->findChild<QLabel*>(QString::number(ControlIds::ChangeParamPreview));
        EXPECT_TRUE(ok && combo && list && edit && name && label);
        // The returns guard the uses below. An ASSERT macro cannot stand here, since it returns
        // without a value and this handler has to return an int.
        if (!ok || !combo || !list || !edit || !name || !label)
            return int(QDialog::Rejected);
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_EQ(QStringLiteral("<default>"), combo->currentText());
        EXPECT_EQ(QStringLiteral("int score(int a, int b, int c)"), label->text());
        EXPECT_EQ(3, list->topLevelItemCount());
        // The last row moved to the top, then back down and up again: OK follows the change.
        list->setCurrentItem(list->topLevelItem(2));
        EXPECT_FALSE(edit->isEnabled()); // only added rows are edited
        // Moves c from the last row to the first: a, b, c becomes c, a, b. Two steps down restore
        // the original order and OK goes off again, so the button compares with the original
        // signature instead of noting that something was touched.
        d->OnUp();
        d->OnUp();
        EXPECT_TRUE(ok->isEnabled());
        d->OnDown();
        d->OnDown();
        EXPECT_FALSE(ok->isEnabled());
        d->OnUp();
        d->OnUp();
        // An added parameter whose name is taken is refused; then int bonus with 0.
        d->setInfoEditor([](QString& type, QString& n, QString& value) {
            type = QStringLiteral("int");
            n = QStringLiteral("a");
            value = QStringLiteral("0");
            return true;
        });
        d->OnAdd();
        // The parameter named a is refused as a duplicate, so there are still the three original
        // rows.
        EXPECT_EQ(4 - 1, list->topLevelItemCount());
        d->setInfoEditor([](QString& type, QString& n, QString& value) {
            type = QStringLiteral("int");
            n = QStringLiteral("bonus");
            value = QStringLiteral("0");
            return true;
        });
        d->OnAdd();
        EXPECT_EQ(4, list->topLevelItemCount());
        // The added row has become the current one, and for it editing is allowed, unlike for c
        // above.
        EXPECT_TRUE(edit->isEnabled());
        name->setText(QStringLiteral("rate"));
        // The entry's text ends in a blank; without it findText() finds no match and gives -1.
        combo->setCurrentIndex(combo->findText(QStringLiteral("public ")));
        // Copied while the dialog exists; the comparison follows after the command has returned.
        previewText = label->text();
        screenshot(d, QStringLiteral("change_signature"));
        d->accept();
        return d->result();
    };
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_CHANGE_SIGNATURE));
    EXPECT_EQ(QStringLiteral("public int rate(int c, int a, int b, int bonus)"), previewText);
    EXPECT_TRUE(std::any_of(prompts.asked.begin(), prompts.asked.end(), [](const auto& r) { return r.text == QLatin1String("Duplicated name."); }));

    PanRefactorPreview* preview = frame->refactorPreview();
    ASSERT_TRUE(preview && preview->operation());
    // One group per declaration and per call with three arguments.
    std::map<QString, int> groups;
    PanRefactorChange* tree = preview->changeList();
    // Main has four: the three outer calls and the one nested in the third. Sub has its
    // declaration and its super call, Base its declaration. The overload with two parameters and
    // its call do not count.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        groups[QFileInfo(tree->topLevelItem(i)->text(0)).fileName()] = tree->topLevelItem(i)->childCount();
    EXPECT_EQ((std::map<QString, int>{{QStringLiteral("Base.java"), 1}, {QStringLiteral("Main.java"), 4}, {QStringLiteral("Sub.java"), 2}}), groups);
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_APPLY));
    const QByteArray mainText = readFile(source(QStringLiteral("app/Main.java")));
    // The order c, a, b, bonus applies at both levels: the inner (1, 0, 2) becomes (2, 1, 0, 0),
    // and the outer (7, 8, inner) becomes (inner, 7, 8, 0). The moved argument must carry its own
    // rewritten text along.
    EXPECT_TRUE(mainText.contains("b.rate(s.rate(2, 1, 0, 0), 7, 8, 0)")) << mainText.toStdString();
    EXPECT_TRUE(mainText.contains("b.score(2, 3)"));
    EXPECT_TRUE(readFile(source(QStringLiteral("app/Base.java"))).contains("public int rate(int c, int a, int b, int bonus)"));
    // The super call passes on Sub's parameters in the new order, but for the added one it gets
    // the value 0 like any other call, not the name bonus.
    EXPECT_TRUE(readFile(source(QStringLiteral("app/Sub.java"))).contains("super.rate(c, a, b, 0)"));
    // The bodies use the parameters by name, so the new order and the unused bonus leave the
    // printed numbers as they were.
    EXPECT_EQ(before, compileAndRun());
}

TEST_F(SignatureFrameTest, ExtractMethodFromTheEditorSelection)
{
    const QByteArray before = compileAndRun();
    CJavaEditorView* main = openJava(QStringLiteral("app/Main.java"));
    ASSERT_TRUE(main);
    // The caret goes to a method call only to wait until the editor's text is parsed; the
    // selection set below replaces it.
    main->SendMessage(QsciScintillaBase::SCI_GOTOPOS, main->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, 6, 30));
    ASSERT_TRUE(waitForSymbol(main));
    // The last two printing statements.
    const int from = int(main->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, 12, 8));
    const int to = int(main->SendMessage(QsciScintillaBase::SCI_GETLINEENDPOSITION, 13));
    main->SendMessage(QsciScintillaBase::SCI_SETSEL, from, to);
    EXPECT_TRUE(frame->queryCommand(RefactorCommandIds::ID_REFACTOR_EXTRACT_METHOD).enabled);
    EXPECT_TRUE(popupEnables(main, RefactorCommandIds::ID_REFACTOR_EXTRACT_METHOD));
    QStringList previews;
    prompts.onDialog = [&](QDialog* dialog) {
        if (qobject_cast<DlgBGParsingProgress*>(dialog))
            return dialog->exec();
        auto* d = qobject_cast<DlgExtractMethod*>(dialog);
        if (!d)
            return int(QDialog::Rejected);
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("1"));
        auto* name = d->findChild<QLineEdit*>(QString::number(DlgExtractMethod::IDC_NAME));
        auto* access = d->findChild<QComboBox*>(QString::number(DlgExtractMethod::IDC_ACCESS));
        auto* label = d->findChild<QLabel*>(QString::number(DlgExtractMethod::IDC_PREVIEW));
        EXPECT_TRUE(ok && name && access && label);
        if (!ok || !name || !access || !label)
            return int(QDialog::Rejected);
        EXPECT_FALSE(ok->isEnabled());
        previews << label->text();
        name->setText(QStringLiteral("report"));
        // The first access entry adds no keyword: "private static" in the first preview becomes
        // plain "static" in the second.
        access->setCurrentIndex(0);
        previews << label->text();
        screenshot(d, QStringLiteral("extract_method"));
        // A Java keyword is refused on accept and the dialog stays open, so the valid name can be
        // typed into the same dialog.
        name->setText(QStringLiteral("class"));
        d->accept();
        EXPECT_EQ(QDialog::Rejected, d->result()); // "Invalid method name." keeps it open
        name->setText(QStringLiteral("report"));
        d->accept();
        return d->result();
    };
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_EXTRACT_METHOD));
    // a and d become parameters because the selected statements read them while their declarations
    // stay in main. The method is static since main, which calls it, is static. The first preview
    // shows the name offered before one is typed.
    EXPECT_EQ((QStringList{QStringLiteral("private static void methodName(int a, int d)"), QStringLiteral("static void report(int a, int d)")}), previews);
    EXPECT_TRUE(std::any_of(prompts.asked.begin(), prompts.asked.end(), [](const auto& r) { return r.text == QLatin1String("Invalid method name."); }));
    ASSERT_TRUE(frame->refactorPreview()->operation());
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_APPLY));
    const QByteArray mainText = readFile(source(QStringLiteral("app/Main.java")));
    // One call takes the place of both statements, and the new method follows directly after main.
    // Its lines are indented with tabs, although the source around it uses blanks.
    EXPECT_TRUE(mainText.contains("        report(a, d);\n    }\n\n\tstatic void report(int a, int d)\n\t{\n")) << mainText.toStdString();
    EXPECT_EQ(before, compileAndRun());
}

// Apply from the preview when a change cannot be made: refused before any write (a read-only
// file), or failing half-way in the open editor's own save. Nothing is changed, the open
// editor shows its file's text, the pane says why and there is nothing to undo.
TEST_F(RefactorFrameTest, AnApplyThatFailsChangesNoFileAndSaysWhy)
{
    // One way to make the apply fail. Each row sets either readOnly or failingSave and leaves the
    // other null.
    struct Case
    {
        const char* name;
        const char* readOnly;   // made read-only before the apply
        const char* failingSave; // its editor's save fails
        const char* reason;
    };
    const Case cases[] = {
        {"a read-only file", "app/Main.java", nullptr, "Main.java: is read-only"},
        {"the open editor's save fails half-way", nullptr, "app/Circle.java", "Circle.java: Input/output error"},
    };
    const auto original = files();
    // Both cases run in the same project, so the second one relies on the first having left all
    // files and editors unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CJavaEditorView* circle = openJava(QStringLiteral("app/Circle.java"));
        CJavaEditorView* shape = openJava(QStringLiteral("app/Shape.java"));
        ASSERT_TRUE(circle && shape);
        shape->SendMessage(QsciScintillaBase::SCI_GOTOPOS, shape->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, 3, 20));
        ASSERT_TRUE(waitForSymbol(shape));
        ASSERT_TRUE(renameTo(QStringLiteral("size")));
        ASSERT_TRUE(frame->refactorPreview() && frame->refactorPreview()->operation());
        // Done after the preview has been made, so it is the apply that meets the read-only file
        // and not the analysis before it.
        if (c.readOnly)
            QFile::setPermissions(source(QLatin1String(c.readOnly)), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        const QString failing = c.failingSave ? source(QLatin1String(c.failingSave)) : QString();
        // The hook returns the error number for a write: EIO for the chosen file and 0, meaning no
        // fault, for other paths. The path is captured by value, so the hook does not depend on a
        // local variable.
        setWriteFaultForTests([failing](const QString& path, qint64) { return path == failing ? EIO : 0; });
        // Cleared here so that the last message read below can only come from this apply.
        prompts.asked.clear();
        // True even though the apply fails: the result tells that the command was handled, and the
        // failure is reported by the message.
        ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_APPLY));
        // Removed before anything is asserted; a failed assertion leaves the test at once and
        // would otherwise keep the fault in place for later writes.
        setWriteFaultForTests({});
        if (c.readOnly)
            QFile::setPermissions(source(QLatin1String(c.readOnly)), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(original, files());
        // The editor must be open after the failure as well, with the file's original text and
        // without a modified mark, so that a later save cannot bring the abandoned change back.
        CJavaEditorView* open = dynamic_cast<CJavaEditorView*>(FindOpenDocumentView(*frame, source(QStringLiteral("app/Circle.java"))));
        ASSERT_TRUE(open);
        EXPECT_EQ(original.at(QStringLiteral("app/Circle.java")), open->SaveText());
        EXPECT_FALSE(open->GetDocument()->isModified());
        ASSERT_FALSE(prompts.asked.isEmpty());
        // The last message has two parts: it opens with the pane's fixed text and contains the
        // file's name with the reason.
        const QString shown = prompts.asked.last().text;
        EXPECT_TRUE(shown.startsWith(PanRefactorPreview::NotAppliedText)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QLatin1String(c.reason))) << shown.toStdString();
        EXPECT_FALSE(frame->queryCommand(RefactorCommandIds::ID_REFACTOR_UNDO).enabled);
    }
}

namespace {

// Main calls area() inside a lambda, which the parser does not read.
const std::map<QString, QByteArray> kUnreadSources = {
    {QStringLiteral("app/Shape.java"), "package app;\n\npublic interface Shape {\n    double area();\n}\n"},
    {QStringLiteral("app/Circle.java"),
     "package app;\n\npublic class Circle implements Shape {\n    public double area() {\n        return 3.0 * 2 * 2;\n    }\n}\n"},
    {QStringLiteral("app/Main.java"),
     "package app;\n\npublic class Main {\n    public static void main(String[] args) {\n        Shape s = new Circle();\n"
     "        Runnable r = () -> System.out.println(s.area());\n        r.run();\n    }\n}\n"},
};

// Runs commands on an area() that is also called inside Main's lambda, to see them refused before
// their own dialog opens.
class UnreadCodeFrameTest : public RefactorFrameTest
{
protected:
    const std::map<QString, QByteArray>& sources() const override { return kUnreadSources; }

    // Clicks on Circle's area() and starts the command; whether a dialog of the type opened,
    // and what the prompts were asked.
    template <typename Dialog>
    QStringList runOnArea(int command, bool& dialogShown)
    {
        // The command starts in Circle, which is fully readable; the obstacle lies in Main, which
        // is not opened here.
        CJavaEditorView* circle = openJava(QStringLiteral("app/Circle.java"));
        EXPECT_TRUE(circle);
        if (!circle)
            return {};
        const long name = circle->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, 3, 20); // area
        const int x = int(circle->SendMessage(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, name));
        const int y = int(circle->SendMessage(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, name));
        const int height = int(circle->SendMessage(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
        // A real click in place of a caret message: one pixel right of the character's left edge
        // and half a line down, so the caret lands before that character. The check below confirms
        // the position before the command relies on it.
        QTest::mouseClick(circle->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x + 1, y + height / 2));
        EXPECT_EQ(name, circle->SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS));
        EXPECT_TRUE(waitForSymbol(circle));
        // Messages from opening and parsing are dropped, so the returned list holds only what the
        // command itself asked.
        prompts.asked.clear();
        dialogShown = false;
        // Holds a reference to the caller's flag and stays in prompts after this function returns,
        // so the flag has to outlive the last dialog of the test.
        prompts.onDialog = [&dialogShown](QDialog* dialog) {
            if (qobject_cast<DlgBGParsingProgress*>(dialog))
                return dialog->exec();
            // Once true it stays true, even if a dialog of another kind follows. All dialogs but
            // the progress one are rejected, so nothing is applied by accident.
            dialogShown = dialogShown || qobject_cast<Dialog*>(dialog);
            return int(QDialog::Rejected);
        };
        // The result is not looked at: the tests judge by the messages, the flag and the files.
        frame->routeCommand(command);
        QStringList asked;
        for (const auto& r : prompts.asked)
            asked << r.text;
        return asked;
    }
};

} // namespace

// The refusal is told as the other refusals of Rename are: a message, no dialog, no preview,
// no file changed.
TEST_F(UnreadCodeFrameTest, RenameOfANameInCodeTheParserCannotReadTellsWhyAndChangesNothing)
{
    const auto original = files();
    bool dialogShown = false;
    const QStringList asked = runOnArea<DlgRefactorRename>(RefactorCommandIds::ID_REFACTOR_RENAME, dialogShown);
    EXPECT_FALSE(dialogShown);
    const QString says = QStringLiteral("Cannot rename: ") + QDir::toNativeSeparators(source(QStringLiteral("app/Main.java")))
                         + QStringLiteral(" line 6 has code that cannot be read, so occurrences of 'area' in it cannot be found.");
    EXPECT_TRUE(asked.contains(says)) << says.toStdString() << "\n" << asked.join(QLatin1Char('\n')).toStdString();
    // Holds both when no preview pane exists and when it exists without an operation.
    EXPECT_FALSE(frame->refactorPreview() && frame->refactorPreview()->operation());
    EXPECT_EQ(original, files());
}

// Change Method Signature rewrites every call of the method: a call in code the parser cannot
// read would keep its old arguments, so the signature is refused the same way, before its
// dialog opens.
TEST_F(UnreadCodeFrameTest, ASignatureChangeOfAMethodCalledInCodeTheParserCannotReadTellsWhyAndChangesNothing)
{
    const auto original = files();
    bool dialogShown = false;
    const QStringList asked = runOnArea<DlgChangeMethodParam>(RefactorCommandIds::ID_REFACTOR_CHANGE_SIGNATURE, dialogShown);
    EXPECT_FALSE(dialogShown);
    // The same reason as for Rename, after an opening that names this command.
    const QString says = QStringLiteral("Cannot change the method signature: ") + QDir::toNativeSeparators(source(QStringLiteral("app/Main.java")))
                         + QStringLiteral(" line 6 has code that cannot be read, so occurrences of 'area' in it cannot be found.");
    EXPECT_TRUE(asked.contains(says)) << says.toStdString() << "\n" << asked.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(frame->refactorPreview() && frame->refactorPreview()->operation());
    EXPECT_EQ(original, files());
}
