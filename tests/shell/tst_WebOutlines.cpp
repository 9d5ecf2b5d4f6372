// The outline pane of the web documents in the running program: a page opened from a project
// shows its tag tree, follows edits after a pause and the caret, and a double click goes to a
// tag's place moved by the edits since the parse; a script's outline follows its edits too.
// Edits discarded at close leave the model of the text on disk.

#include "OffscreenProgramTest.h"

#include "assist/ui/PanJsView.h"
#include "assist/ui/PanOutlines.h"
#include "assist/ui/PanTagView.h"
#include "analysis/SourceFileInfo.h"
#include "codemodel/CodeUnit.h"
#include "codemodel/SymbolsLockState.h"
#include "editors/CGenericEditorView.h"
#include "editors/VemtoDoc.h"
#include "webmodel/JsFileUnit.h"
#include "webmodel/PageElementIndex.h"
#include "platform/TickClock.h"
#include "project/AdmFile.h"
#include "project/AdmJavaSource.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "shell/kit/PromptService.h"
#include "shell/FrameNavigation.h"
#include "shell/ShellIds.h"
#include "shell/kit/PackageManagerTreeCtrl.h"
#include "webmodel/JsTypeLibrary.h"
#include "support/SanitizerSlowdown.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <atomic>
#include <functional>

namespace {

using Sci = QsciScintillaBase;

const char kPage[] = "<html>\n"
                     "<body>\n"
                     "  <ul>\n"
                     "    <li>one</li>\n"
                     "  </ul>\n"
                     "</body>\n"
                     "</html>\n";
const char kScript[] = "function area(width, height) {\n"
                       "    var product = width * height;\n"
                       "    return product;\n"
                       "}\n";
const char kClass[] = "public class Main {\n"
                      "}\n";

// "LABEL@LINE" per item in display order.
QStringList itemsOf(const TagOutlineFrame& view)
{
    QStringList items;
    for (QTreeWidgetItem* item = view.tree()->topLevelItemCount() ? view.tree()->topLevelItem(0) : nullptr; item;
         item = PackageManagerTreeCtrl::nextInDisplayOrder(item)) {
        const TagObject* tag = view.tagObjectOf(item);
        items << QStringLiteral("%1@%2").arg(item->text(0)).arg(tag ? tag->line : 0);
    }
    return items;
}

class WebOutlinesTest : public OffscreenProgramTest
{
protected:
    void SetUp() override
    {
        loadBuiltinJsTypes();
        TickClock::setSource([this] { return qint64(now.load()); });
        OffscreenProgramTest::SetUp();
        root = work.path() + QStringLiteral("/W");
        writeFile(root + QStringLiteral("/src/index.html"), kPage);
        writeFile(root + QStringLiteral("/src/app.js"), kScript);
        writeFile(root + QStringLiteral("/src/Main.java"), kClass);
        const QString workspace = writeOneProjectWorkspace(work.path(), QStringLiteral("W"), { false, false });
        ASSERT_FALSE(workspace.isEmpty());
        ASSERT_TRUE(frame->openWorkspaceOrProject(workspace));
        // The project's first parse pass ends before the tests edit: a pass still running
        // would refresh an outline at its end, as if the typing pause had come.
        AdmProject* project = frame->activeProject();
        ASSERT_NE(project, nullptr);
        project->waitForBackgroundParsing();
        ASSERT_TRUE(QTest::qWaitFor([&] { return project->parseDoneEvent().isSet(); }, 60000 * kSanitizerSlowdown));
        outlines = frame->outlinePane();
        ASSERT_NE(outlines, nullptr);
    }
    void TearDown() override
    {
        OffscreenProgramTest::TearDown();
        TickClock::resetSource();
    }

