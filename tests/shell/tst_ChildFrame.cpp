// The editor's child frame: the tab colour, the quick search of its toolbar, F1, the split
// into two views of one text and the overview ruler's column.

#include "OffscreenProgramTest.h"

#include "editors/COverviewRuler.h"
#include "editors/CJavaBaseView.h"
#include "shell/AccelTable.h"
#include "shell/CChildFrame.h"
#include "shell/CMyDynSplitterWnd.h"
#include "shell/CMyMainSplitterWnd.h"
#include "shell/ChildFrameSearch.h"
#include "shell/ShellIds.h"
#include "shell/kit/VemtoDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QPointer>
#include <QTest>
#include <QToolBar>

#include <Qsci/qsciscintillabase.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using S = QsciScintillaBase;

// The expected values fit taking 20 off and keeping the result within 0 to 215: 10 would give -10
// and becomes 0, 100 gives 80, and 250 would give 230 but stops at 215.
TEST(ChildFrameTabColor, ChannelsMoveDownBy20AndStayInRange)
{
    const struct { int in; int out; } cases[] = { { 0, 0 }, { 10, 0 }, { 19, 0 }, { 20, 0 }, { 100, 80 }, { 235, 215 }, { 250, 215 }, { 255, 215 } };
    for (const auto& c : cases) {
        // Only red varies. Green stays at 100 and blue at 250, so they must come out as 80 and 215
        // in each case, which shows that the channels are treated separately.
        const QColor got = CChildFrame::tabColorOf(QColor(c.in, 100, 250));
        EXPECT_EQ(got.red(), c.out) << c.in;
        EXPECT_EQ(got.green(), 80);
        EXPECT_EQ(got.blue(), 215);
    }
}

namespace {

// Shows the main frame at a fixed size, because the tests depend on laid-out widths, scrolling and
// keyboard focus, which a hidden window does not provide reliably.
class ChildFrameTest : public OffscreenProgramTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, since it creates the frame that the next lines use.
        OffscreenProgramTest::SetUp();
        frame->resize(1000, 700);
        frame->show();
    }
    void TearDown() override
    {
        // Takes back a help opener that a test may have set, as that opener refers to the test's
        // local variables.
        VemtoDialog::setHelpOpener(nullptr);
        OffscreenProgramTest::TearDown();
    }
    // Opens the text as a new file and returns its child frame, or null when the file did not
    // open. The counter gives Text1.txt, Text2.txt and so on, so several calls in one test open
    // different documents.
    CChildFrame* open(const QByteArray& text)
    {
        if (!openFile(QStringLiteral("Text%1.txt").arg(++files), text))
            return nullptr;
        CChildFrame* child = frame->activeChildFrame();
        if (child)
            child->resize(800, 600);
        // Lets the resize and the layout take effect, so that the caller can measure and scroll
        // right away.
        QApplication::processEvents();
        return child;
    }
    // Returns null for a widget that is not a Scintilla editor, so callers check the result where
    // that could happen.
    static S* editorOf(QWidget* w) { return qobject_cast<S*>(w); }
    static QByteArray lines(int count)
    {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += "line " + QByteArray::number(i) + "\n";
        return text;
    }

    int files = 0;
};

} // namespace

// Checks an editor frame before any split: one row, whose pane is the document's own view.
TEST_F(ChildFrameTest, AnEditorFrameHasTheToolbarTheSplittersAndTheFullPathAsTabTip)
{
    CChildFrame* child = open("hello\n");
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(child->isEditorFrame());
    ASSERT_NE(child->toolbar(), nullptr);
    EXPECT_EQ(child->toolbar()->objectName(), QStringLiteral("ChildFrame Toolbar"));
    EXPECT_EQ(child->searchBox()->property("controlId").toInt(), 1264);
    EXPECT_EQ(child->GetActiveSplitterPane(), child->document()->view());
    EXPECT_EQ(child->tabToolTip(), child->document()->path());
    EXPECT_EQ(child->dynamicSplitter()->rowCount(), 1);
}

