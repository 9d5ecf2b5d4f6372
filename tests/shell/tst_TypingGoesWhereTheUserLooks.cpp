// The keys a user types go where the user looks: a document brought forward by any road
// takes the typing into its text, and every wizard and dialog with a text field opens with
// the typing in its first field. The program runs shown and active; the keys go to the
// widget that has the keyboard focus, as the window system sends them.

#include "DialogAnswers.h"
#include "JavaProjectInFrame.h"
#include "OffscreenApp.h"
#include "OffscreenProgramTest.h"
#include "ShellTestSupport.h"

#include "editors/VemtoView.h"
#include "projectui/DlgNewProject.h"
#include "projectui/DlgProjectTemplate.h"
#include "projectui/PanProjectManager.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeDump.h"
#include "refactor/RefactorCommandIds.h"
#include "refactor/ui/DlgRefactorRename.h"
#include "refactor/ui/PanRefactorChange.h"
#include "refactor/ui/PanRefactorPreview.h"
#include "resources/ResourceIds.h"
#include "shell/AccelTable.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/DlgBGParsingProgress.h"
#include "shell/DocumentNavigator.h"
#include "shell/EditorDocumentFunctions.h"
#include "shell/FrameNavigation.h"
#include "shell/ShellIds.h"
#include "shell/kit/DlgGotoLine.h"
#include "shell/kit/DlgRename.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/VemtoDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <Qsci/qsciscintillabase.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Sci = QsciScintillaBase;

// The text of a document's editor.
QByteArray editorText(ShellDocument* document)
{
    QsciScintillaBase* editor = FrameNavigation::editorOf(document);
    if (!editor)
        return {};
    const long length = editor->SendScintilla(Sci::SCI_GETLENGTH);
    QByteArray text(length + 1, '\0');
    editor->SendScintilla(Sci::SCI_GETTEXT, length + 1, text.data());
    text.truncate(length);
    return text;
}

// Keys typed as the keyboard sends them: to the widget with the focus, one at a time.
void typeIntoFocus(const QString& text)
{
    for (QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return;
        QTest::keyClick(focus, c.toLatin1());
    }
    QApplication::processEvents();
}

class TypingTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        writeFile(work.path() + "/Shop/src/shop/Main.java", "package shop;\npublic class Main {\n}\n");
        writeFile(work.path() + "/Shop/src/shop/Stock.java", "package shop;\nclass Stock {\n}\n");
        writeFile(work.path() + "/Shop/src/Main.java", "public class Main {\n}\n");
        const QString workspace = writeOneProjectWorkspace(work.path(), "Shop");
        ASSERT_FALSE(workspace.isEmpty());
        // The project templates the New Project wizard lists.
        ASSERT_TRUE(QFile::link(QStringLiteral(QUENDRAIL_SOURCE_DIR "/pTemplates"), programDir.filePath(QStringLiteral("pTemplates"))));
        frame = startOffscreen(app, programDir.path());
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(showActive(frame));
        ASSERT_TRUE(frame->openWorkspaceOrProject(workspace));
    }
    void TearDown() override { endOffscreen(app); }

    ShellDocument* open(const QString& relative)
    {
        return app.OpenDocumentFile(work.path() + "/Shop/src/" + relative);
    }
    CChildFrame* frameOf(ShellDocument* document)
    {
        return qobject_cast<CChildFrame*>(document->parent());
    }
    QTabBar* tabs() const { return frame->mdiArea()->findChild<QTabBar*>(); }
    int tabOf(ShellDocument* document)
    {
        const QList<QMdiSubWindow*> windows = frame->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        return int(windows.indexOf(frameOf(document)));
    }
    // Where the user worked last: the document in front, the caret in its text.
    void workIn(ShellDocument* document)
    {
        frame->mdiArea()->setActiveSubWindow(qobject_cast<CChildFrame*>(document->parent()));
        frameOf(document)->GetActiveSplitterPane()->setFocus();
        QApplication::processEvents();
    }
    QTreeWidgetItem* treeItem(const QString& text, const QString& folderText)
    {
        ProjectManagerTreeCtrl* tree = frame->projectManager()->tree();
        ExpandWholeProjectTree(*tree);
        for (QTreeWidgetItem* item : tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive))
            if (item->parent() && item->parent()->text(0) == folderText)
                return item;
        return nullptr;
    }

    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    QTemporaryDir work;
    CTarnGuiApp app;
    CMainFrame* frame = nullptr;
};

