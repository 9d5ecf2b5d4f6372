// Bookmarks, breakpoint and execution markers, margin clicks, positions reported against an
// older text and caret moves deferred until the view is first laid out.
#include "MarkerTestSupport.h"

#include "editors/CBookmarkGridCtrl.h"
#include "platform/TickClock.h"
#include "project/ADMBOOKMARK.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <atomic>

namespace {

using Sci = QsciScintillaBase;

const QByteArray TenLines = "zero\none\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine\n";

class ViewMarkersTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(env.dir.isValid()); }
    void TearDown() override { TickClock::resetSource(); }

    long caret(VemtoView* v) { return v->SendMessage(Sci::SCI_GETCURRENTPOS); }
    long caretLine(VemtoView* v) { return v->SendMessage(Sci::SCI_LINEFROMPOSITION, caret(v)); }
    long caretColumn(VemtoView* v) { return v->SendMessage(Sci::SCI_GETCOLUMN, caret(v)); }
    bool marked(VemtoView* v, int line, int marker) { return (v->SendMessage(Sci::SCI_MARKERGET, line) & (1 << marker)) != 0; }
    int markerCount(VemtoView* v, int marker)
    {
        int n = 0;
        for (long l = v->SendMessage(Sci::SCI_MARKERNEXT, 0, 1 << marker); l >= 0; l = v->SendMessage(Sci::SCI_MARKERNEXT, l + 1, 1 << marker))
            ++n;
        return n;
    }
    void click(VemtoView* v, int line, int modifiers, int margin)
    {
        emit v->SCN_MARGINCLICK(int(v->SendMessage(Sci::SCI_POSITIONFROMLINE, line)), modifiers, margin);
    }

    MarkerWorkspace env;
    SettingsScope settings;
};

TEST_F(ViewMarkersTest, TogglingABookmarkTwiceLeavesNone)
{
    const QString path = env.addSource(QStringLiteral("Notes.java"), TenLines);
    // Without a project file behind the document the toggle is refused.
    VemtoView* unbound = env.open(path)->GetView();
    EXPECT_FALSE(unbound->ToggleBookmarkAt(3, nullptr));
    EXPECT_FALSE(unbound->HasBookmark(4));
    env.openWorkspace();
    CGenericEditorDoc* d = env.open(path);
    ASSERT_TRUE(d);
    VemtoView* v = d->GetView();
    ADMBOOKMARK record;
    EXPECT_TRUE(v->ToggleBookmarkAt(3, &record));
    EXPECT_EQ(record.line, 4);
    EXPECT_EQ(record.fileLocation, d->path());
    EXPECT_GE(record.editorIndex, 0);
    EXPECT_TRUE(v->HasBookmark(4));
    EXPECT_FALSE(v->ToggleBookmarkAt(3, nullptr));
    EXPECT_FALSE(v->HasBookmark(4));
    EXPECT_EQ(markerCount(v, VemtoView::BookmarkMarker), 0);
}

TEST_F(ViewMarkersTest, NextAndPreviousBookmarkStopAtTheEndsWithoutWrapping)
{
    const QString path = env.addSource(QStringLiteral("Marks.java"), TenLines);
    env.openWorkspace();
    CGenericEditorDoc* d = env.open(path);
    VemtoView* v = d->GetView();
    v->ToggleBookmarkAt(2, nullptr);
    v->ToggleBookmarkAt(6, nullptr);
    struct Step { bool next; int from; bool moved; long line; } steps[] = {
        { true, -1, true, 2 },  // caret on line 0
        { true, -1, true, 6 },
        { true, -1, false, 6 }, // the last one: no wrap, the caret stays
        { false, -1, true, 2 },
        { false, -1, false, 2 }, // the first one
        { true, 2, true, 6 },    // from a given line
        { false, 9, true, 6 },
    };
    v->SendMessage(Sci::SCI_GOTOPOS, 0);
    for (const Step& s : steps) {
        EXPECT_EQ(s.next ? v->GotoNextBookmark(s.from) : v->GotoPreviousBookmark(s.from), s.moved) << s.line;
        EXPECT_EQ(caretLine(v), s.line);
    }
}