// Compares the buttons with a table in order, then clicks several of them and checks that the text
// changes as their labels promise.
TEST_F(ChildFrameTest, TheToolbarHoldsItsButtonsEachNamedForWhatItRuns)
{
    CChildFrame* child = open("hello world\nsecond line\n");
    ASSERT_NE(child, nullptr);
    auto* view = qobject_cast<S*>(child->document()->view());
    ASSERT_NE(view, nullptr);
    struct Button {
        int id;
        const char* label; // what the button's text says
    };
    const Button buttons[] = {
        { 16183, "Toggle Breakpoint" }, { 36172, "Toggle Bookmark" }, { 16238, "Back" }, { 16239, "Forward" },
        { 16213, "Search Next" }, { 16214, "Search Previous" }, { 16886, "Match Case" }, { 16887, "Wrap File" },
        { 16065, "Find" }, { 16066, "Replace" }, { 16068, "Go To Line" }, { 57643, "Undo" }, { 57644, "Redo" },
        { 16009, "Comment" }, { 16232, "Uncomment" }, { 16236, "Collapse All Comment" }, { 16222, "Expand All Comment" },
        { 35008, "Decrease Indent" }, { 35007, "Increase Indent" }, { 36114, "Anchor Mode" }, { 35004, "Upper Case" },
        { 35005, "Lower Case" }, { 35006, "Capitalize" }, { 35011, "Invert Case" }, { 35064, "Reindent" },
    };
    // Separators and entries without a command id, which do not belong in the table, are left out.
    QList<QAction*> actions;
    for (QAction* a : child->toolbar()->actions())
        if (!a->isSeparator() && a->data().isValid())
            actions << a;
    // Must hold before the loop below, which uses one index for both lists.
    ASSERT_EQ(actions.size(), int(std::size(buttons)));
    for (int i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(actions[i]->data().toInt(), buttons[i].id) << i;
        // Removes the shortcut marker and the dots that announce a dialog, so that "&Find..."
        // would compare equal to "Find".
        EXPECT_EQ(actions[i]->text().remove(QLatin1Char('&')).remove(QStringLiteral("...")), QString::fromLatin1(buttons[i].label))
            << buttons[i].id;
    }
    // Clicks run what the labels say.
    auto click = [&](int id) {
        // A button's enabled state is as old as the last refresh, and a click on a disabled button
        // does nothing. Hence the refresh and the check come before the click.
        frame->updateCommandUI();
        QAction* a = frame->action(id);
        ASSERT_TRUE(a->isEnabled()) << id;
        QTest::mouseClick(child->toolbar()->widgetForAction(a), Qt::LeftButton);
    };
    auto text = [&] {
        // Scintilla ends the copied text with a zero byte, so the buffer has one byte more than
        // the text and that byte is cut off again. The 24 bytes of the opening text need a buffer
        // of 25.
        const long length = view->SendScintilla(S::SCI_GETLENGTH);
        QByteArray bytes(length + 1, '\0');
        view->SendScintilla(S::SCI_GETTEXT, length + 1, bytes.data());
        bytes.chop(1);
        return bytes;
    };
    // Selects "hello". The clicks below work on this selection in pairs, where the second undoes
    // the first: upper and lower case, then more and less indent.
    view->SendScintilla(S::SCI_SETSEL, 0, 5);
    click(35004);
    EXPECT_EQ(text(), QByteArray("HELLO world\nsecond line\n"));
    click(35005);
    EXPECT_EQ(text(), QByteArray("hello world\nsecond line\n"));
    click(35007);
    // Either a blank or a tab is accepted, because the indent character depends on the editor's
    // settings.
    EXPECT_TRUE(text().startsWith(" ") || text().startsWith("\t")) << text().constData();
    click(35008);
    EXPECT_TRUE(text().startsWith("hello")) << text().constData();
    // Bookmarks belong to a workspace: without one the button is disabled.
    frame->updateCommandUI();
    EXPECT_FALSE(frame->action(36172)->isEnabled());
    QStringList shown;
    // Answers the dialog in place of a user by noting its class name and rejecting it, so the test
    // does not hang in a modal dialog.
    prompts.onDialog = [&shown](QDialog* dialog) {
        shown << QString::fromLatin1(dialog->metaObject()->className());
        return int(QDialog::Rejected);
    };
    click(16068);
    EXPECT_EQ(shown, QStringList{ QStringLiteral("DlgGotoLine") });
}