// One road that brings the document "target" forward while "other" is in front; also taken
// (inFrontToo) while the target is in front already and the keys go to the project tree.
struct Road {
    const char* name;
    std::function<void(TypingTest&, ShellDocument* target, ShellDocument* other)> take;
    bool inFrontToo = true;
};

} // namespace

TEST_F(TypingTest, EveryRoadThatBringsADocumentForwardTypesIntoItsText)
{
    ShellDocument* stock = open("shop/Stock.java");
    ShellDocument* main = open("shop/Main.java");
    ASSERT_NE(stock, nullptr);
    ASSERT_NE(main, nullptr);
    const Road roads[] = {
        { "a click on its tab",
          [](TypingTest& t, ShellDocument* target, ShellDocument*) {
              QTabBar* bar = t.tabs();
              ASSERT_NE(bar, nullptr);
              QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(t.tabOf(target)).center());
          } },
        { "the Window menu's entry",
          [](TypingTest& t, ShellDocument* target, ShellDocument*) {
              const int n = int(t.frame->documentList().indexOf(target));
              ASSERT_GE(n, 0);
              ASSERT_TRUE(t.frame->routeCommand(ShellIds::ID_OPENED_DOC_FIRST + n));
          } },
        { "Ctrl+Tab",
          [](TypingTest&, ShellDocument*, ShellDocument*) {
              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
          },
          false },
        { "a double click in the project tree",
          [](TypingTest& t, ShellDocument*, ShellDocument*) {
              QTreeWidgetItem* item = t.treeItem("Stock.java", "shop");
              ASSERT_NE(item, nullptr);
              ProjectManagerTreeCtrl* tree = t.frame->projectManager()->tree();
              tree->scrollToItem(item);
              const QPoint at = tree->visualItemRect(item).center();
              QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
              QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
          } },
        { "an error-list jump (the navigator the error list calls)",
          [](TypingTest& t, ShellDocument* target, ShellDocument*) {
              t.frame->projectManager()->tree()->setFocus();
              QApplication::processEvents();
              DocumentNavigator().gotoCompilerPosition(target->path(), 2, 1, 0);
          } },
        { "a jump from a pane (bookmarks, search hits)",
          [](TypingTest& t, ShellDocument* target, ShellDocument*) {
              t.frame->projectManager()->tree()->setFocus();
              QApplication::processEvents();
              ActivateOrOpenDocument(*t.frame, target->path(), true, false);
          } },
    };
    for (const Road& road : roads) {
        for (bool inFront : { false, true }) {
            if (inFront && !road.inFrontToo)
                continue;
            SCOPED_TRACE(std::string(road.name) + (inFront ? ", the document in front already" : ""));
            // Stock is the target of every road; Main is where the user worked before, or the
            // user worked in Stock and went to the project tree.
            if (inFront) {
                workIn(stock);
                frame->projectManager()->tree()->setFocus();
                QApplication::processEvents();
            } else {
                workIn(main);
            }
            road.take(*this, stock, main);
            ASSERT_TRUE(QTest::qWaitFor([&] { return frame->activeDocument() == stock; }, 10000));
            QApplication::processEvents();
            const QByteArray before = editorText(stock);
            typeIntoFocus("qz");
            const QByteArray after = editorText(stock);
            EXPECT_TRUE(after.contains("qz") && QByteArray(after).replace("qz", "") == before) << after.toStdString() << " focus: "
                << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
            EXPECT_EQ(editorText(main).left(7), "package");
            // The typing undone for the next road.
            if (QsciScintillaBase* editor = FrameNavigation::editorOf(stock))
                editor->SendScintilla(Sci::SCI_SETTEXT, static_cast<unsigned long>(0), before.constData());
        }
    }
}