TEST_F(ViewMarkersTest, CompilerColumnsCountTabStopsOfEight)
{
    struct Case { const char* line; int tabWidth; int column; long editorColumn; } cases[] = {
        { "\tfoo();", 4, 9, 5 },      // the compiler's 8 for the tab is the editor's 4
        { "ab\tcd", 4, 9, 5 },        // a tab after text goes to the next stop on both sides
        { "\t\tx = 1;", 4, 17, 9 },
        { "\tfoo();", 8, 9, 9 },
        { "    x", 4, 4, 4 },         // no tab: the same column
        { "\tfoo();", 4, -1, 0 },     // no column: the line start
        { "short", 4, 40, 5 },        // past the end: the line end
    };
    for (const Case& c : cases) {
        const QString path = env.addSource(QStringLiteral("Tabs.java"), QByteArray("first line\n") + c.line + "\nlast\n");
        CGenericEditorDoc* d = env.open(path);
        VemtoView* v = d->GetView();
        MarkerWorkspace::layOut(v);
        v->SendMessage(Sci::SCI_SETTABWIDTH, c.tabWidth);
        v->GotoCompilerPosition(1, c.column, 0);
        EXPECT_EQ(caretLine(v), 1) << c.line;
        EXPECT_EQ(caretColumn(v), c.editorColumn) << c.line << " " << c.column;
    }
}

TEST_F(ViewMarkersTest, ReportedLinesFollowTheEditsMadeSinceTheirStamp)
{
    CGenericEditorDoc* d = env.open(env.addSource(QStringLiteral("Edit.java"), TenLines));
    VemtoView* v = d->GetView();
    MarkerWorkspace::layOut(v);
    // Worker threads read the clock while the test moves it; the real clock is back
    // before the count goes away.
    std::atomic<qint64> now{1000};
    TickClock::setSource([&now] { return now.load(); });
    const auto realClockBack = qScopeGuard([] { TickClock::resetSource(); });
    v->SendMessage(Sci::SCI_INSERTTEXT, 0, "added\nadded\n"); // before the stamp
    now = 2000;
    const qint64 stamp = 1500;
    v->SendMessage(Sci::SCI_INSERTTEXT, 0, "new\n");          // after it: one line more above
    EXPECT_EQ(v->TranslateLine(5, stamp), 6);
    EXPECT_EQ(v->TranslateLine(5, 0), 8);
    v->GotoCompilerPosition(5, 0, stamp);
    EXPECT_EQ(caretLine(v), 6);
    // Lines deleted after the stamp: a line inside them is gone, lines below move up.
    const long from = v->SendMessage(Sci::SCI_POSITIONFROMLINE, 2);
    v->SendMessage(Sci::SCI_DELETERANGE, from, v->SendMessage(Sci::SCI_POSITIONFROMLINE, 4) - from);
    EXPECT_EQ(v->TranslateLine(2, stamp), -1);
    EXPECT_EQ(v->TranslateLine(5, stamp), 4);
    EXPECT_EQ(v->TranslateLine(0, stamp), 1);
}

TEST_F(ViewMarkersTest, ReportedPositionsShiftOrVanishWithTheText)
{
    CGenericEditorDoc* d = env.open(env.addSource(QStringLiteral("Pos.java"), "0123456789abcdef\n"));
    VemtoView* v = d->GetView();
    // Worker threads read the clock while the test moves it; the real clock is back
    // before the count goes away.
    std::atomic<qint64> now{100};
    TickClock::setSource([&now] { return now.load(); });
    const auto realClockBack = qScopeGuard([] { TickClock::resetSource(); });
    const qint64 stamp = 50;
    v->SendMessage(Sci::SCI_INSERTTEXT, 2, "xyz");  // before position 10: +3
    now = 200;
    v->SendMessage(Sci::SCI_DELETERANGE, 12, 4);    // the text now at 12..15 (old 9..12)
    EXPECT_EQ(v->TranslatePosition(1, stamp), 1);
    EXPECT_EQ(v->TranslatePosition(5, stamp), 8);
    EXPECT_EQ(v->TranslatePosition(10, stamp), -1);  // deleted since
    EXPECT_EQ(caret(v), 0);                           // the edit component takes -1 as the start
    EXPECT_EQ(v->TranslatePosition(14, stamp), 13);
    // An undo after ordinary edits discards what was taken: the text is back as reported.
    now = 300;
    v->SendMessage(Sci::SCI_UNDO);
    EXPECT_EQ(v->TranslatePosition(14, stamp), 14);
}

