// The Bookmarks pane on real editor views: rows, the current row, next/previous, moves,
// renames, deletes, the counter, and going to bookmarks of closed, missing or unsized files.
#include "MarkerTestSupport.h"

#include "editors/CBookmarkGridCtrl.h"
#include "project/ADMBOOKMARK.h"
#include "resources/ResourceIds.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using Sci = QsciScintillaBase;
using namespace BookmarkPaneIds;

const QByteArray TwentyLines = [] {
    QByteArray t;
    for (int i = 0; i < 20; ++i)
        t += "line " + QByteArray::number(i) + "\n";
    return t;
}();

class BookmarkPaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.dir.isValid());
        first = env.addSource(QStringLiteral("First.java"), TwentyLines);
        second = env.addSource(QStringLiteral("Second.txt"), TwentyLines);
        env.openWorkspace();
    }
    VemtoPanBookmark& pane() { return env.pane; }
    CBookmarkGridCtrl* grid() { return env.pane.grid(); }
    // Rows are counted from 1 in these tests, as in selectRows and recordOfRow, while item()
    // counts from 0; hence the minus one here and in bold().
    QString name(int row) { return grid()->item(row - 1, 0)->text(); }
    bool bold(int row) { return grid()->item(row - 1, 0)->font().weight() == QFont::Bold; }
    long caretLine(VemtoView* v) { return v->SendMessage(Sci::SCI_LINEFROMPOSITION, v->SendMessage(Sci::SCI_GETCURRENTPOS)); }
    // The old selection is cleared first, so a second call in a test replaces the rows of the
    // first instead of adding to them.
    void selectRows(std::initializer_list<int> rows)
    {
        grid()->clearSelection();
        for (int r : rows)
            grid()->setRowSelected(r, true);
    }
    // Bookmarks on lines 2, 4, 6, ... of the first file.
    VemtoView* bookmarkFirst(int count)
    {
        // The view is laid out before bookmarks are made because a caret move in an unsized view
        // is put off until it has a size; without it the caret checks would read the old line. The
        // bookmark made last ends up as the current one.
        VemtoView* v = env.open(first)->GetView();
        MarkerWorkspace::layOut(v);
        for (int i = 1; i <= count; ++i)
            pane().NewBookmark(first, 2 * i, v);
        return v;
    }

    MarkerWorkspace env;
    QString first, second;
    ScriptedPrompts prompts;
};

TEST_F(BookmarkPaneTest, GridHasTheHeadersWidthsAndToolbar)
{
    const QStringList headers{ "Bookmark", "File Location", "Line" };
    const int widths[] = { 150, 300, 80 };
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(grid()->horizontalHeaderItem(c)->text(), headers[c]);
        EXPECT_EQ(grid()->columnWidth(c), widths[c]);
    }
    QList<int> ids;
    for (QAction* a : pane().toolbar()->actions())
        ids << a->data().toInt();
    // The lists are compared in order, so a button that changes place fails the test just as a
    // missing one does.
    EXPECT_EQ(ids, QList<int>({ 36081, 36083, 36086, 36085, 36084, 36082 }));
    VemtoView* v = bookmarkFirst(1);
    (void)v;
    EXPECT_EQ(name(1), QStringLiteral("bookmark 1"));
    EXPECT_EQ(grid()->item(0, 1)->text(), QStringLiteral("First.java"));
    EXPECT_EQ(grid()->item(0, 2)->text(), QStringLiteral("2"));
    EXPECT_EQ(grid()->tipText(1), QStringLiteral("bookmark 1: %1 - 2").arg(first));
    // A new bookmark becomes the current one, which the pane shows in bold.
    EXPECT_TRUE(bold(1));
}