    CGenericEditorView* open(const QString& name)
    {
        ShellDocument* document = FrameNavigation::openOrActivate(*frame, root + QStringLiteral("/src/") + name);
        auto* view = document ? dynamic_cast<CGenericEditorView*>(FrameNavigation::editorOf(document)) : nullptr;
        if (!view)
            return nullptr;
        view->SendMessage(Sci::SCI_COLOURISE, 0, -1);
        // The hidden window activates nothing: the editor gets the focus as a click gives it.
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(view, &focus);
        return view;
    }
    // A pause after the edits, then the program's idle step.
    void pauseAndIdle()
    {
        now += 1500;
        app.OnIdle();
        QApplication::processEvents();
    }
    void insertAtLine(CGenericEditorView* view, int line, const char* text)
    {
        now += 10;
        view->SendMessage(Sci::SCI_INSERTTEXT, view->SendMessage(Sci::SCI_POSITIONFROMLINE, line), text);
    }

    std::atomic<qint64> now{ 1000001 };
    PanOutlines* outlines = nullptr;
    QString root;
};

TEST_F(WebOutlinesTest, APageShowsItsTagsFollowsEditsAndTheCaretAndGoesToMovedTags)
{
    CGenericEditorView* view = open(QStringLiteral("index.html"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(outlines->mode(), PanOutlines::ModeTagView);
    PanTagView* tags = outlines->tagView();
    tags->refreshTags();
    EXPECT_EQ(itemsOf(*tags), QStringList({ "<html>@1", "<body>@2", "<ul>@3", "<li>@4" }));

    // An edit shows after a pause in the typing, without the view getting the focus.
    insertAtLine(view, 4, "    <li>two</li>\n");
    app.OnIdle();
    EXPECT_EQ(itemsOf(*tags).size(), 4) << "not while the user types";
    pauseAndIdle();
    EXPECT_EQ(itemsOf(*tags), QStringList({ "<html>@1", "<body>@2", "<ul>@3", "<li>@4", "<li>@5" }));

    // The caret selects the tag it is in.
    view->SendMessage(Sci::SCI_GOTOPOS, view->SendMessage(Sci::SCI_FINDCOLUMN, 4, 10));
    emit view->SCN_UPDATEUI(1);
    ASSERT_NE(tags->tree()->currentItem(), nullptr);
    EXPECT_EQ(tags->tree()->currentItem()->text(0), QStringLiteral("<li>"));
    EXPECT_EQ(tags->tagObjectOf(tags->tree()->currentItem())->line, 5);

    // Lines added above since the parse: a double click still lands on the tag.
    insertAtLine(view, 0, "<!-- a -->\n<!-- b -->\n");
    QTreeWidgetItem* ul = tags->tagItemAt(3, 3);
    ASSERT_NE(ul, nullptr);
    emit tags->tree()->itemDoubleClicked(ul, 0);
    const long caret = view->SendMessage(Sci::SCI_GETCURRENTPOS);
    EXPECT_EQ(view->SendMessage(Sci::SCI_LINEFROMPOSITION, caret), 4);
    EXPECT_EQ(view->SendMessage(Sci::SCI_GETCOLUMN, caret), 2);
}

// A double click on a tag as a user makes it: the caret goes to the tag and the keyboard
// stays with the editor, as after a double click in the class view.
TEST_F(WebOutlinesTest, ADoubleClickedTagHandsTheFocusToTheEditor)
{
    frame->resize(1000, 700);
    frame->show();
    QApplication::setActiveWindow(frame);
    CGenericEditorView* view = open(QStringLiteral("index.html"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(outlines->mode(), PanOutlines::ModeTagView);
    PanTagView* tags = outlines->tagView();
    frame->showPane(ShellIds::PaneOutline);
    QTreeWidgetItem* li = tags->tagItemAt(4, 6);
    ASSERT_NE(li, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tags->tree()->isVisible(); }, 10000));
    tags->tree()->scrollToItem(li);
    const QPoint at = tags->tree()->visualItemRect(li).center();
    // Through the window system, as the mouse's presses and releases come.
    QWindow* window = frame->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint inWindow = tags->tree()->viewport()->mapTo(frame, at);
    QTest::mouseClick(window, Qt::LeftButton, {}, inWindow);
    QApplication::processEvents();
    ASSERT_TRUE(tags->tree()->hasFocus());
    QTest::mouseDClick(window, Qt::LeftButton, {}, inWindow);
    QTest::qWait(400); // what the tree's timers do after the clicks
    const long caret = view->SendMessage(Sci::SCI_GETCURRENTPOS);
    EXPECT_EQ(view->SendMessage(Sci::SCI_LINEFROMPOSITION, caret), 3);
    EXPECT_EQ(view->SendMessage(Sci::SCI_GETCOLUMN, caret), 4);
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(focused == view || view->isAncestorOf(focused)) << (focused ? focused->metaObject()->className() : "no focus");
    // The tree takes clicks again afterwards.
    EXPECT_TRUE(tags->tree()->isEnabled());
}

TEST_F(WebOutlinesTest, AScriptsOutlineFollowsItsEdits)
{
    CGenericEditorView* view = open(QStringLiteral("app.js"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(outlines->mode(), PanOutlines::ModeJsView);
    PanJsView* script = outlines->jsView();
    script->Refresh(false);
    EXPECT_EQ(itemsOf(*script), QStringList({ "area(width,height)@1", "product@2" }));
    // A constructor's fields named as its parameters are not listed under it.
    insertAtLine(view, 4, "function added(q) {\n}\nfunction Point(x, y) {\n    this.x = x;\n    this.y = y;\n}\n");
    pauseAndIdle();
    EXPECT_EQ(itemsOf(*script), QStringList({ "area(width,height)@1", "product@2", "added(q)@5", "Point(x,y)@7" }));
}

// Edits closed without saving: the project's parse brings the file's model back to the text on
// disk, for a script, a page and a Java class alike, so that the outline and the lists show
// what the file holds.
TEST_F(WebOutlinesTest, EditsDiscardedAtCloseLeaveTheModelOfTheFileOnDisk)
{
    struct Case
    {
        const char* file;
        int line; // where the edit goes, 0-based
        const char* text;
        // Whether the file's model holds the edit.
        std::function<bool(SourceFileInfo&)> showsEdit;
    };
    const auto scriptItems = [](SourceFileInfo& info) {
        PanJsView view(OutlineServices::quiet());
        view.ShowUnit(info.getJsFileUnit().get());
        return itemsOf(view);
    };
    const auto pageItems = [](SourceFileInfo& info) {
        PanTagView view(OutlineServices::quiet());
        view.ShowPage(info.getPageElements().get());
        return itemsOf(view);
    };
    const Case cases[] = {
        { "app.js", 4, "function unsaved(q) {\n}\n",
          [&](SourceFileInfo& info) { return scriptItems(info).contains(QStringLiteral("unsaved(q)@5")); } },
        { "index.html", 4, "    <li>unsaved</li>\n",
          [&](SourceFileInfo& info) { return pageItems(info).size() == 5; } },
        { "Main.java", 2, "class Unsaved {\n}\n",
          [](SourceFileInfo& info) {
              SymbolsLockState::WriteLock lock(getSymbolsLockState());
              return bool(info.lookupIdentifierInTheSameScope(String(QStringLiteral("Unsaved")), CodeUnit::KindClass, 1, false));
          } },
    };
    AdmProject* project = frame->workspace()->projects().front().get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = root + QStringLiteral("/src/") + QLatin1String(c.file);
        AdmFile* file = project->findSourceFile(path);
        ASSERT_NE(file, nullptr);
        ASSERT_NE(file->getJavaSource(), nullptr);
        SourceFileInfo& info = file->getJavaSource()->info();
        CGenericEditorView* view = open(QLatin1String(c.file));
        ASSERT_NE(view, nullptr);
        insertAtLine(view, c.line, c.text);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                pauseAndIdle();
                return c.showsEdit(info);
            },
            10000))
            << "the editor's parse shows the edit";

        prompts.answers = { PromptService::IDNO }; // "Don't Save"
        auto* child = qobject_cast<QMdiSubWindow*>(view->GetDocument()->parent());
        ASSERT_NE(child, nullptr);
        ASSERT_TRUE(child->close());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !c.showsEdit(info); }, 10000)) << "the model still holds the discarded edit";
    }
}

