// The outline pane on the roads users take in the main window: a page of a web project pasted
// over and saved shows the new page's tree without the file being reopened.

#include "DialogAnswers.h"
#include "OffscreenProgramTest.h"
#include "WebWorkspaceFile.h"
#include "ShellTestSupport.h"
#include "ShopSources.h"
#include "support/SanitizerSlowdown.h"

#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/FrameNavigation.h"

#include "assist/ui/OutlineTreeText.h"
#include "assist/ui/PanClassView.h"
#include "assist/ui/PanOutlines.h"
#include "assist/ui/PanPackageView.h"
#include "assist/ui/PanTagView.h"
#include "editcontrol/EditControlIds.h"
#include "editors/VemtoView.h"
#include "JavaProjectInFrame.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "editors/search/VemtoDlgFindBase.h"
#include "editors/search/VemtoDlgReplace.h"
#include "refactor/RefactorCommandIds.h"
#include "refactor/ui/DlgRefactorRename.h"
#include "refactor/ui/PanRefactorPreview.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanOutputBuild.h"
#include "rundebug/ui/PanOutputs.h"
#include "shell/DlgBGParsingProgress.h"
#include "shell/FrameTextSearch.h"
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include "projectui/DlgFileGeneral.h"
#include "projectui/DlgNewFile.h"
#include "shell/kit/VemtoListCtrl.h"
#include "project/AdmJspProject.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PackageManagerTreeCtrl.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

const QString kJdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

const char kOldPage[] = "<%@ page contentType=\"text/html\" %>\n"
                        "<html>\n"
                        "<body>\n"
                        "  <ul>\n"
                        "    <li>one</li>\n"
                        "  </ul>\n"
                        "</body>\n"
                        "</html>\n";
const char kNewPage[] = "<%@ page contentType=\"text/html\" %>\n"
                        "<html>\n"
                        "<head><title>t</title></head>\n"
                        "<body>\n"
                        "  <table>\n"
                        "    <tr><td>cell</td></tr>\n"
                        "  </table>\n"
                        "</body>\n"
                        "</html>\n";
const char kMain[] = "package demo;\n"
                     "\n"
                     "public class Main {\n"
                     "    private int count;\n"
                     "\n"
                     "    public int total() {\n"
                     "        return count;\n"
                     "    }\n"
                     "\n"
                     "    public static void main(String[] args) {\n"
                     "        System.out.println(new Main().total());\n"
                     "    }\n"
                     "}\n";

// The outline pane and the editors of the running program, shown.
class OutlinePaneTest : public OffscreenProgramTest
{
protected:
    VemtoView* open(const QString& path)
    {
        ShellDocument* document = FrameNavigation::openOrActivate(*frame, path);
        auto* view = document ? dynamic_cast<VemtoView*>(FrameNavigation::editorOf(document)) : nullptr;
        if (view)
            focus(view);
        return view;
    }
    static void focus(QWidget* view)
    {
        view->setFocus();
        QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(view, &event);
    }
    void takeOutlines()
    {
        outlines = frame->outlinePane();
        ASSERT_NE(outlines, nullptr);
        frame->show();
    }
    // Select all and paste: the text as a user puts it into the active editor.
    void pasteOver(VemtoView* view, const QByteArray& text)
    {
        QApplication::clipboard()->setText(QString::fromUtf8(text));
        ASSERT_TRUE(frame->routeCommand(ShellIds::ID_EDIT_SELECT_ALL));
        ASSERT_TRUE(frame->routeCommand(ShellIds::ID_EDIT_PASTE));
        ASSERT_EQ(view->GetText(), text);
    }
    QString tagText() const { return OutlineTreeText::dump(outlines->tagView()->tree()); }
    QString classText() const { return OutlineTreeText::dump(outlines->classView()->tree()); }
    bool showsTags(const char* tag) const
    {
        return outlines->mode() == PanOutlines::ModeTagView && tagText().contains(QLatin1String(tag));
    }
    // The class outline, loaded, shows every one of the texts.
    bool showsClass(const QStringList& texts) const
    {
        if (outlines->mode() != PanOutlines::ModeClassView || outlines->classView()->isLoading())
            return false;
        const QString shown = classText();
        return std::all_of(texts.begin(), texts.end(), [&](const QString& text) { return shown.contains(text); });
    }
    QString state() const
    {
        return QStringLiteral("mode %1, caption '%2', label '%3'\ntags:\n%4\nclasses:\n%5")
            .arg(outlines->mode())
            .arg(outlines->caption(), outlines->label()->isHidden() ? QString() : outlines->label()->text(), tagText(),
                 classText());
    }