// Searching next first takes a short selection over into the search box. The 300 letters give room
// for a selection on either side of the limit.
TEST_F(ChildFrameTest, SearchNextTakesSelectionsUpTo255CharactersAndIsDisabledWhileEmpty)
{
    CChildFrame* child = open(QByteArray(300, 'a') + "\nfind me\n");
    ASSERT_NE(child, nullptr);
    S* editor = editorOf(child->GetActiveSplitterPane());
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(frame->queryCommand(ShellIds::ID_SEARCH_NEXT).enabled);
    EXPECT_FALSE(frame->queryCommand(ShellIds::ID_SEARCH_PREVIOUS).enabled);
    // With an empty box the command is refused as well as shown disabled.
    EXPECT_FALSE(frame->routeCommand(ShellIds::ID_SEARCH_NEXT));
    // The toolbar's button follows the box's text at once.
    child->searchBox()->setEditText(QStringLiteral("find"));
    EXPECT_TRUE(frame->action(ShellIds::ID_SEARCH_NEXT)->isEnabled());
    child->searchBox()->setEditText(QString());
    EXPECT_FALSE(frame->action(ShellIds::ID_SEARCH_NEXT)->isEnabled());

    // Some text has to be in the box, or the command would be refused before it looks at the
    // selection. The selection then replaces this text.
    child->searchBox()->setEditText(QStringLiteral("x"));
    // Positions 0 to 255 hold 255 characters, the longest selection that is still taken.
    editor->SendScintilla(S::SCI_SETSEL, 0UL, 255L);
    ASSERT_TRUE(frame->routeCommand(ShellIds::ID_SEARCH_NEXT));
    EXPECT_EQ(child->searchBox()->currentText(), QString(255, QLatin1Char('a')));
    EXPECT_TRUE(frame->queryCommand(ShellIds::ID_SEARCH_NEXT).enabled);

    child->searchBox()->setEditText(QStringLiteral("find"));
    editor->SendScintilla(S::SCI_SETSEL, 0UL, 256L);
    frame->routeCommand(ShellIds::ID_SEARCH_NEXT);
    EXPECT_EQ(child->searchBox()->currentText(), QStringLiteral("find")); // 256: left out
    // and the box's text was searched: "find" of line 2 is selected
    EXPECT_EQ(editor->SendScintilla(S::SCI_GETSELECTIONSTART), 301);
    EXPECT_EQ(editor->SendScintilla(S::SCI_GETSELECTIONEND), 305);
}

// The text has "Alpha" at 0 and "alpha" at 11, after the 11 bytes of the first line, so the
// position found tells which of the two matched.
TEST_F(ChildFrameTest, QuickSearchFollowsCaseAndWrapAndMarksNotFound)
{
    CChildFrame* child = open("Alpha beta\nalpha gamma\n");
    ASSERT_NE(child, nullptr);
    S* editor = editorOf(child->GetActiveSplitterPane());
    ChildFrameSearch* search = child->quickSearch();
    search->box()->setEditText(QStringLiteral("alpha"));
    editor->SendScintilla(S::SCI_SETSEL, 0UL, 0L);
    EXPECT_TRUE(search->quickSearch(true, -1));
    EXPECT_EQ(editor->SendScintilla(S::SCI_GETSELECTIONSTART), 0); // case ignored
    // The option is a switch: sending the command once turns case matching on for the rest of the
    // test.
    frame->routeCommand(ShellIds::ID_QUICK_MATCH_CASE);
    EXPECT_TRUE(frame->queryCommand(ShellIds::ID_QUICK_MATCH_CASE).checked);
    // Starts at 0 again, but now passes over the capital A and stops at the second line.
    EXPECT_TRUE(search->quickSearch(true, 0));
    EXPECT_EQ(editor->SendScintilla(S::SCI_GETSELECTIONSTART), 11);
    // From past the last match: wrap finds it again, without wrap nothing is found.
    EXPECT_TRUE(search->quickSearch(true, 12));
    EXPECT_EQ(editor->SendScintilla(S::SCI_GETSELECTIONSTART), 11);
    // Wrapping was on until here, as the search from 12 has just shown; this command turns it off.
    frame->routeCommand(ShellIds::ID_QUICK_WRAP_FILE);
    EXPECT_FALSE(search->quickSearch(true, 12));
    EXPECT_FALSE(search->lastFound());
    // Backward from the end finds the last match.
    EXPECT_TRUE(search->quickSearch(false, 23));
    EXPECT_EQ(editor->SendScintilla(S::SCI_GETSELECTIONSTART), 11);
}

