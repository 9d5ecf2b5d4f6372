// The main frame's find commands and editor switches on real documents: Find Selected Next
// and Find Next, the dialog's tabs, the view switches reaching every editor, the wrap choice,
// the date captions with a fixed clock and the clipboard of a focused editor.

#include "OffscreenProgramTest.h"

#include "editors/VemtoView.h"
#include "editors/ViewSearch.h"
#include "platform/TickClock.h"
#include "rundebug/ui/PanOutputSearch.h"
#include "editors/search/VemtoDlgFindBase.h"
#include "project/CGlobalSetting.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/EditorViewSwitches.h"
#include "shell/FrameNavigation.h"
#include "shell/FrameTextSearch.h"
#include "shell/ShellIds.h"

#include <QScopeGuard>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Runs editor and search commands on the real main frame without a user. The tests open scratch
// files in editors, send command ids through routeCommand (or call the snippet entry and the
// Search pane directly), and read the result back from Scintilla, the find dialog, the clipboard
// or queryCommand. Expected places are byte offsets counted from 0 in the text given to open.
// CGlobalSetting is one shared object, so a switch changed in one test stays changed until
// something sets it again.
class SearchCommandsTest : public OffscreenProgramTest
{
protected:
    VemtoView* open(const QString& name, const QByteArray& text) { return openEditor(name, text); }
    static long selectionStart(VemtoView* view) { return view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART); }
};

TEST_F(SearchCommandsTest, FindSelectedNextTakesTheWordAtTheCaretAndFindNextRepeatsIt)
{
    VemtoView* view = open(QStringLiteral("a.txt"), "alpha beta alpha gamma alpha\n");
    ASSERT_NE(nullptr, view);
    view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, 2); // inside the first "alpha"
    frame->routeCommand(ShellIds::ID_FIND_SELECTED_NEXT);
    // In this text "alpha" stands at 0, 11 and 23. The caret at 2 is inside the first one, so the
    // search must leave the word it was taken from and select the one at 11.
    EXPECT_EQ(11, selectionStart(view));
    EXPECT_EQ(FrameTextSearch::ModeText, frame->textSearch().searchMode());
    frame->routeCommand(ShellIds::ID_FIND_NEXT);
    EXPECT_EQ(23, selectionStart(view));
    // Going back from the hit at 23 must give 11 again. A search that started at the end of the
    // selection would find 23 itself.
    frame->routeCommand(ShellIds::ID_FIND_PREVIOUS);
    EXPECT_EQ(11, selectionStart(view));
    // The text went into the find page's history.
    auto* box = frame->textSearch().findDialog()->GetFirstPage()->findChild<QComboBox*>(QStringLiteral("36050"));
    ASSERT_NE(nullptr, box);
    // Index 0 is the newest history entry, so the word taken from the caret is stored like a typed
    // one.
    EXPECT_EQ(QStringLiteral("alpha"), box->itemText(0));
}

TEST_F(SearchCommandsTest, FindAndReplaceOpenTheirTabsWithTheSelection)
{
    VemtoView* view = open(QStringLiteral("b.txt"), "one two three\n");
    ASSERT_NE(nullptr, view);
    // Bytes 4 to 7 are "two". The Replace tab is page 2 of three and its box has its own object
    // name, so the selection has to reach that page and not just the Find page.
    view->SendMessage(QsciScintillaBase::SCI_SETSEL, 4, 7);
    frame->routeCommand(ShellIds::ID_EDIT_REPLACE);
    VemtoDlgFindBase* dialog = frame->textSearch().findDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(3, dialog->tabs()->count());
    EXPECT_EQ(2, dialog->currentPage());
    EXPECT_EQ(QStringLiteral("two"), dialog->page(2)->findChild<QComboBox*>(QStringLiteral("36072"))->currentText());
    frame->routeCommand(ShellIds::ID_EDIT_FIND);
    EXPECT_EQ(0, dialog->currentPage());
    dialog->hide();
}