TEST_F(ViewMarkersTest, AGoToBeforeTheFirstSizingWaitsForIt)
{
    CGenericEditorDoc* d = env.open(env.addSource(QStringLiteral("Late.java"), TenLines));
    VemtoView* v = d->GetView();
    ASSERT_FALSE(v->isLaidOut());
    v->GotoCompilerPosition(7, 2, 0);
    EXPECT_EQ(caret(v), 0);
    EXPECT_GE(v->pendingCaretPosition, 0);
    v->resize(8, 8); // too small to count as laid out
    v->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(caret(v), 0);
    v->resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(caretLine(v), 7);
    EXPECT_EQ(caretColumn(v), 2);
    EXPECT_EQ(v->pendingCaretPosition, -1);
    // A pending line alone (a bookmark or the debugger).
    d = env.open(env.addSource(QStringLiteral("Late2.java"), TenLines));
    v = d->GetView();
    v->setPendingCaretLine(4);
    MarkerWorkspace::layOut(v);
    EXPECT_EQ(caretLine(v), 4);
    EXPECT_EQ(v->pendingCaretLine, -1);
}

TEST_F(ViewMarkersTest, CtrlClickInTheSymbolMarginTogglesABookmarkThroughThePane)
{
    const QString notes = env.addSource(QStringLiteral("notes.txt"), TenLines);
    const QString main = env.addSource(QStringLiteral("Main.java"), "class Main {\n  void f() {\n  }\n}\n");
    env.openWorkspace();
    CGenericEditorDoc* text = env.open(notes);
    CGenericEditorView* v = MarkerWorkspace::viewOf(text);
    click(v, 3, 2, 1);
    ASSERT_EQ(env.ws->bookmarks().size(), 1u);
    EXPECT_EQ(env.ws->bookmarks().front()->line, 4);
    EXPECT_EQ(env.ws->bookmarks().front()->fileLocation, notes);
    EXPECT_TRUE(marked(v, 3, VemtoView::BookmarkMarker));
    EXPECT_EQ(env.pane.grid()->GetRowCount(), 1);
    // A plain click in a plain-text file asks for no breakpoint.
    click(v, 5, 0, 1);
    EXPECT_TRUE(env.breakpointToggles.isEmpty());
    // Ctrl+click again removes it.
    click(v, 3, 2, 1);
    EXPECT_TRUE(env.ws->bookmarks().empty());
    EXPECT_FALSE(marked(v, 3, VemtoView::BookmarkMarker));
    // In a Java view of a project file a plain click asks the breakpoint pane.
    CGenericEditorView* java = MarkerWorkspace::viewOf(env.open(main, 322));
    click(java, 1, 0, 1);
    ASSERT_EQ(env.breakpointToggles.size(), 1);
    EXPECT_EQ(env.breakpointToggles.front(), qMakePair(main, 2));
    EXPECT_EQ(caretLine(java), 1);
}