    PanOutlines* outlines = nullptr;
};

class OutlineRoadsTest : public OutlinePaneTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::link(QStringLiteral(QUENDRAIL_SOURCE_DIR "/fTemplates"), programDir.filePath(QStringLiteral("fTemplates"))));
        OffscreenProgramTest::SetUp();
        addDefaultJdkProfile(kJdkHome);
        folder = work.path() + QStringLiteral("/W");
        writeFile(folder + QStringLiteral("/src/demo/Main.java"), kMain);
        writeFile(folder + QStringLiteral("/web/index.jsp"), kOldPage);
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/web/WEB-INF")));
        workspacePath = work.path() + QStringLiteral("/ws.cws");
        ASSERT_TRUE(writeWebWorkspaceFile(folder, workspacePath));
        openWorkspace();
        takeOutlines();
    }
    // File > Open Workspace, the workspace file chosen in the prompt.
    void openWorkspace()
    {
        prompts.files = { workspacePath };
        ASSERT_TRUE(frame->routeCommand(ShellIds::ID_OPEN_PROJECT));
        AdmProject* project = frame->activeProject();
        ASSERT_NE(project, nullptr);
        project->waitForBackgroundParsing();
        ASSERT_TRUE(runUntil([&] { return project->parseDoneEvent().isSet(); }));
    }
    QString folder;
    QString workspacePath;
};