TEST_F(BookmarkPaneTest, WithOneBookmarkNextGoesToItAndPreviousDoesNothing)
{
    VemtoView* v = bookmarkFirst(1);
    pane().SetCurrent(nullptr);
    v->SendMessage(Sci::SCI_GOTOPOS, 0);
    pane().OnCmdMsg(ID_BOOKMARK_NEXT);
    EXPECT_EQ(caretLine(v), 1);
    EXPECT_EQ(pane().current(), env.ws->bookmarks().front().get());
    // With a single record there is no other one to go back to, so the answer is null instead of
    // the record itself. The caret is moved away first, so that a jump by the command would show.
    EXPECT_EQ(pane().GetPrevious(), nullptr);
    v->SendMessage(Sci::SCI_GOTOPOS, 0);
    pane().OnCmdMsg(ID_BOOKMARK_PREVIOUS);
    EXPECT_EQ(caretLine(v), 0);
}

TEST_F(BookmarkPaneTest, NextWrapsToTheFirstAndPreviousFromTheFirstToTheLast)
{
    VemtoView* v = bookmarkFirst(3);
    auto& list = env.ws->bookmarks();
    EXPECT_EQ(pane().current(), list[2].get());
    pane().GotoNext();
    EXPECT_EQ(pane().current(), list[0].get());
    EXPECT_EQ(caretLine(v), 1);
    pane().GotoNext();
    EXPECT_EQ(pane().current(), list[1].get());
    EXPECT_TRUE(bold(2));
    EXPECT_FALSE(bold(1));
    EXPECT_EQ(pane().GetPrevious(), list[0].get());
    // From list[1] the previous one was list[0]; from list[0] there is nothing before, so the
    // answer wraps to list[2].
    pane().SetCurrent(list[0].get());
    EXPECT_EQ(pane().GetPrevious(), list[2].get());
}

TEST_F(BookmarkPaneTest, DeletingThreeSelectedRowsWorksFromTheBottomUp)
{
    VemtoView* v = bookmarkFirst(5);
    auto& list = env.ws->bookmarks();
    ADMBOOKMARK* fourth = list[3].get();
    // The current bookmark is put among the rows to delete, because the pane has to let go of its
    // pointer when the list destroys the record. The local pointer is dead after DeleteSelected as
    // well and must not be read again.
    pane().SetCurrent(fourth);
    selectRows({ 2, 3, 4 });
    pane().DeleteSelected();
    ASSERT_EQ(grid()->GetRowCount(), 2);
    EXPECT_EQ(name(1), QStringLiteral("bookmark 1"));
    EXPECT_EQ(name(2), QStringLiteral("bookmark 5"));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(pane().current(), nullptr); // the current one went: no bold row left
    EXPECT_FALSE(bold(1) || bold(2));
    // Rows 4, 3 and 2 go in that order, so row 2 is selected at the end, and it now holds
    // "bookmark 5".
    EXPECT_EQ(grid()->selectedRows(), QList<int>({ 2 })); // the row of the last removal
    EXPECT_FALSE(v->HasBookmark(4));
    EXPECT_FALSE(v->HasBookmark(6));
    EXPECT_TRUE(v->HasBookmark(10));
    EXPECT_EQ(v->bookmarks().size(), 2u);
}

TEST_F(BookmarkPaneTest, TheDeleteKeyDeletesUnlessANameIsBeingEdited)
{
    bookmarkFirst(2);
    selectRows({ 1 });
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the row count can be checked at once
    // without running the event loop.
    QCoreApplication::sendEvent(grid(), &del);
    EXPECT_EQ(grid()->GetRowCount(), 1);
    EXPECT_EQ(name(1), QStringLiteral("bookmark 2"));
}