TEST_F(SearchCommandsTest, TheFindPageKeepsItsTextClosesOnEscapeAndSearchesOnReturn)
{
    // The reopening step below puts the caret at 0, where it touches "one". With this setting off,
    // that word must not replace the text already in the box.
    CGlobalSetting::getInstance()->searchWordUnderCursor = false;
    VemtoView* view = open(QStringLiteral("k.txt"), "one two one two\n");
    ASSERT_NE(nullptr, view);
    view->SendMessage(QsciScintillaBase::SCI_SETSEL, 4, 7);
    frame->routeCommand(ShellIds::ID_EDIT_FIND);
    VemtoDlgFindBase* dialog = frame->textSearch().findDialog();
    ASSERT_NE(nullptr, dialog);
    QWidget* page = dialog->GetFirstPage();
    auto* box = page->findChild<QComboBox*>(QStringLiteral("36050"));
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(QStringLiteral("two"), box->currentText());

    // Escape in "Find what" closes the dialog; its page is whole when it comes back.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, 0); // nothing selected, nothing handed over
    frame->routeCommand(ShellIds::ID_EDIT_FIND);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(page->isVisible()) << "the page is shown in its tab";
    EXPECT_EQ(QStringLiteral("two"), box->currentText()) << "the last text stays";

    // Return in "Find what" finds the next occurrence from the caret.
    box->setEditText(QStringLiteral("one"));
    view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, 2);
    box->setFocus();
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    // "one" stands at 0 and 8. The caret at 2 is already past the start of the first, so the
    // search goes forward to 8 and does not step back to 0.
    EXPECT_EQ(8, selectionStart(view));
    dialog->hide();
}

TEST_F(SearchCommandsTest, ViewSwitchesReachEveryEditorAndShowTheirState)
{
    VemtoView* first = open(QStringLiteral("c.txt"), "x\n");
    VemtoView* second = open(QStringLiteral("d.txt"), "y\n");
    ASSERT_TRUE(first && second);
    CGlobalSetting* s = CGlobalSetting::getInstance();
    // The expected values are worked out from the state found here, so the test holds whichever
    // way the setting stood. The second routeCommand toggles it back for the tests that follow.
    const bool before = s->showTabsAndSpace;
    frame->routeCommand(ShellIds::ID_VIEW_TABS_AND_SPACES);
    EXPECT_EQ(!before, s->showTabsAndSpace);
    for (VemtoView* view : {first, second})
        EXPECT_EQ(before ? 0 : 1, view->SendMessage(QsciScintillaBase::SCI_GETVIEWWS));
    EXPECT_EQ(!before, frame->queryCommand(ShellIds::ID_VIEW_TABS_AND_SPACES).checked);
    frame->routeCommand(ShellIds::ID_VIEW_TABS_AND_SPACES);
    EXPECT_EQ(before, s->showTabsAndSpace);

    const bool guides = s->indentationGuides;
    frame->routeCommand(ShellIds::ID_VIEW_INDENT_GUIDE);
    // 3 is Scintilla's SC_IV_LOOKBOTH, the guide mode that looks at the lines before and after,
    // and 0 is no guides. The setting itself is only a bool, so this checks its translation into
    // the editor's value.
    EXPECT_EQ(guides ? 0 : 3, second->SendMessage(QsciScintillaBase::SCI_GETINDENTATIONGUIDES));
    frame->routeCommand(ShellIds::ID_VIEW_INDENT_GUIDE);

    // Word wrap and no wrap are a choice and not a toggle: picking one checks it and unchecks the
    // other. The test ends by choosing no wrap, whatever was set before.
    frame->routeCommand(ShellIds::ID_WRAP_WORDS);
    EXPECT_EQ(1, s->wrapFile);
    EXPECT_EQ(1, first->SendMessage(QsciScintillaBase::SCI_GETWRAPMODE));
    EXPECT_TRUE(frame->queryCommand(ShellIds::ID_WRAP_WORDS).checked);
    EXPECT_FALSE(frame->queryCommand(ShellIds::ID_WRAP_NONE).checked);
    frame->routeCommand(ShellIds::ID_WRAP_NONE);
}

TEST_F(SearchCommandsTest, DateCaptionsFollowTheClock)
{
    // With a fixed clock the captions can be compared as whole strings. The values tell the fields
    // apart: day 25 cannot be mistaken for month 12, and hour 14 shows the 24-hour form.
    frame->viewSwitches().setClock([] { return QDateTime(QDate(2010, 12, 25), QTime(14, 5, 9)); });
    const std::vector<std::pair<int, QString>> table{
        {EditorIds::ID_EDIT_DATE_TIME0, QStringLiteral("Saturday, December 25, 2010")},
        {EditorIds::ID_EDIT_DATE_TIME0 + 1, QStringLiteral("Saturday, December 25, 2010 14:05")},
        {EditorIds::ID_EDIT_DATE_TIME0 + 2, QStringLiteral("25/12/10")},
        {EditorIds::ID_EDIT_DATE_TIME0 + 3, QStringLiteral("25/12/10 14:05")},
        {EditorIds::ID_EDIT_DATE_TIME0 + 4, QStringLiteral("December 25")},
        {EditorIds::ID_EDIT_DATE_TIME5, QStringLiteral("14:05:09")},
    };
    for (const auto& [id, caption] : table)
        EXPECT_EQ(caption, frame->queryCommand(id).text) << id;
    // An active editor answers the update itself (it inserts the text); the caption stays.
    ASSERT_NE(nullptr, open(QStringLiteral("d.txt"), "x\n"));
    for (const auto& [id, caption] : table) {
        const CmdUI ui = frame->queryCommand(id);
        EXPECT_EQ(caption, ui.text) << id;
        EXPECT_TRUE(ui.enabled) << id;
    }
}