// Select all, paste another page, Save: the tag outline shows the pasted page's tree.
TEST_F(OutlineRoadsTest, APagePastedOverAndSavedShowsItsNewTree)
{
    VemtoView* view = open(folder + QStringLiteral("/web/index.jsp"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(runUntil([&] { return showsTags("<li>"); })) << state().toStdString();

    ASSERT_NO_FATAL_FAILURE(pasteOver(view, kNewPage));
    ASSERT_TRUE(frame->routeCommand(ShellIds::ID_SAVE));
    ASSERT_EQ(readFile(folder + QStringLiteral("/web/index.jsp")), QByteArray(kNewPage));

    EXPECT_TRUE(runUntil([&] { return showsTags("<td>") && !showsTags("<li>"); }, 20)) << state().toStdString();
}

// A new, untitled document of each kind, typed and saved into the project: its outline shows
// what was typed, as for a file opened from the project.
struct UntitledCase {
    const char* name;
    std::function<void(CMainFrame&, ScriptedPrompts&)> create;
    const char* target; // below the project's folder
    const char* text;
    QStringList shown;  // tags of the tag outline, or texts of the class outline
    bool classOutline;
};

void newOfTemplate(CMainFrame& frame, ScriptedPrompts& prompts, const QString& category, const QString& name)
{
    prompts.onDialog = [category, name](QDialog* dialog) {
        auto* wizard = qobject_cast<DlgNewFile*>(dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        VemtoListCtrl* categories = wizard->page()->categories();
        categories->setCurrentItem(categories->findItems(category, Qt::MatchExactly).value(0));
        wizard->page()->OnCategoryClick();
        VemtoListCtrl* templates = wizard->page()->templates();
        templates->setCurrentItem(templates->findItems(name, Qt::MatchExactly).value(0));
        wizard->accept();
        return wizard->result();
    };
    frame.routeCommand(ShellIds::ID_NEW_FILE_MENU);
    prompts.onDialog = nullptr;
}

const char kTypedPage[] = "<html>\n<body>\n  <form>\n    <input name=\"q\">\n  </form>\n</body>\n</html>\n";
const char kTypedJsp[] = "<%@ page contentType=\"text/html\" %>\n<html>\n<body>\n  <dl>\n    <dt>term</dt>\n  </dl>\n</body>\n</html>\n";
const char kTypedClass[] = "package demo;\n\npublic class Extra {\n    private int size;\n\n    public int grow(int by) {\n"
                           "        return size += by;\n    }\n}\n";

const UntitledCase kUntitledCases[] = {
    { "html", [](CMainFrame& frame, ScriptedPrompts&) { frame.routeCommand(ShellIds::ID_NEW_HTML); }, "web/typed.html",
      kTypedPage, { QStringLiteral("<form>"), QStringLiteral("<input>") }, false },
    { "jsp", [](CMainFrame& frame, ScriptedPrompts& prompts) { newOfTemplate(frame, prompts, QStringLiteral("Web"), QStringLiteral("JSP Page")); },
      "web/typed.jsp", kTypedJsp, { QStringLiteral("<dl>"), QStringLiteral("<dt>") }, false },
    { "java", [](CMainFrame& frame, ScriptedPrompts&) { frame.routeCommand(ShellIds::ID_NEW_JAVA); }, "src/demo/Extra.java",
      kTypedClass, { QStringLiteral("Extra"), QStringLiteral("grow(") }, true },
};

TEST_F(OutlineRoadsTest, AnUntitledDocumentSavedIntoTheProjectShowsItsOutline)
{
    for (const UntitledCase& c : kUntitledCases) {
        SCOPED_TRACE(c.name);
        ShellDocument* before = frame->activeDocument();
        c.create(*frame, prompts);
        ShellDocument* document = frame->activeDocument();
        ASSERT_NE(document, nullptr);
        ASSERT_NE(document, before);
        ASSERT_TRUE(document->path().isEmpty());
        auto* view = dynamic_cast<VemtoView*>(FrameNavigation::editorOf(document));
        ASSERT_NE(view, nullptr);
        focus(view);
        ASSERT_NO_FATAL_FAILURE(pasteOver(view, c.text));

        const QString target = folder + QLatin1Char('/') + QLatin1String(c.target);
        prompts.files = { target };
        ASSERT_TRUE(frame->routeCommand(ShellIds::ID_SAVE));
        ASSERT_EQ(readFile(target), QByteArray(c.text));
        ASSERT_EQ(document->path(), target);
        focus(view);

        if (c.classOutline)
            EXPECT_TRUE(runUntil([&] { return showsClass(c.shown); }, 20)) << state().toStdString();
        else
            EXPECT_TRUE(runUntil([&] { return std::all_of(c.shown.begin(), c.shown.end(), [&](const QString& tag) {
                                               return showsTags(tag.toUtf8().constData());
                                           }); },
                                 20))
                << state().toStdString();
        EXPECT_FALSE(tagText().contains(QStringLiteral("No valid document selected")) && outlines->mode() == PanOutlines::ModeTagView)
            << state().toStdString();
    }
}

// A text started in an editor of another kind (File > New > Text Document, Java Source Code)
// and saved into the project as a page goes on in the page's editor at once: the tag at the
// caret lights without reopening the file, before and after a typed edit, and the keys still
// go into the text, which is the one saved.
TEST_F(OutlineRoadsTest, ATextOfAnotherKindSavedAsAPageLightsTheTagAtTheCaret)
{
    struct Row {
        const char* name;
        int command;
        const char* target;
    };
    const Row rows[] = {
        { "text document saved as .html", ShellIds::ID_NEW_TEXT, "/web/text.html" },
        { "java source saved as .html", ShellIds::ID_NEW_JAVA, "/web/java.html" },
        { "text document saved as .jsp", ShellIds::ID_NEW_TEXT, "/web/text.jsp" },
    };
    // Typed without indentation or quotes: no editor kind adds or closes anything.
    const QByteArray typed = "<html>\n<body>\n<form>\n<input name=q>\n</form>\n</body>\n</html>\n";
    const auto keys = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key, modifiers);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(frame->routeCommand(row.command));
        ShellDocument* untitled = frame->activeDocument();
        ASSERT_NE(untitled, nullptr);
        ASSERT_TRUE(untitled->path().isEmpty());
        auto* view = dynamic_cast<VemtoView*>(FrameNavigation::editorOf(untitled));
        ASSERT_NE(view, nullptr);
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        focus(view);
        ASSERT_TRUE(view->hasFocus());
        // Each key with its text, as the keyboard sends "<", "=" and "/" too.
        for (char c : typed) {
            const QChar ch = QLatin1Char(c);
            if (c == '\n')
                QTest::keyClick(view, Qt::Key_Return);
            else
                for (QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease }) {
                    QKeyEvent key(type, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
                    QApplication::sendEvent(view, &key);
                }
        }
        ASSERT_EQ(view->GetText(), typed);

        // Ctrl+S on an untitled text asks for the name.
        const QString target = folder + QLatin1String(row.target);
        prompts.files = { target };
        keys(Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(readFile(target), typed);
        const auto pageView = [&]() -> VemtoView* {
            ShellDocument* active = frame->activeDocument();
            if (!active || active->path() != target)
                return nullptr;
            return dynamic_cast<VemtoView*>(FrameNavigation::editorOf(active));
        };
        const auto lit = [&] {
            VemtoView* page = pageView();
            return page ? int(page->SendMessage(EditMsg::SCI_GETBRACEHIGHLIGHTSTYLE)) : -1;
        };
        // Ctrl+Home, two lines down, three right: inside "<form>".
        const auto caretIntoForm = [&] {
            keys(Qt::Key_Home, Qt::ControlModifier);
            keys(Qt::Key_Down);
            keys(Qt::Key_Down);
            keys(Qt::Key_Right);
            keys(Qt::Key_Right);
            keys(Qt::Key_Right);
        };
        ASSERT_TRUE(runUntil([&] { return pageView() && pageView()->hasFocus(); }, 10));
        EXPECT_EQ(pageView()->SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS), typed.size()) << "the caret stays where it was";
        caretIntoForm();
        EXPECT_TRUE(runUntil([&] { return lit() == EditMsg::STYLE_TAGLIGHT; }, 20)) << "after the save, lit " << lit();
        // A typed edit elsewhere (a blank after "<body>"), then back into the tag.
        keys(Qt::Key_Up);
        keys(Qt::Key_End);
        keys(Qt::Key_Space);
        caretIntoForm();
        EXPECT_TRUE(runUntil([&] { return lit() == EditMsg::STYLE_TAGLIGHT; }, 20)) << "after an edit, lit " << lit();
        ASSERT_NE(pageView(), nullptr);
        EXPECT_EQ(pageView()->GetText(), QByteArray(typed).replace("<body>\n", "<body> \n"));
        EXPECT_EQ(readFile(target), typed) << "only the save wrote the file";
    }
}

// The outline of the Java file, shown again after a page was made or edited in its editor
// (the outline then shows the page's tags), holds the file's own class only: none of the
// page's servlet class and its implicit objects.
TEST_F(OutlineRoadsTest, AJavaFileShownAgainAfterAPageShowsOnlyItsOwnClass)
{
    const QString java = folder + QStringLiteral("/src/demo/Main.java");
    const auto showsOnlyMain = [&] {
        const QString shown = classText();
        return showsClass({ QStringLiteral("Main"), QStringLiteral("total()"), QStringLiteral("count") })
            && !shown.contains(QStringLiteral("JspServlet")) && !shown.contains(QStringLiteral("pageContext"))
            && !shown.contains(QStringLiteral("session"));
    };
    ASSERT_NE(open(java), nullptr);
    ASSERT_TRUE(runUntil(showsOnlyMain)) << state().toStdString();

    struct PageRoad {
        const char* name;
        std::function<void()> edit;
        const char* tag; // shown in the page's outline once its parse is in
    };
    const PageRoad roads[] = {
        { "new page", [&] {
              newOfTemplate(*frame, prompts, QStringLiteral("Web"), QStringLiteral("JSP Page"));
              auto* view = dynamic_cast<VemtoView*>(FrameNavigation::editorOf(frame->activeDocument()));
              ASSERT_NE(view, nullptr);
              focus(view);
              ASSERT_NO_FATAL_FAILURE(pasteOver(view, kTypedJsp));
              const QString target = folder + QStringLiteral("/web/typed.jsp");
              prompts.files = { target };
              ASSERT_TRUE(frame->routeCommand(ShellIds::ID_SAVE));
              ASSERT_EQ(readFile(target), QByteArray(kTypedJsp));
          }, "<dt>" },
        { "page edited", [&] {
              VemtoView* view = open(folder + QStringLiteral("/web/index.jsp"));
              ASSERT_NE(view, nullptr);
              ASSERT_NO_FATAL_FAILURE(pasteOver(view, QByteArray(kNewPage) + "<% String shown = request.getParameter(\"q\"); %>\n"));
          }, "<td>" },
    };
    for (const PageRoad& road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_NO_FATAL_FAILURE(road.edit());
        ASSERT_TRUE(runUntil([&] { return showsTags(road.tag); }, 20)) << state().toStdString();
        // The page's model changes reach the panes (the frame's model step) while its tags show.
        runUntil([] { return false; }, 2);
        ASSERT_NE(open(java), nullptr);
        EXPECT_TRUE(runUntil(showsOnlyMain, 20)) << state().toStdString();
    }
}

// A Java project of two classes in package shop, Main using Product, open in the frame with
// both files in editors and Main.java active.
const char kShopMain[] = "package shop;\n"
                         "\n"
                         "import java.util.ArrayList;\n"
                         "import java.util.List;\n"
                         "\n"
                         "public class Main {\n"
                         "    private final List<Product> items = new ArrayList<>();\n"
                         "\n"
                         "    public void add(Product product) {\n"
                         "        items.add(product);\n"
                         "    }\n"
                         "\n"
                         "    public int total() {\n"
                         "        int sum = 0;\n"
                         "        for (Product p : items)\n"
                         "            sum += p.getPrice();\n"
                         "        return sum;\n"
                         "    }\n"
                         "\n"
                         "    public static void main(String[] args) {\n"
                         "        Main shop = new Main();\n"
                         "        shop.add(new Product(\"pen\", 3));\n"
                         "        System.out.println(shop.total());\n"
                         "    }\n"
                         "}\n";

class JavaOutlineRoadsTest : public OutlinePaneTest
{
protected:
    void SetUp() override
    {
        OffscreenProgramTest::SetUp();
        addDefaultJdkProfile(kJdkHome);
        writeFile(source(QStringLiteral("Product")), kShopProduct);
        writeFile(source(QStringLiteral("Main")), kShopMain);
        workspacePath = writeOneProjectWorkspace(work.path(), QStringLiteral("P"));
        ASSERT_FALSE(workspacePath.isEmpty());
        ASSERT_TRUE(frame->openWorkspaceOrProject(workspacePath));
        AdmProject* project = frame->activeProject();
        ASSERT_NE(project, nullptr);
        project->waitForBackgroundParsing();
        ASSERT_TRUE(runUntil([&] { return project->parseDoneEvent().isSet(); }));
        ASSERT_TRUE(getGlobalSymbolsDatabase().waitForBootstrap(120000));
        letParseProgressRun(prompts);
        takeOutlines();
        ASSERT_NE(open(source(QStringLiteral("Product"))), nullptr);
        main = open(source(QStringLiteral("Main")));
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(runUntil([&] { return showsMainClass(); })) << state().toStdString();
    }
    QString source(const QString& className) const
    {
        return work.path() + QStringLiteral("/P/src/shop/") + className + QStringLiteral(".java");
    }
    bool showsMainClass() const
    {
        return showsClass({ QStringLiteral("Main"), QStringLiteral("add("), QStringLiteral("total()") });
    }
    // Edit > Replace, Replace All in the scope, the closed files' warning answered Yes.
    void replaceAll(const QString& text, const QString& replacement, SearchScope scope)
    {
        ASSERT_TRUE(frame->routeCommand(ShellIds::ID_EDIT_REPLACE));
        VemtoDlgFindBase* dialog = frame->textSearch().findDialog();
        ASSERT_NE(dialog, nullptr);
        auto* page = qobject_cast<VemtoDlgReplace*>(dialog->page(2));
        ASSERT_NE(page, nullptr);
        page->findBox()->setCurrentText(text);
        auto* replaceEdit = page->findChild<QLineEdit*>(QStringLiteral("36058"));
        ASSERT_NE(replaceEdit, nullptr);
        replaceEdit->setText(replacement);
        QComboBox* lookIn = page->lookInList();
        ASSERT_GE(lookIn->findData(int(scope)), 0);
        lookIn->setCurrentIndex(lookIn->findData(int(scope)));
        prompts.answers = { PromptService::IDYES };
        page->button(2)->click(); // "Replace &All"
        dialog->hide();
    }
    bool captionNames(const QString& fileName) const
    {
        return outlines->caption().endsWith(QStringLiteral(" - ") + fileName);
    }

    QString workspacePath;
    VemtoView* main = nullptr;
};

// Replace All over the project's files (the open ones in their editors), then Build: the
// classes are written and Main.java's outline shows its class and members again.
TEST_F(JavaOutlineRoadsTest, ReplaceAllThenBuildKeepsTheOutlineOfTheActiveFile)
{
    ASSERT_NO_FATAL_FAILURE(replaceAll(QStringLiteral("getPrice"), QStringLiteral("getCost"), ScopeProject));
    ASSERT_TRUE(main->GetText().contains("p.getCost()")) << main->GetText().toStdString();

    ASSERT_TRUE(frame->routeCommand(16021)); // "&Build Project"
    ASSERT_TRUE(runUntil([&] {
        return frame->outputsPane()->buildPane()->edit()->toPlainText().contains(QStringLiteral("Build Process Completed"));
    }, 120));
    const QString build = frame->outputsPane()->buildPane()->edit()->toPlainText();
    EXPECT_FALSE(build.contains(QStringLiteral("error"))) << build.toStdString();
    const QString classFile = work.path() + QStringLiteral("/P/output/classes/shop/Main.class");
    EXPECT_TRUE(QFileInfo::exists(classFile)) << build.toStdString();
    EXPECT_TRUE(readFile(source(QStringLiteral("Product"))).contains("getCost()"));
    EXPECT_TRUE(runUntil([&] { return showsMainClass() && captionNames(QStringLiteral("Main.java")); }, 20)) << state().toStdString();

    // The class files the build wrote reach the project tree (which holds its parses while
    // it takes them); the editor's next parse still makes Main.java's outline.
    runUntil([] { return false; }, 2);
    ASSERT_NO_FATAL_FAILURE(replaceAll(QStringLiteral("total"), QStringLiteral("grandTotal"), ScopeDocument));
    EXPECT_TRUE(runUntil([&] { return showsClass({ QStringLiteral("Main"), QStringLiteral("add("), QStringLiteral("grandTotal()") }); }, 20))
        << state().toStdString();
}

// Renaming the class of the active file renames the file; the outline follows it, and the
// other file's tab shows that file's outline.
TEST_F(JavaOutlineRoadsTest, AClassRenameLeavesEachFileItsOwnOutline)
{
    main->SendMessage(QsciScintillaBase::SCI_GOTOPOS, main->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, 5, 15));
    ASSERT_TRUE(waitForSymbolAtCaret(dynamic_cast<CJavaEditorView*>(main)));
    prompts.onDialog = renameAnswer(QStringLiteral("Store"));
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_RENAME));
    ASSERT_TRUE(frame->refactorPreview()->operation());
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_APPLY));
    letParseProgressRun(prompts);
    ASSERT_TRUE(QFileInfo::exists(source(QStringLiteral("Store"))));
    ASSERT_EQ(frame->activeDocument()->path(), source(QStringLiteral("Store")));
    focus(main);
    EXPECT_TRUE(runUntil([&] {
        return showsClass({ QStringLiteral("Store"), QStringLiteral("total()") }) && captionNames(QStringLiteral("Store.java"));
    }, 20)) << state().toStdString();

    VemtoView* product = open(source(QStringLiteral("Product")));
    ASSERT_NE(product, nullptr);
    EXPECT_TRUE(runUntil([&] {
        return showsClass({ QStringLiteral("Product"), QStringLiteral("getPrice()") }) && captionNames(QStringLiteral("Product.java"));
    }, 20)) << state().toStdString();
    EXPECT_FALSE(outlines->caption().contains(QStringLiteral("Main.java"))) << state().toStdString();
}