TEST_F(TypingTest, AfterGoToLineTheKeysMoveInTheText)
{
    ShellDocument* main = open("shop/Main.java");
    ASSERT_NE(main, nullptr);
    // The focus in the project tree when the command runs (from the menu).
    frame->projectManager()->tree()->setFocus();
    QApplication::processEvents();
    prompts.onDialog = [](QDialog* dialog) {
        auto* line = qobject_cast<DlgGotoLine*>(dialog);
        if (!line)
            return int(QDialog::Rejected);
        line->numberEdit()->setText("2");
        line->accept();
        return line->result();
    };
    ASSERT_TRUE(frame->routeCommand(EditorIds::ID_GOTO_LINE));
    QApplication::processEvents();
    // Home, then Shift+Down selects line 2 whole.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier);
    QsciScintillaBase* editor = FrameNavigation::editorOf(main);
    ASSERT_NE(editor, nullptr);
    const long start = editor->SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const long end = editor->SendScintilla(Sci::SCI_GETSELECTIONEND);
    EXPECT_EQ(editorText(main).mid(start, end - start), "public class Main {\n");
}

TEST_F(TypingTest, TabsOfFilesOfOneNameShowTheirFolders)
{
    ShellDocument* shopMain = open("shop/Main.java");
    ShellDocument* stock = open("shop/Stock.java");
    ASSERT_NE(shopMain, nullptr);
    EXPECT_EQ(frameOf(shopMain)->windowTitle(), "Main.java");
    ShellDocument* plainMain = open("Main.java");
    ASSERT_NE(plainMain, nullptr);
    EXPECT_EQ(tabs()->tabText(tabOf(shopMain)), "shop/Main.java");
    EXPECT_EQ(tabs()->tabText(tabOf(plainMain)), "src/Main.java");
    EXPECT_EQ(tabs()->tabText(tabOf(stock)), "Stock.java");
    // One of them closed: the other is its file name again.
    frameOf(plainMain)->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabs()->count() == 2; }, 5000));
    EXPECT_EQ(tabs()->tabText(tabOf(shopMain)), "Main.java");
}

namespace {

// A wizard or dialog with a text field: the command that opens it, what to do before the
// typing (a page to go to) and the field the typing must land in.
struct DialogRow {
    const char* name;
    int command;
    int field; // the control id, which names the field
    std::function<void(QDialog*)> prepare;
};

} // namespace

TEST_F(TypingTest, EveryWizardAndDialogOpensWithTheTypingInItsFirstField)
{
    ShellDocument* main = open("shop/Main.java");
    ASSERT_NE(main, nullptr);
    const auto toGeneralPage = [](QDialog* dialog) {
        auto* wizard = qobject_cast<DlgNewProject*>(dialog);
        ASSERT_NE(wizard, nullptr);
        QTreeWidget* list = wizard->templatePage()->list();
        ASSERT_GT(list->topLevelItemCount(), 0);
        list->setCurrentItem(list->topLevelItem(0));
        QTest::mouseClick(wizard->button(ControlIds::Wizard1NextButton), Qt::LeftButton);
    };
    const DialogRow rows[] = {
        { "New Project, General page", ShellIds::ID_NEW_PROJECT, ControlIds::ProjectName, toGeneralPage },
        { "New Class", ShellIds::ID_NEW_CLASS, ControlIds::ClassName, {} },
        { "New Interface", ShellIds::ID_NEW_INTERFACE, ControlIds::ClassName, {} },
        { "New Package", ShellIds::ID_NEW_PACKAGE, ControlIds::PackageName, {} },
        { "Rename file", ShellIds::ID_RENAME_FILE, DlgRename::IDC_NEW_NAME, {} },
        { "Go To Line", EditorIds::ID_GOTO_LINE, DlgGotoLine::IDC_NUMBER, {} },
    };
    for (const DialogRow& row : rows) {
        SCOPED_TRACE(row.name);
        workIn(main);
        QString typed;
        bool shown = false;
        prompts.onDialog = [&](QDialog* dialog) {
            if (qobject_cast<QMessageBox*>(dialog))
                return int(QDialog::Rejected);
            dialog->show();
            shown = QTest::qWaitForWindowActive(dialog);
            if (row.prepare)
                row.prepare(dialog);
            QApplication::processEvents();
            auto* field = dialog->findChild<QLineEdit*>(QString::number(row.field));
            const QString before = field ? field->text() : QString();
            typeIntoFocus("Zq");
            typed = field ? field->text() : QStringLiteral("<no field>");
            // Typed into the field: "Zq" where its text was (a selected text is replaced).
            if (field && typed.contains("Zq"))
                typed = QStringLiteral("Zq");
            else if (field)
                typed = QStringLiteral("<%1>, was <%2>").arg(typed, before);
            dialog->reject();
            return int(QDialog::Rejected);
        };
        ASSERT_TRUE(frame->routeCommand(row.command));
        EXPECT_TRUE(shown);
        EXPECT_EQ(typed, "Zq");
    }
}