// The start position is kept while the user types, so a longer text is searched for from the same
// place again and not from the last match.
TEST_F(ChildFrameTest, TypingInTheBoxSearchesFromWhereTheSelectionWasAndEnterGoesOn)
{
    CChildFrame* child = open("one two\ntwo three\ntwo\n");
    ASSERT_NE(child, nullptr);
    S* editor = editorOf(child->GetActiveSplitterPane());
    editor->SendScintilla(S::SCI_SETSEL, 4UL, 4L);
    QComboBox* box = child->searchBox();
    // The event is sent straight to the box, so the test does not depend on the window really
    // getting the focus.
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(box, &in);
    EXPECT_EQ(child->quickSearch()->searchStart(), 4);
    // "tw" matches at the caret itself, position 4, so the selection runs from 4 to 6.
    QTest::keyClicks(box, QStringLiteral("tw"));
    EXPECT_EQ(editor->SendScintilla(S::SCI_GETSELECTIONSTART), 4);
    EXPECT_EQ(editor->SendScintilla(S::SCI_GETSELECTIONEND), 6);
    // The box now holds "two t". At 4 the word is followed by a line end, so the match moves on to
    // 8, where the second line begins.
    QTest::keyClicks(box, QStringLiteral("o t"));
    EXPECT_EQ(editor->SendScintilla(S::SCI_GETSELECTIONSTART), 8); // "two t" first starts on line 2
    QTest::keyClicks(box, QStringLiteral("x"));
    EXPECT_FALSE(child->quickSearch()->lastFound());
    // Leaving the box keeps the text in the history and forgets the start.
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(box, &out);
    EXPECT_EQ(child->quickSearch()->searchStart(), -1);
    // The text is kept although its last search found nothing.
    EXPECT_EQ(box->itemText(0), QStringLiteral("two tx"));
}

// Adding "one" again moves it to the front instead of storing it twice, and the empty text is
// ignored, so four calls leave two entries.
TEST_F(ChildFrameTest, TheSearchHistoryKeepsOneEntryPerTextNewestFirst)
{
    CChildFrame* child = open("x\n");
    ASSERT_NE(child, nullptr);
    ChildFrameSearch* search = child->quickSearch();
    search->addToHistory(QStringLiteral("one"));
    search->addToHistory(QStringLiteral("two"));
    search->addToHistory(QString());
    search->addToHistory(QStringLiteral("one"));
    QComboBox* box = child->searchBox();
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), QStringLiteral("one"));
    EXPECT_EQ(box->itemText(1), QStringLiteral("two"));
    EXPECT_EQ(box->currentText(), QStringLiteral("one"));
}

// F1 over an editor is the key table's: the help contents by default. Only when the user's
// table leaves F1 free does the editor answer it with the editing help. Ctrl+F1 opens neither.
TEST_F(ChildFrameTest, F1OpensTheHelpTheKeyTableGivesItElseTheEditingHelp)
{
    // Filters by command, not by key, so the help contents command has no key at all in this
    // table.
    QList<Accel> withoutF1 = AccelTable::defaults();
    withoutF1.removeIf([](const Accel& accel) { return accel.command == ShellIds::ID_HELP_CONTENTS; });
    struct Row {
        const char* name;
        QList<Accel> table;
        const char* page;
    };
    const Row rows[] = {
        { "the default table", AccelTable::defaults(), "Welcome.html" },
        { "a table that leaves F1 free", withoutF1, "CodeEditing.html" },
    };
    CChildFrame* child = open("x\n");
    ASSERT_NE(child, nullptr);
    QStringList pages;
    // Collects the requested pages instead of opening a help window. The fixture's TearDown
    // removes the opener again.
    VemtoDialog::setHelpOpener([&](const QString& page) { pages << page; });
    QWidget* view = child->GetActiveSplitterPane();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frame->setAccelerators(row.table);
        pages.clear();
        // Ctrl+F1 comes first, while the list is still empty, so a page opened by it cannot be
        // mistaken for the one that F1 opens.
        QTest::keyClick(view, Qt::Key_F1, Qt::ControlModifier);
        EXPECT_TRUE(pages.isEmpty());
        QTest::keyClick(view, Qt::Key_F1);
        // Exactly one page: when the key table handles F1, the editor must not answer the same key
        // press as well.
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages.first().endsWith(QLatin1String(row.page))) << pages.first().toStdString();
    }
}