// Close the workspace with Main.java active (its state is saved) and open it again as the
// program does at its start: the active file's outline is shown without a change of tab.
TEST_F(JavaOutlineRoadsTest, AReopenedWorkspaceShowsTheOutlineOfItsActiveFile)
{
    ASSERT_TRUE(frame->CloseWorkspace());
    ASSERT_EQ(frame->workspace(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editors go, as between two clicks
    ASSERT_EQ(frame->activeDocument(), nullptr);
    main = nullptr;

    ASSERT_TRUE(frame->openWorkspaceOrProject(workspacePath));
    ShellDocument* active = frame->activeDocument();
    ASSERT_EQ(active->path(), source(QStringLiteral("Main")));
    EXPECT_TRUE(runUntil([&] { return showsMainClass() && captionNames(QStringLiteral("Main.java")); }, 30)) << state().toStdString();
}

} // namespace

namespace {

// A web project whose pages lie in folders of the web root, beside its Java sources.
class WebPagesPackagesTest : public OutlineRoadsTest
{
protected:
    void SetUp() override
    {
        const QString web = work.path() + QStringLiteral("/W/web");
        writeFile(web + QStringLiteral("/pages/deep/d.jsp"),
                  "<%@ page import=\"java.util.*\" %>\n<html><body><%= new Date() %></body></html>\n");
        writeFile(web + QStringLiteral("/pages/a.html"), "<p>a</p>\n");
        writeFile(web + QStringLiteral("/css/site.css"), "body {}\n");
        writeFile(web + QStringLiteral("/scripts/s.js"), "var a = 1;\n");
        writeFile(web + QStringLiteral("/WEB-INF/tags/t.jsp"), "<p><%= 2 %></p>\n");
        OutlineRoadsTest::SetUp();
    }
    // The packages the Package View lists under the project, after the model's changes so far.
    QStringList listedPackages()
    {
        frame->ProcessCodeModelDeltas();
        QStringList texts;
        QTreeWidgetItem* node = frame->packageView()->projectNode();
        for (int i = 0; node && i < node->childCount(); ++i)
            texts << node->child(i)->text(0);
        return texts;
    }
};

} // namespace

// The folders of the web pages are no Java packages: the Package View lists the packages of
// the source folders and libraries, also once the pages are parsed, and when the project
// opens with its pages open (its tree then binds the open pages).
TEST_F(WebPagesPackagesTest, ThePackageViewListsNoFolderOfTheWebPages)
{
    ASSERT_TRUE(frame->CloseWorkspace());
    ASSERT_NE(open(folder + QStringLiteral("/web/pages/deep/d.jsp")), nullptr);
    ASSERT_NE(open(folder + QStringLiteral("/web/WEB-INF/tags/t.jsp")), nullptr);
    openWorkspace();
    ASSERT_NE(frame->FindOpenDocument(folder + QStringLiteral("/web/pages/deep/d.jsp")), nullptr);
    ASSERT_TRUE(runUntil([&] { return listedPackages().contains(QStringLiteral("demo")); })) << listedPackages().join(u',').toStdString();
    // What the parses and checks of the pages add to the model arrives meanwhile.
    runUntil([] { return false; }, 4);
    const QStringList listed = listedPackages();
    for (const char* name : { "web", "pages", "pages.deep", "css", "scripts", "WEB-INF", "WEB-INF.tags" })
        EXPECT_FALSE(listed.contains(QLatin1String(name))) << name << " in " << listed.join(u',').toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("(Default Package)")));
}