namespace {

// A project whose names resolve (the JDK's classes booted): Main uses Stock.
class TypingInJavaTest : public OffscreenProgramTest
{
protected:
    void SetUp() override
    {
        OffscreenProgramTest::SetUp();
        ASSERT_TRUE(showActive(frame));
        folder = work.filePath(QStringLiteral("P"));
        ASSERT_TRUE(openJavaProjectInFrame(*frame, prompts, folder,
                                           { { QStringLiteral("shop/Main.java"), "package shop;\npublic class Main {\n    void make() {\n        Object s = new Stock();\n    }\n}\n" },
                                             { QStringLiteral("shop/Stock.java"), "package shop;\nclass Stock {\n    int count;\n}\n" } }));
    }

    CJavaEditorView* open(const QString& name)
    {
        ShellDocument* document = app.OpenDocumentFile(folder + QStringLiteral("/src/") + name);
        return document ? dynamic_cast<CJavaEditorView*>(FrameNavigation::editorOf(document)) : nullptr;
    }
    // The editor in front with the caret at a place of its text (line and column from 0),
    // once the name there resolves; the keyboard focus in the project tree.
    void caretOnAName(CJavaEditorView* view, int line, int column)
    {
        frame->mdiArea()->setActiveSubWindow(qobject_cast<CChildFrame*>(view->GetDocument()->parent()));
        view->SendMessage(Sci::SCI_GOTOPOS, view->SendMessage(Sci::SCI_FINDCOLUMN, line, column));
        ASSERT_TRUE(waitForSymbolAtCaret(view));
        view->SendMessage(Sci::SCI_COLOURISE, 0, -1);
        frame->projectManager()->tree()->setFocus();
        QApplication::processEvents();
    }
    // Rename of the name at the caret answered with newName; the preview pane then shows it.
    void renameTo(const QString& newName)
    {
        prompts.onDialog = renameAnswer(newName);
        ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_RENAME));
        prompts.onDialog = nullptr;
        PanRefactorPreview* preview = frame->refactorPreview();
        ASSERT_TRUE(preview && preview->operation());
        // The user looks through the changes: the focus goes into the pane.
        PanRefactorChange* changes = preview->changeList();
        ASSERT_GT(changes->topLevelItemCount(), 0);
        QTest::mouseClick(changes->viewport(), Qt::LeftButton, {}, changes->visualItemRect(changes->topLevelItem(0)).center());
        QApplication::processEvents();
    }
    // A click on a button of the preview pane's toolbar.
    void clickPreviewButton(int id)
    {
        PanRefactorPreview* preview = frame->refactorPreview();
        QToolButton* button = nullptr;
        for (QToolButton* b : preview->findChildren<QToolButton*>())
            if (b->defaultAction() && b->defaultAction()->objectName() == QString::number(id))
                button = b;
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Types at the focus; true when the text went into the view at its caret.
    static ::testing::AssertionResult typedInto(CJavaEditorView* view)
    {
        const QByteArray before = view->GetText();
        typeIntoFocus("qz");
        const QByteArray after = view->GetText();
        if (after.contains("qz") && QByteArray(after).replace("qz", "") == before)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "text: " << after.toStdString() << " focus: "
                                             << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    }

    QString folder;
};

} // namespace