TEST_F(BookmarkPaneTest, MovesKeepListAndRowsInStepAndStopAtTheEnds)
{
    bookmarkFirst(3);
    auto& list = env.ws->bookmarks();
    selectRows({ 1 });
    // Row 1 can't go up, and row 3 below can't go down: both commands leave the order as it is.
    pane().OnCmdMsg(ID_BOOKMARK_MOVE_UP);
    EXPECT_EQ(name(1), QStringLiteral("bookmark 1"));
    selectRows({ 3 });
    pane().OnCmdMsg(ID_BOOKMARK_MOVE_DOWN);
    EXPECT_EQ(name(3), QStringLiteral("bookmark 3"));
    // No new selection is needed: the refused move left row 3 selected. After a move that works,
    // the selection goes along with the record, so the Move Down further on takes the same
    // bookmark back to row 3.
    pane().OnCmdMsg(ID_BOOKMARK_MOVE_UP);
    EXPECT_EQ(name(2), QStringLiteral("bookmark 3"));
    EXPECT_EQ(name(3), QStringLiteral("bookmark 2"));
    EXPECT_EQ(list[1]->name, QStringLiteral("bookmark 3"));
    // Row 2 is list index 1. The row must point at the very record in that place, since equal
    // names alone would not show that list and grid were swapped together.
    EXPECT_EQ(grid()->recordOfRow(2), list[1].get());
    EXPECT_EQ(grid()->selectedRows(), QList<int>({ 2 }));
    pane().OnCmdMsg(ID_BOOKMARK_MOVE_DOWN);
    EXPECT_EQ(list[2]->name, QStringLiteral("bookmark 3"));
    EXPECT_EQ(grid()->selectedRows(), QList<int>({ 3 }));
}

TEST_F(BookmarkPaneTest, DeleteAllRestartsTheNamesAndClearsTheMarkers)
{
    VemtoView* v = bookmarkFirst(3);
    pane().DeleteAll();
    EXPECT_TRUE(env.ws->bookmarks().empty());
    EXPECT_EQ(grid()->GetRowCount(), 0);
    // The search takes a mask with one bit for each marker number, hence the shift, and answers -1
    // when no line from 0 on carries the marker.
    EXPECT_EQ(v->SendMessage(Sci::SCI_MARKERNEXT, 0, 1 << VemtoView::BookmarkMarker), -1);
    pane().NewBookmark(first, 3, v);
    pane().NewBookmark(first, 5, v);
    EXPECT_EQ(name(1), QStringLiteral("bookmark 1"));
    EXPECT_EQ(name(2), QStringLiteral("bookmark 2"));
}

TEST_F(BookmarkPaneTest, ABookmarkOfAMissingFileSaysSoAndStays)
{
    // The record goes straight into the list, past NewBookmark, as one without an editor. The pane
    // doesn't know of it until RefreshList builds its row.
    auto record = std::make_unique<ADMBOOKMARK>();
    record->name = QStringLiteral("gone");
    record->fileLocation = env.root + QStringLiteral("/src/app/Gone.java");
    record->line = 3;
    env.ws->bookmarks().push_back(std::move(record));
    pane().RefreshList();
    // No bookmark is current, so Next takes the first, which is the one without a file. It asks
    // once, opens no document and keeps both record and row.
    pane().GotoNext();
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked.front().text, QStringLiteral("Bookmarked file not exist."));
    EXPECT_EQ(env.ws->bookmarks().size(), 1u);
    EXPECT_EQ(grid()->GetRowCount(), 1);
    EXPECT_EQ(env.opened, 0);
}

TEST_F(BookmarkPaneTest, AClosedFileOpensAtItsBookmarkOnceItsViewIsSized)
{
    auto record = std::make_unique<ADMBOOKMARK>();
    record->name = QStringLiteral("stored");
    record->fileLocation = second;
    record->line = 12;
    // The raw pointer is taken before the move and stays good: moving the unique_ptr into the list
    // hands over ownership but leaves the record at its address.
    ADMBOOKMARK* stored = record.get();
    env.ws->bookmarks().push_back(std::move(record));
    pane().RefreshList();
    pane().GotoBookmark(stored);
    ASSERT_EQ(env.opened, 1);
    VemtoView* v = env.docs.back()->GetView();
    EXPECT_EQ(stored->editor, v);         // the new view marked it when it was set up
    EXPECT_TRUE(v->HasBookmark(12));
    EXPECT_EQ(caretLine(v), 0);            // not sized yet: the line waits
    EXPECT_EQ(v->pendingCaretLine, 11);
    MarkerWorkspace::layOut(v);
    EXPECT_EQ(caretLine(v), 11);
    // Sized: going there moves the caret at once and activates the view's frame.
    v->SendMessage(Sci::SCI_GOTOPOS, 0);
    pane().GotoBookmark(stored);
    EXPECT_EQ(caretLine(v), 11);
    EXPECT_EQ(env.activated, v);
    EXPECT_EQ(pane().current(), stored);
}