// Splits a scrolled editor and checks that the new pane starts at the same line, shares the text
// and can be removed again.
TEST_F(ChildFrameTest, ASplitAtLine500ShowsItInBothViewsWhichShareTheText)
{
    CChildFrame* child = open(lines(1000));
    ASSERT_NE(child, nullptr);
    S* upper = editorOf(child->GetActiveSplitterPane());
    upper->SendScintilla(S::SCI_SETFIRSTVISIBLELINE, 500);
    upper->SendScintilla(S::SCI_GOTOPOS, upper->SendScintilla(S::SCI_POSITIONFROMLINE, 510));
    ASSERT_EQ(upper->SendScintilla(S::SCI_GETFIRSTVISIBLELINE), 500);
    CMyDynSplitterWnd* dyn = child->dynamicSplitter();
    ASSERT_TRUE(dyn->SplitRow(200));
    ASSERT_EQ(dyn->rowCount(), 2);
    S* lower = editorOf(dyn->pane(1));
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(dyn->pane(0), upper);
    EXPECT_EQ(lower->SendScintilla(S::SCI_GETFIRSTVISIBLELINE), 500);
    EXPECT_EQ(upper->SendScintilla(S::SCI_GETFIRSTVISIBLELINE), 500);
    EXPECT_EQ(child->GetActiveSplitterPane(), upper); // the caret stays above
    // A refused split returns false and changes nothing: the pane and row checks that follow still
    // rely on two rows.
    EXPECT_FALSE(dyn->SplitRow(100));                  // two rows at most
    // One text: an edit in the lower view shows in the upper one and modifies the document.
    lower->SendScintilla(S::SCI_INSERTTEXT, 0UL, "new ");
    // Equal lengths after an insertion in one view show that both work on the same text, not on
    // copies.
    EXPECT_EQ(upper->SendScintilla(S::SCI_GETLENGTH), lower->SendScintilla(S::SCI_GETLENGTH));
    EXPECT_TRUE(child->document()->isModified());
    // The lower pane takes the commands once it has the focus.
    lower->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(child->GetActiveSplitterPane(), lower);
    // The lower pane is the active one at this moment, so removing it also has to make the upper
    // one active again.
    dyn->Unsplit();
    EXPECT_EQ(dyn->rowCount(), 1);
    EXPECT_EQ(child->GetActiveSplitterPane(), upper);
    // The document closes cleanly after its second view went (and with one still there).
    ASSERT_TRUE(dyn->SplitRow(150));
    child->closeWithoutPrompt();
    QApplication::processEvents();
}

// The main splitter holds the editing area at index 0 and the ruler's column at index 1, and their
// widths together fill it.
TEST_F(ChildFrameTest, TheRulerColumnTakesSevenPixelsUnlessHiddenOrTooNarrow)
{
    CChildFrame* child = open("x\n");
    ASSERT_NE(child, nullptr);
    auto* ruler = new QWidget;
    // A plain widget is enough, as just the column's width and the replacement are looked at. The
    // frame takes it over and deletes it when another is set.
    child->setOverviewRuler(ruler);
    EXPECT_EQ(child->overviewRuler(), ruler);
    CMyMainSplitterWnd* main = child->mainSplitter();
    QApplication::processEvents();
    const int width = main->width();
    // Makes sure that the layout has taken place; on a splitter without a real width the sums
    // below would prove nothing.
    ASSERT_GT(width, 100);
    EXPECT_EQ(main->sizes().value(1), CChildFrame::RulerWidth);
    EXPECT_EQ(main->sizes().value(0), width - CChildFrame::RulerWidth);
    EXPECT_EQ(ruler->parentWidget()->width(), CChildFrame::RulerWidth);
    child->setRulerShown(false);
    EXPECT_EQ(main->sizes().value(0), width);
    EXPECT_EQ(child->dynamicSplitter()->width(), width);
    child->setRulerShown(true);
    // The editing width is what the column leaves over and does not go below zero: with a seven
    // pixel column, 5 and 7 give 0, and 8 gives 1.
    EXPECT_EQ(main->editingWidthFor(5), 0);
    EXPECT_EQ(main->editingWidthFor(CChildFrame::RulerWidth), 0);
    EXPECT_EQ(main->editingWidthFor(CChildFrame::RulerWidth + 1), 1);
    // A second ruler replaces the first.
    QPointer<QWidget> first = ruler;
    child->setOverviewRuler(new QWidget);
    EXPECT_TRUE(first.isNull());
}

// Covers both ways the setting takes effect: on frames that are already open, through the main
// frame's call, and on a frame created later.
TEST_F(ChildFrameTest, ShowChildFrameToolbarsFollowsTheSettingInEveryEditorFrame)
{
    CChildFrame* first = open("1\n");
    CChildFrame* second = open("2\n");
    ASSERT_TRUE(first && second);
    // The setting belongs to a shared instance, not to this test's frame, so it is switched on
    // again further down.
    CGlobalSetting::getInstance()->showChildFrameToolbar = false;
    frame->ShowChildFrameToolbars();
    EXPECT_TRUE(first->toolbar()->isHidden());
    EXPECT_TRUE(second->toolbar()->isHidden());
    // A frame made while it is off starts without its toolbar.
    CChildFrame* third = open("3\n");
    EXPECT_TRUE(third->toolbar()->isHidden());
    CGlobalSetting::getInstance()->showChildFrameToolbar = true;
    frame->ShowChildFrameToolbars();
    EXPECT_FALSE(first->toolbar()->isHidden());
    EXPECT_FALSE(third->toolbar()->isHidden());
}