// Go To Definition (a Ctrl+click on the name) brings the declaring file forward: the keys go
// into its text.
TEST_F(TypingInJavaTest, GoToDefinitionTypesIntoTheDeclaringFile)
{
    CJavaEditorView* main = open(QStringLiteral("shop/Main.java"));
    CJavaEditorView* stock = open(QStringLiteral("shop/Stock.java"));
    ASSERT_TRUE(stock && main);
    // Stock's editor has parsed its text (the model of Stock is the editor's) before Main's
    // name of it is looked up.
    ASSERT_NO_FATAL_FAILURE(caretOnAName(stock, 2, 9));
    ASSERT_NO_FATAL_FAILURE(caretOnAName(main, 3, 25)); // "Stock" of "new Stock()"
    const long name = main->SendMessage(Sci::SCI_GETCURRENTPOS);
    const QPoint at(int(main->SendMessage(Sci::SCI_POINTXFROMPOSITION, 0, name)) + 1,
                    int(main->SendMessage(Sci::SCI_POINTYFROMPOSITION, 0, name) + main->SendMessage(Sci::SCI_TEXTHEIGHT, 0) / 2));
    QTest::mouseClick(main->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->activeDocument() == stock->GetDocument(); }, 10000));
    EXPECT_TRUE(typedInto(stock));
}

// The preview of a refactoring closes with Apply or Cancel, clicked in its pane: the keys go
// into the editor the refactoring started from, not into the pane.
TEST_F(TypingInJavaTest, AfterARefactoringsPreviewTheKeysGoIntoTheEditor)
{
    CJavaEditorView* main = open(QStringLiteral("shop/Main.java"));
    CJavaEditorView* stock = open(QStringLiteral("shop/Stock.java"));
    ASSERT_TRUE(stock && main);
    for (int button : { int(PanRefactorPreview::ID_CANCEL), int(PanRefactorPreview::ID_APPLY) }) {
        SCOPED_TRACE(button == PanRefactorPreview::ID_APPLY ? "Apply" : "Cancel");
        ASSERT_NO_FATAL_FAILURE(caretOnAName(stock, 2, 9)); // "count"
        ASSERT_NO_FATAL_FAILURE(renameTo(QStringLiteral("amount")));
        ASSERT_FALSE(stock->hasFocus());
        ASSERT_NO_FATAL_FAILURE(clickPreviewButton(button));
        ASSERT_FALSE(frame->refactorPreview()->operation());
        EXPECT_EQ(frame->activeDocument(), stock->GetDocument());
        EXPECT_TRUE(typedInto(stock));
        stock->SendMessage(Sci::SCI_UNDO);
    }
    EXPECT_TRUE(stock->GetText().contains("int amount;")) << stock->GetText().toStdString();
}

// Enter on New Project's template page, with the typing in the template list, is Next: the
// General page comes with the typing in the project's name; nothing is made.
TEST_F(TypingTest, EnterOnTheTemplatePageOfNewProjectMovesToTheNextPage)
{
    int pageAfterEnter = -1;
    bool openAfterEnter = false;
    QString typed;
    prompts.onDialog = [&](QDialog* dialog) {
        auto* wizard = qobject_cast<DlgNewProject*>(dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        wizard->show();
        if (!QTest::qWaitForWindowActive(wizard))
            return int(QDialog::Rejected);
        QTreeWidget* list = wizard->templatePage()->list();
        if (list->topLevelItemCount() == 0)
            return int(QDialog::Rejected);
        list->setCurrentItem(list->topLevelItem(0));
        list->setFocus();
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        openAfterEnter = wizard->isVisible() && wizard->result() == 0;
        pageAfterEnter = wizard->currentIndex();
        typeIntoFocus("Zq");
        typed = wizard->generalPage()->findChild<QLineEdit*>(QString::number(ControlIds::ProjectName))->text();
        wizard->reject();
        return int(QDialog::Rejected);
    };
    const int projects = int(frame->workspace()->projects().size());
    ASSERT_TRUE(frame->routeCommand(ShellIds::ID_NEW_PROJECT));
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(pageAfterEnter, 1);
    EXPECT_EQ(typed, QStringLiteral("Zq"));
    EXPECT_EQ(int(frame->workspace()->projects().size()), projects);
    EXPECT_TRUE(prompts.asked.isEmpty()) << prompts.asked.value(0).text.toStdString();
}

// Change Method Signature opens with the typing in its first text field, the return type.
TEST_F(TypingInJavaTest, ChangeMethodSignatureOpensWithTheTypingInTheReturnType)
{
    CJavaEditorView* main = open(QStringLiteral("shop/Main.java"));
    ASSERT_NE(main, nullptr);
    ASSERT_NO_FATAL_FAILURE(caretOnAName(main, 2, 10)); // "make"
    QString typed = QStringLiteral("<no dialog>");
    prompts.onDialog = [&](QDialog* dialog) {
        if (qobject_cast<DlgBGParsingProgress*>(dialog))
            return dialog->exec();
        if (dialog->objectName() != QLatin1String("DlgChangeMethodParam"))
            return int(QDialog::Rejected);
        dialog->show();
        if (!QTest::qWaitForWindowActive(dialog))
            return int(QDialog::Rejected);
        QApplication::processEvents();
        typeIntoFocus("Zq");
        auto* field = dialog->findChild<QLineEdit*>(QString::number(ControlIds::ChangeParamReturnType));
        typed = field ? field->text() : QStringLiteral("<no field>");
        dialog->reject();
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_CHANGE_SIGNATURE));
    prompts.onDialog = nullptr;
    EXPECT_EQ(typed, QStringLiteral("Zq"));
}