TEST_F(ViewMarkersTest, MarginClicksNeedAWorkspaceAndFoldClicksAFoldHeader)
{
    const QString main = env.addSource(QStringLiteral("Main.java"), "class Main {\n  void f() {\n    int a;\n  }\n}\n");
    CGenericEditorView* v = MarkerWorkspace::viewOf(env.open(main, 322));
    click(v, 1, 2, 1);
    click(v, 1, 0, 1);
    EXPECT_TRUE(env.breakpointToggles.isEmpty());
    EXPECT_FALSE(marked(v, 1, VemtoView::BookmarkMarker));
    // Fold levels as a folder sets them: line 0 heads lines 1-4, line 1 heads 2-3.
    const int base = 0x400;
    const int levels[] = { base | 0x2000, (base + 1) | 0x2000, base + 2, base + 2, base + 1 };
    for (int l = 0; l < 5; ++l)
        v->SendMessage(Sci::SCI_SETFOLDLEVEL, l, levels[l]);
    click(v, 2, 0, 2); // not a header
    EXPECT_TRUE(v->SendMessage(Sci::SCI_GETLINEVISIBLE, 2));
    click(v, 1, 0, 2);
    EXPECT_FALSE(v->SendMessage(Sci::SCI_GETFOLDEXPANDED, 1));
    click(v, 1, 0, 2);
    EXPECT_TRUE(v->SendMessage(Sci::SCI_GETFOLDEXPANDED, 1));
    // Ctrl: the header and every block inside it take the new state.
    click(v, 0, 2, 2);
    EXPECT_FALSE(v->SendMessage(Sci::SCI_GETFOLDEXPANDED, 0));
    EXPECT_FALSE(v->SendMessage(Sci::SCI_GETFOLDEXPANDED, 1));
}

TEST_F(ViewMarkersTest, ExecutionLineIsASingleMarkerAndBreakpointsNeedAFileNode)
{
    const QString main = env.addSource(QStringLiteral("Main.java"), TenLines);
    env.openWorkspace();
    CGenericEditorView* v = MarkerWorkspace::viewOf(env.open(main, 322));
    v->ShowExecutionLine(2);
    v->ShowExecutionLine(5);
    EXPECT_EQ(markerCount(v, VemtoView::ExecutionMarker), 1);
    EXPECT_TRUE(marked(v, 5, VemtoView::ExecutionMarker));
    ADMBREAKPOINT bp;
    bp.fileLocation = main;
    bp.line = 4;
    v->AddBreakpointMarker(&bp, 4);
    EXPECT_TRUE(v->HasBreakpoint(3));
    EXPECT_EQ(bp.editor, v);
    ASSERT_EQ(v->breakpoints().size(), 1u);
    v->RemoveBreakpointMarker(4, &bp);
    EXPECT_FALSE(v->HasBreakpoint(3));
    EXPECT_TRUE(v->breakpoints().empty());
}

TEST_F(ViewMarkersTest, ADocumentWithoutAFileNodeTakesNoBreakpointMarker)
{
    // No workspace: nothing binds the file.
    CGenericEditorView* v = MarkerWorkspace::viewOf(env.open(env.addSource(QStringLiteral("Main.java"), TenLines), 322));
    ADMBREAKPOINT bp;
    bp.line = 2;
    v->AddBreakpointMarker(&bp, 2);
    EXPECT_FALSE(v->HasBreakpoint(1));
    EXPECT_TRUE(v->breakpoints().empty());
}

TEST_F(ViewMarkersTest, BookmarksFollowTheirLinesAndComeBackWhenTheFileOpens)
{
    const QString notes = env.addSource(QStringLiteral("notes.txt"), TenLines);
    env.openWorkspace();
    CGenericEditorDoc* d = env.open(notes);
    CGenericEditorView* v = MarkerWorkspace::viewOf(d);
    env.pane.NewBookmark(notes, 5, v);
    ADMBOOKMARK* record = env.ws->bookmarks().front().get();
    v->SendMessage(Sci::SCI_INSERTTEXT, 0, "one\ntwo\n");
    EXPECT_EQ(record->line, 7);
    EXPECT_EQ(env.pane.grid()->item(0, CBookmarkGridCtrl::LineColumn)->text(), QStringLiteral("7"));
    // The view goes with its edits unsaved; the record stays in the workspace on the line it
    // has in the file on disk, and a new view of the file marks it there.
    env.docs.clear();
    EXPECT_EQ(record->editor, nullptr);
    EXPECT_EQ(record->line, 5);
    CGenericEditorView* again = MarkerWorkspace::viewOf(env.open(notes));
    EXPECT_EQ(record->editor, again);
    EXPECT_TRUE(again->HasBookmark(5));
    EXPECT_FALSE(again->HasBookmark(7));
}

} // namespace