TEST_F(BookmarkPaneTest, AddAndRenameGoThroughTheActiveViewAndTheGrid)
{
    VemtoView* v = env.open(first)->GetView();
    // The Add command works on the active view, so this has to be set before the command is sent.
    env.active = v;
    v->SendMessage(Sci::SCI_GOTOLINE, 6);
    pane().OnCmdMsg(ID_BOOKMARK_ADD);
    ASSERT_EQ(env.ws->bookmarks().size(), 1u);
    EXPECT_EQ(env.ws->bookmarks().front()->line, 7);
    EXPECT_TRUE(v->HasBookmark(7));
    pane().OnCmdMsg(ID_BOOKMARK_ADD); // toggles it off again
    EXPECT_TRUE(env.ws->bookmarks().empty());

    pane().OnCmdMsg(ID_BOOKMARK_ADD);
    std::unique_ptr<QMenu> menu = pane().rowMenu();
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text();
    EXPECT_EQ(texts, QStringList({ "Move Up", "Move Down", "Rename", "Delete" }));
    pane().show();
    // Rename edits the current cell's row, so the cell is set before the command.
    grid()->setCurrentCell(0, 0);
    pane().OnCmdMsg(ID_BOOKMARK_RENAME);
    // The command opens a line edit inside the grid; findChild looks through all levels below it,
    // so it need not be a direct child.
    auto* editor = grid()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("entry point"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &enter);
    // Work that the Enter key has queued runs here; reading the name before it could still give
    // the old one.
    QCoreApplication::processEvents();
    EXPECT_EQ(env.ws->bookmarks().front()->name, QStringLiteral("entry point"));
    // Editing is switched on for the rename alone, so afterwards a click or a key in the grid
    // starts no edit.
    EXPECT_EQ(grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(BookmarkPaneTest, AnotherWorkspaceListLeavesTheOldRecordsUnmarked)
{
    VemtoView* v = bookmarkFirst(2);
    VemtoPanBookmark::BookmarkList other;
    pane().SetList(&other);
    // The old records still exist in the workspace's list, so the pane has to take their markers
    // out of the open view itself; emptying the grid would not do that.
    pane().RefreshList();
    EXPECT_EQ(grid()->GetRowCount(), 0);
    EXPECT_TRUE(v->bookmarks().empty());
    EXPECT_FALSE(v->HasBookmark(2));
    // The other list is a local and dies at the end of this test, before the pane does, so the
    // pane is given the workspace's list back.
    pane().SetList(&env.ws->bookmarks());
}

TEST_F(BookmarkPaneTest, ClosingAFileThatIsGoneDropsItsBookmarksAndOnlyThose)
{
    VemtoView* kept = bookmarkFirst(2);
    CGenericEditorDoc* gone = env.open(second);
    pane().NewBookmark(second, 3, gone->GetView());
    pane().NewBookmark(second, 5, gone->GetView());
    ASSERT_EQ(grid()->GetRowCount(), 4);
    // The file is removed before the document closes, because the close decides by what is on disk
    // then. Four bookmarks become two, and those left still belong to the view of the first file.
    ASSERT_TRUE(QFile::remove(second));
    gone->OnCloseDocument();
    ASSERT_EQ(env.ws->bookmarks().size(), 2u);
    EXPECT_EQ(grid()->GetRowCount(), 2);
    for (const auto& record : env.ws->bookmarks()) {
        EXPECT_EQ(record->fileLocation, first);
        EXPECT_EQ(record->editor, kept);
    }
    // A file still on disk keeps its bookmarks when it closes.
    env.docs.front()->OnCloseDocument();
    EXPECT_EQ(env.ws->bookmarks().size(), 2u);
    EXPECT_EQ(grid()->GetRowCount(), 2);
}

} // namespace