namespace {

// Notes which command each shortcut reaches, and keeps the command from running: the
// Shortcut event of the main window's actions is taken before the action sees it.
class ShortcutWatch : public QObject
{
public:
    explicit ShortcutWatch(QWidget& frame)
    {
        for (QAction* a : frame.findChildren<QAction*>()) {
            bool number = false;
            a->objectName().toInt(&number);
            if (number)
                a->installEventFilter(this);
        }
    }
    QList<int> reached;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        reached.append(watched->objectName().toInt());
        return true;
    }
};

} // namespace

// Every key of the default key table, pressed into the focused editor of the main window as
// the keyboard sends it, reaches its command and types nothing into the text (Alt+/ is the
// member list, not a "/"; Shift+Enter is no line end, Shift+Ins and Ctrl+L are not the edit
// component's paste and line cut). A command disabled there takes the key and does nothing.
// The table is the main window's: it holds in the editor of every kind of file.
TEST_F(TypingInJavaTest, EveryKeyOfTheDefaultTableReachesItsCommandFromTheEditor)
{
    CJavaEditorView* java = open(QStringLiteral("shop/Main.java"));
    ASSERT_NE(java, nullptr);
    ASSERT_NO_FATAL_FAILURE(caretOnAName(java, 3, 25)); // "Stock" of "new Stock()"
    struct Kind {
        const char* file;
        QByteArray text;
    };
    const Kind kinds[] = {
        { "shop/Main.java", {} },
        { "page.html", "<html>\n<body>\n<p>Stock</p>\n</body>\n</html>\n" },
        { "page.jsp", "<%@ page language=\"java\" %>\n<html>\n<p><%= 1 + 2 %> Stock</p>\n</html>\n" },
        { "conf.xml", "<?xml version=\"1.0\"?>\n<stock>\n  <item>Stock</item>\n</stock>\n" },
        { "shop.js", "function stock() {\n  var Stock = 1;\n  return Stock;\n}\n" },
        { "shop.css", "p {\n  color: red;\n  margin: 0;\n}\n" },
        { "notes.txt", "Stock notes\nline two\nline three\n" },
    };
    ShortcutWatch watch(*frame);
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.file);
        const QString path = folder + QStringLiteral("/src/") + QLatin1String(kind.file);
        if (!kind.text.isEmpty())
            writeFile(path, kind.text);
        ShellDocument* document = app.OpenDocumentFile(path);
        ASSERT_NE(document, nullptr);
        auto* view = dynamic_cast<VemtoView*>(FrameNavigation::editorOf(document));
        ASSERT_NE(view, nullptr);
        frame->mdiArea()->setActiveSubWindow(qobject_cast<CChildFrame*>(document->parent()));
        view->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }, 5000));
        // Inside a word of the third line, where every command has something to work on.
        const long caret = view->SendMessage(Sci::SCI_POSITIONFROMLINE, 2) + 6;
        QStringList wrong;
        for (const Accel& accel : AccelTable::defaults()) {
            const QKeySequence keys = AccelTable::toKeySequence(accel);
            ASSERT_FALSE(keys.isEmpty()) << accel.key;
            const QKeyCombination key = keys[0];
            view->setFocus();
            view->SendMessage(Sci::SCI_GOTOPOS, caret);
            const QByteArray text = view->GetText();
            watch.reached.clear();
            QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
            QApplication::processEvents();
            const bool enabled = frame->queryCommand(accel.command).enabled;
            const QString name = keys.toString() + QStringLiteral(" (%1)").arg(accel.command);
            if (enabled && watch.reached != QList<int>{ accel.command })
                wrong << name + QStringLiteral(" reached ") + QString::number(watch.reached.value(0, 0));
            if (view->GetText() != text) {
                wrong << name + QStringLiteral(" typed into the text");
                for (int i = 0; i < 10 && view->GetText() != text; ++i)
                    view->SendMessage(Sci::SCI_UNDO);
            }
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        }
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
    }
    // The member list is there to be asked for in a Java text.
    frame->mdiArea()->setActiveSubWindow(qobject_cast<CChildFrame*>(java->GetDocument()->parent()));
    EXPECT_TRUE(frame->queryCommand(JavaEditorIds::ID_SHOW_MEMBER_LIST).enabled);
}