TEST_F(SearchCommandsTest, ASnippetGoesIntoTheActiveEditorAsOneUndoStep)
{
    // The return value is 1 with and without an editor, so it does not tell whether text went in.
    // That is why the document text is compared below.
    EXPECT_EQ(1, frame->OnInsertSnippet(QStringLiteral("int x;\n"))); // no editor: nothing to do
    VemtoView* view = open(QStringLiteral("S.java"), "class S {\r\n\r\n}\r\n");
    ASSERT_NE(nullptr, view);
    const QByteArray before = view->GetText();
    // "class S {" takes bytes 0 to 8 and its "\r\n" bytes 9 and 10, so 11 is the start of the
    // empty line.
    view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, 11); // the empty line
    EXPECT_EQ(1, frame->OnInsertSnippet(QStringLiteral("int x;\nint \u00e9;\n")));
    const QByteArray after = view->GetText();
    EXPECT_TRUE(after.contains("int x;\r\n")) << after.constData();
    // The snippet comes with "\n" ends and the document uses "\r\n". A bare "x;\n" would mean the
    // line end was copied as it came and the file now mixes both kinds.
    EXPECT_FALSE(after.contains("x;\n")) << after.constData();
    EXPECT_TRUE(after.contains(ViewSearch::encodedFor(*view, QStringLiteral("int \u00e9;")))) << after.constData();
    // One undo has to remove both snippet lines together. If they were inserted as separate steps,
    // the first line would still be there.
    view->SendMessage(QsciScintillaBase::SCI_UNDO);
    EXPECT_EQ(before, view->GetText());
}

TEST_F(SearchCommandsTest, TheFocusedEditorTakesTheClipboardCommands)
{
    VemtoView* view = open(QStringLiteral("e.txt"), "copy me\n");
    ASSERT_NE(nullptr, view);
    frame->show();
    QApplication::setActiveWindow(frame);
    view->setFocus();
    // The clipboard commands go to the widget with the focus, and the focus arrives only after the
    // window is shown and active. Sending ID_EDIT_COPY earlier could miss the editor.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == view; }, 5000));
    view->SendMessage(QsciScintillaBase::SCI_SETSEL, 0, 4);
    frame->routeCommand(ShellIds::ID_EDIT_COPY);
    EXPECT_EQ(QStringLiteral("copy"), QApplication::clipboard()->text());
    frame->routeCommand(ShellIds::ID_EDIT_SELECT_ALL);
    // "copy me\n" is 8 bytes, so the selection includes the final line end.
    EXPECT_EQ(8, view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONEND));
}

TEST_F(SearchCommandsTest, ASearchResultFollowsEditsMadeAfterTheSearch)
{
    // Worker threads read the clock while the test moves it; the real clock is back
    // before the count goes away.
    std::atomic<qint64> now{1000};
    TickClock::setSource([&now] { return now.load(); });
    // A failed ASSERT leaves the test at once, and this guard covers that way out too. Locals are
    // destroyed in reverse order, so it has to stay declared after now, which the clock source
    // holds by reference.
    const auto realClockBack = qScopeGuard([] { TickClock::resetSource(); });
    const QString path = work.filePath(QStringLiteral("moved.txt"));
    VemtoView* view = open(QStringLiteral("moved.txt"), "alpha beta\ngamma target\n");
    ASSERT_NE(nullptr, view);
    PanOutputSearch* pane = frame->searchPane();
    pane->clearLineInfos();
    // "alpha beta\n" takes 11 bytes and "gamma " six more, which gives 17. The record is made
    // while the clock says 1000, and the edit below happens at 2000, so it counts as later than
    // the search.
    pane->setLineInfo(1, path, -1, 17); // "target" as the search found it
    // Later, a line is typed above it.
    now = 2000;
    view->SendMessage(QsciScintillaBase::SCI_INSERTTEXT, 0, reinterpret_cast<long>("new line\n"));
    view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, 0);
    EXPECT_TRUE(pane->jumpFromLine(0));
    // The inserted "new line\n" is 9 bytes long and lies before the hit, so the stored 17 must
    // lead to 26.
    EXPECT_EQ(17 + 9, view->SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS));
    TickClock::resetSource();
}

} // namespace