// The caret in a script selects the definition it is at in the script's outline.
TEST_F(WebOutlinesTest, TheScriptOutlineFollowsTheCaret)
{
    CGenericEditorView* view = open(QStringLiteral("app.js"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(outlines->mode(), PanOutlines::ModeJsView);
    PanJsView* script = outlines->jsView();
    script->Refresh(false);
    ASSERT_EQ(itemsOf(*script), QStringList({ "area(width,height)@1", "product@2" }));
    const struct {
        int line, column; // 0-based caret place
        const char* selected;
    } cases[] = { { 2, 8, "product" }, { 0, 20, "area(width,height)" }, { 1, 20, "product" } };
    for (const auto& c : cases) {
        view->SendMessage(Sci::SCI_GOTOPOS, view->SendMessage(Sci::SCI_FINDCOLUMN, c.line, c.column));
        emit view->SCN_UPDATEUI(1);
        ASSERT_NE(script->tree()->currentItem(), nullptr) << c.line;
        EXPECT_EQ(script->tree()->currentItem()->text(0), QLatin1String(c.selected)) << c.line << ':' << c.column;
    }
}

} // namespace

namespace {

constexpr int kErrorIndicator = 9;

int markedPlaces(CGenericEditorView& view)
{
    int marked = 0;
    const long length = view.SendMessage(Sci::SCI_GETLENGTH);
    for (long p = 0; p < length; ++p)
        marked += view.SendMessage(Sci::SCI_INDICATORVALUEAT, kErrorIndicator, p) != 0;
    return marked;
}

// A page read again from disk: the outline, the error marks and the file's error state follow
// the new text at once, with no edit and no pause in between.
TEST_F(WebOutlinesTest, AReloadedPageShowsItsNewTagsMarksAndErrorStateAtOnce)
{
    const QString path = root + QStringLiteral("/src/index.html");
    writeFile(path, "<html>\n<body>\n  <button>a</button>\n  <p>a < b</p>\n</body>\n</html>\n");
    CGenericEditorView* view = open(QStringLiteral("index.html"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(outlines->mode(), PanOutlines::ModeTagView);
    PanTagView* tags = outlines->tagView();
    tags->refreshTags();
    ASSERT_EQ(itemsOf(*tags), QStringList({ "<html>@1", "<body>@2", "<button>@3", "<p>@4" }));
    AdmFile* node = frame->activeProject()->findSourceFile(path);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            pauseAndIdle();
            return markedPlaces(*view) > 0 && node->getJavaSource()->hasErrors();
        },
        10000))
        << "the wrong tag is marked";

    writeFile(path, "<html>\n<body>\n  <button>a</button>\n  <button>b</button>\n</body>\n</html>\n");
    prompts.answers = { PromptService::IDYES };
    ASSERT_TRUE(frame->routeCommand(ShellIds::ID_RELOAD_FROM_DISK));
    EXPECT_EQ(itemsOf(*tags), QStringList({ "<html>@1", "<body>@2", "<button>@3", "<button>@4" }));
    // The check runs in the background: its result shows on the next idle steps, the clock
    // standing still.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            app.OnIdle();
            QApplication::processEvents();
            return markedPlaces(*view) == 0 && !node->getJavaSource()->hasErrors();
        },
        10000))
        << markedPlaces(*view) << " marked places; errors " << node->getJavaSource()->hasErrors();
}

} // namespace