// The keys that the edit component or the editor kept for themselves run the commands the
// table gives them, with the labels the program shows for them: Ctrl+S saves, F1 shows the
// help contents, Shift+Enter completes the word at the caret from the snippets (it selects the
// word when there are none), Shift+Ins pastes, and Ctrl+L, which the table gives no command
// of the program, does nothing at all.
TEST_F(TypingInJavaTest, TheKeysTheEditorKeptRunTheCommandsOfTheTable)
{
    CJavaEditorView* main = open(QStringLiteral("shop/Main.java"));
    ASSERT_NE(main, nullptr);
    ASSERT_NO_FATAL_FAILURE(caretOnAName(main, 3, 25)); // "Stock" of "new Stock()"
    const QString path = folder + QStringLiteral("/src/shop/Main.java");
    QStringList helpPages;
    VemtoDialog::setHelpOpener([&](const QString& page) { helpPages << page; });
    struct Row {
        const char* name;
        QKeyCombination key;
        int command;
        const char* label;
        std::function<void()> before;
        std::function<void(const QByteArray& before)> check;
    };
    const long caret = main->SendMessage(Sci::SCI_FINDCOLUMN, 3, 25);
    const Row rows[] = {
        { "F1 shows the help contents", QKeyCombination(Qt::Key_F1), ShellIds::ID_HELP_CONTENTS, "&Contents", nullptr,
          [&](const QByteArray& text) {
              ASSERT_EQ(helpPages.size(), 1);
              EXPECT_TRUE(helpPages.first().endsWith(QStringLiteral("Welcome.html"))) << helpPages.first().toStdString();
              EXPECT_EQ(main->GetText(), text);
          } },
        { "Shift+Enter completes the word", QKeyCombination(Qt::ShiftModifier, Qt::Key_Return), EditorIds::ID_SNIPPET_COMPLETION,
          "Snippet Completion", nullptr,
          [&](const QByteArray& text) {
              // This program has no snippets of Java: the word is left selected.
              EXPECT_EQ(main->GetText(), text);
              const long from = main->SendMessage(Sci::SCI_GETSELECTIONSTART), to = main->SendMessage(Sci::SCI_GETSELECTIONEND);
              EXPECT_EQ(text.mid(from, to - from), QByteArray("Stock"));
          } },
        { "Shift+Ins pastes", QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert), EditorIds::ID_TEXT_PASTE, "Paste",
          [&] { QApplication::clipboard()->setText(QStringLiteral("Zq")); },
          [&](const QByteArray& text) { EXPECT_EQ(main->GetText(), QByteArray(text).insert(int(caret), "Zq")); } },
        { "Ctrl+L does nothing", QKeyCombination(Qt::ControlModifier, Qt::Key_L), 16050, "", nullptr,
          [&](const QByteArray& text) { EXPECT_EQ(main->GetText(), text); } },
        { "Ctrl+S saves", QKeyCombination(Qt::ControlModifier, Qt::Key_S), ShellIds::ID_SAVE, "Save Main.java",
          [&] { main->SendMessage(Sci::SCI_INSERTTEXT, 0, "// kept\n"); },
          [&](const QByteArray&) {
              EXPECT_EQ(readFile(path), main->GetText());
              EXPECT_TRUE(readFile(path).startsWith("// kept\n"));
              EXPECT_FALSE(main->GetDocument()->isModified());
          } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AccelTable::commandOf(frame->accelerators(), row.key), row.command);
        EXPECT_EQ(frame->action(row.command)->text(), QString::fromUtf8(row.label));
        main->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->hasFocus(); }, 5000));
        main->SendMessage(Sci::SCI_GOTOPOS, caret);
        const QByteArray original = main->GetText();
        if (row.before)
            row.before();
        helpPages.clear();
        const QByteArray text = main->GetText();
        QTest::keyClick(QApplication::focusWidget(), row.key.key(), row.key.keyboardModifiers());
        QApplication::processEvents();
        row.check(text);
        for (int i = 0; i < 10 && main->SendMessage(Sci::SCI_CANUNDO) && main->GetText() != original; ++i)
            main->SendMessage(Sci::SCI_UNDO);
        ASSERT_EQ(main->GetText(), original);
    }
    VemtoDialog::setHelpOpener(nullptr);
}