// A text file's frame returns null for its ruler, so code that asks for one has to check.
TEST_F(ChildFrameTest, OnlyJavaEditorsGetAnOverviewRulerOnTheirDocumentsView)
{
    CChildFrame* text = open("plain\n");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->overviewRuler(), nullptr);

    ASSERT_NE(openFile(QStringLiteral("A.java"), "class A {}\n"), nullptr);
    CChildFrame* java = frame->activeChildFrame();
    ASSERT_NE(java, nullptr);
    auto* ruler = qobject_cast<COverviewRuler*>(java->overviewRuler());
    ASSERT_NE(ruler, nullptr);
    // Both sides are compared as QWidget pointers; the ruler must be attached to the document's
    // own view rather than to a second one from a split.
    EXPECT_EQ(static_cast<QWidget*>(ruler->editor()), java->document()->view());
}

// A view's background tasks read its document, so a frame destroys its views, both halves of
// a split included, before the document: for every kind of editor, whether the frame closes
// or goes with the main window at the program's end.
TEST_F(ChildFrameTest, AFrameDestroysItsViewsBeforeTheirDocument)
{
    const struct { const char* name; const char* text; } kinds[] = {
        { "Notes.txt", "some text\n" },
        { "Item.java", "public class Item {\n    int n;\n    int twice() { int k = n; return k * 2; }\n}\n" },
        { "page.jsp", "<%@ page import=\"java.util.*\" %>\n<html><body><% List<String> l = new ArrayList<String>(); %></body></html>\n" },
        { "page.html", "<html><body><p>hi</p><script>var a = 1;</script></body></html>\n" },
        { "code.js", "function f(a) { return a + 1; }\n" },
        { "look.css", "p { color: red; }\n" },
        { "data.xml", "<?xml version=\"1.0\"?>\n<a><b/></a>\n" },
    };
    // Callbacks keep a reference to a vector in this map. That works because adding more keys to a
    // std::map does not move the values already in it.
    std::map<QString, std::vector<std::string>> order; // per file: what went, in turn
    std::vector<CChildFrame*> toClose;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const QString name = QString::fromLatin1(kind.name);
        ASSERT_NE(openFile(name, kind.text), nullptr);
        CChildFrame* child = frame->activeChildFrame();
        ASSERT_NE(child, nullptr);
        QApplication::processEvents();
        // The split gives each document two views, and both have to be gone before it.
        ASSERT_TRUE(child->dynamicSplitter()->SplitRow(100));
        std::vector<std::string>& went = order[name];
        // The signal comes while the object is being destroyed, so the order of the entries is the
        // order of destruction.
        QObject::connect(child->document(), &QObject::destroyed, [&went] { went.push_back("document"); });
        for (int row = 0; row < child->dynamicSplitter()->rowCount(); ++row)
            QObject::connect(child->dynamicSplitter()->pane(row), &QObject::destroyed, [&went] { went.push_back("view"); });
        // An edit leaves the views' re-check tasks with work when the frame goes.
        if (auto* view = editorOf(child->GetActiveSplitterPane()))
            view->SendScintilla(S::SCI_INSERTTEXT, 0UL, "\n");
        // The map has just gained this file's entry, so its size is the file's number in the list.
        // The 2nd, 4th and 6th are closed one by one; the other four stay open until the program
        // ends.
        if (order.size() % 2 == 0)
            toClose.push_back(child);
    }
    for (CChildFrame* child : toClose)
        child->closeWithoutPrompt();
    QApplication::processEvents();
    // Deletions put off with deleteLater are not carried out by processEvents here, so they are
    // asked for explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Ends the program inside the test, so that the frames still open are destroyed before the
    // comparison and while the map they write to exists.
    app.ExitInstance(0);
    // The two views are not told apart, so either may go first; what matters is that the document
    // is last.
    const std::vector<std::string> expected { "view", "view", "document" };
    for (const auto& kind : kinds)
        EXPECT_EQ(order[QString::fromLatin1(kind.name)], expected) << kind.name;
}