// Waits as the program waits: its event loop sleeps between events (the editors' idle step runs
// then, as it does for a user), for up to ms, until done() holds; done() then.
bool sleepingLoopUntil(const std::function<bool()>& done, int ms)
{
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    look.start(250);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

// Keys at a typist's pace, 100 ms apart, into the widget with the focus.
void typeAtPace(const QString& keys)
{
    for (QChar c : keys) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return;
        if (c == u'\n')
            QTest::keyClick(focus, Qt::Key_Return);
        else
            QTest::keyClick(focus, c.toLatin1());
        sleepingLoopUntil([] { return false; }, 100);
    }
}

// An error typed on a line, then a pause with the caret still on that line: the squiggle is
// drawn under the error, read from the editor's own indicator (9). Each row types on in the
// same text, at a typist's pace, in the main window with its own timers and idle steps.
TEST_F(TypingInJavaTest, AfterAPauseTheSquiggleIsDrawnOnTheCaretsLine)
{
    CJavaEditorView* main = open(QStringLiteral("shop/Main.java"));
    ASSERT_NE(main, nullptr);
    ASSERT_NO_FATAL_FAILURE(caretOnAName(main, 3, 25)); // "Stock" of "new Stock()"
    main->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->hasFocus(); }, 5000));
    constexpr int errorIndicator = 9;
    struct Row {
        const char* name;
        std::function<void()> caret; // where the typing goes
        const char* keys;
        const char* error;           // the text the squiggle is under
    };
    const auto lineEnd = [&](int line) { main->SendMessage(Sci::SCI_GOTOPOS, main->SendMessage(Sci::SCI_GETLINEENDPOSITION, line)); };
    const Row rows[] = {
        { "a new line naming nothing declared", [&] { lineEnd(3); }, "\nint q = nosuch;", "nosuch;" },
        { "more typed on the same line", [&] { lineEnd(4); }, " int r = 2;", "nosuch;" },
        { "a name changed inside a line", [&] { main->SendMessage(Sci::SCI_GOTOPOS, main->GetText().indexOf("Stock()") + 5); }, "x",
          "Stockx()" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.caret();
        typeAtPace(QString::fromLatin1(row.keys));
        const QByteArray text = main->GetText();
        const int at = int(text.indexOf(row.error));
        ASSERT_GT(at, 0) << text.constData();
        const int line = int(main->SendMessage(Sci::SCI_LINEFROMPOSITION, at));
        ASSERT_EQ(main->GetCurrentLine(), line);
        // The user stops typing and looks.
        const bool drawn = sleepingLoopUntil([&] { return main->SendMessage(Sci::SCI_INDICATORVALUEAT, errorIndicator, at) != 0; }, 10000);
        EXPECT_TRUE(drawn) << "no squiggle on the caret's line; errors: " << (main->errorList() ? main->errorList()->size() : 0u);
        // No later step of the idle program takes it away.
        sleepingLoopUntil([] { return false; }, 3000);
        EXPECT_TRUE(main->SendMessage(Sci::SCI_INDICATORVALUEAT, errorIndicator, at)) << "the squiggle went again";
        EXPECT_EQ(main->GetCurrentLine(), line) << "the caret stayed on the line";
        EXPECT_EQ(main->GetText(), text);
        const unsigned all = unsigned(main->SendMessage(Sci::SCI_INDICATORALLONFOR, at));
        EXPECT_TRUE(all & (1u << errorIndicator)) << all;
    }
}
