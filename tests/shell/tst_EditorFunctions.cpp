// Finding the open editors of the program and applying the view options to all of them.
#include "OffscreenProgramTest.h"

#include "editors/CGenericEditorDoc.h"
#include "editors/CGenericEditorView.h"
#include "editors/VemtoDoc.h"
#include "project/AdmFile.h"
#include "editors/VemtoView.h"
#include "project/CGlobalSetting.h"
#include "shell/CChildFrame.h"
#include "shell/CMyDynSplitterWnd.h"
#include "shell/CMainFrame.h"
#include "shell/EditorDocumentFunctions.h"
#include "shell/EditorViewSwitches.h"
#include "shell/FrameNavigation.h"
#include "shell/kit/ShellDocument.h"

#include <QApplication>
#include <QTest>
#include <QMdiSubWindow>

#include <algorithm>

namespace {

// Drives the functions that look up editors, open them and set view options, all against a real
// main frame running offscreen. Each test opens scratch files through the fixture, calls one of
// the functions with the frame, the app or a collected list of views, then reads the outcome back
// from document pointers or from Scintilla messages. CollectAllViews links the two halves: the
// vector it returns is what the option functions take. The last tests cover split panes, markers,
// edit ticks and the Esc key, where focus and the active window decide the result.
class EditorFunctionsTest : public OffscreenProgramTest
{
protected:
    VemtoView* open(const QString& name, const QByteArray& text) { return openEditor(name, text); }
};

TEST_F(EditorFunctionsTest, TheActiveViewAndTheViewOfAPathAreFoundAmongAllOpenEditors)
{
    // With no document open the lookup gives null and the collection is an empty vector, so
    // callers must test the pointer before using it.
    EXPECT_EQ(GetActiveEditorView(*frame), nullptr);
    EXPECT_TRUE(CollectAllViews(*frame).empty());

    VemtoView* first = open(QStringLiteral("First.txt"), "one\n");
    VemtoView* second = open(QStringLiteral("second.txt"), "two\n");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(GetActiveEditorView(*frame), second) << "the last opened is active";

    const std::vector<VemtoView*> views = CollectAllViews(*frame);
    ASSERT_EQ(views.size(), 2u);
    // Membership is tested instead of positions, so the order of the collected views is not part
    // of the contract.
    EXPECT_NE(std::find(views.begin(), views.end(), first), views.end());
    EXPECT_NE(std::find(views.begin(), views.end(), second), views.end());

    const QString firstPath = work.filePath(QStringLiteral("First.txt"));
    EXPECT_EQ(FindOpenDocumentView(*frame, firstPath), first);
    // Paths are compared exactly: another case names another file here.
    EXPECT_EQ(FindOpenDocumentView(*frame, work.filePath(QStringLiteral("first.txt"))), nullptr);
    EXPECT_EQ(FindOpenDocumentView(*frame, work.filePath(QStringLiteral("third.txt"))), nullptr);

    // Activating an open document moves the active view back to it; the answer follows activation,
    // not the order of opening.
    frame->activateDocument(first->GetDocument());
    EXPECT_EQ(GetActiveEditorView(*frame), first);
}

TEST_F(EditorFunctionsTest, ViewOptionsReachEveryOpenEditor)
{
    VemtoView* first = open(QStringLiteral("a.txt"), "\tx\n");
    VemtoView* second = open(QStringLiteral("b.txt"), "\ty\n");
    ASSERT_TRUE(first && second);
    const std::vector<VemtoView*> views = CollectAllViews(*frame);
    CGlobalSetting* s = CGlobalSetting::getInstance();

    // One row per option: the function under test, the Scintilla message that reads the option
    // back, and the value expected when it is on. Off reads as 0 for all three.
    struct Case {
        void (*apply)(const std::vector<VemtoView*>&, bool);
        int query;
        long shown;
    };
    const Case cases[] = {
        {ShowEolInAllEditors, QsciScintillaBase::SCI_GETVIEWEOL, 1},
        {ShowWhitespaceInAllEditors, QsciScintillaBase::SCI_GETVIEWWS, 1},
        {ShowIndentGuidesInAllEditors, QsciScintillaBase::SCI_GETINDENTATIONGUIDES, 3},
    };
    for (const Case& c : cases) {
        // The second true proves that an option can come back after being switched off, not just
        // be set once from its initial state.
        for (bool on : {true, false, true}) {
            c.apply(views, on);
            for (VemtoView* view : {first, second})
                EXPECT_EQ(view->SendMessage(c.query), on ? c.shown : 0) << "message " << c.query << " on=" << on;
        }
    }

    // The settings object is a singleton shared with other tests, so the old value is kept here
    // and put back at the end. The setting and the argument are changed together before each call.
    const bool numbers = s->showLineNumber;
    s->showLineNumber = false;
    ShowLineNumbersInAllEditors(views, false);
    for (VemtoView* view : {first, second})
        EXPECT_EQ(view->SendMessage(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0), 0);
    s->showLineNumber = true;
    ShowLineNumbersInAllEditors(views, true);
    // The exact width of margin 0 depends on the font, so any positive width counts as shown;
    // hidden means exactly 0.
    for (VemtoView* view : {first, second})
        EXPECT_GT(view->SendMessage(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0), 0);
    s->showLineNumber = numbers;
}

TEST_F(EditorFunctionsTest, TheActiveEditorIsTheSplitPaneWithTheFocusAndEachDocumentCountsOnce)
{
    // The window gets a real size and is shown so that the split at 200 has room for two panes and
    // the lower one can take the focus.
    frame->resize(1000, 700);
    frame->show();
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += "line\n";
    VemtoView* upper = open(QStringLiteral("split.txt"), text);
    ASSERT_NE(upper, nullptr);
    CChildFrame* child = frame->activeChildFrame();
    ASSERT_NE(child, nullptr);
    CMyDynSplitterWnd* splitter = child->dynamicSplitter();
    ASSERT_NE(splitter, nullptr);
    ASSERT_TRUE(splitter->SplitRow(200));
    auto* lower = dynamic_cast<VemtoView*>(splitter->pane(1));
    ASSERT_NE(lower, nullptr);
    // Splitting alone does not move the active editor: it stays the upper pane until the lower one
    // has the focus. The collection lists one view for the document although two panes now show
    // it.
    EXPECT_EQ(GetActiveEditorView(*frame), upper);
    EXPECT_EQ(CollectAllViews(*frame), std::vector<VemtoView*>{upper});

    lower->setFocus();
    QApplication::processEvents();
    // The skip ends the test here, so the checks that depend on focus run only where the platform
    // grants it; those above have already counted.
    if (!lower->hasFocus())
        GTEST_SKIP() << "no keyboard focus on this platform";
    EXPECT_EQ(GetActiveEditorView(*frame), lower);
    EXPECT_EQ(CollectAllViews(*frame), std::vector<VemtoView*>{upper});
    // With the split gone the active editor must fall back to the remaining pane. The lower
    // pointer is not used after this call.
    splitter->Unsplit();
    EXPECT_EQ(GetActiveEditorView(*frame), upper);
}

TEST_F(EditorFunctionsTest, AnOpenPathIsActivatedWhateverTheFlagsAndAClosedOneOpensOnlyWhenAllowed)
{
    VemtoView* first = open(QStringLiteral("first.txt"), "one\n");
    VemtoView* second = open(QStringLiteral("second.txt"), "two\n");
    ASSERT_TRUE(first && second);
    const QString firstPath = work.filePath(QStringLiteral("first.txt"));
    EXPECT_EQ(FindOpenDocumentView(*frame, firstPath), first);
    EXPECT_EQ(FindOpenDocumentView(*frame, work.filePath(QStringLiteral("First.txt"))), nullptr);

    // All four flag combinations must behave alike for an open path. The second document is
    // activated before each call, since otherwise the first would already be active from the
    // previous round and the check would prove nothing.
    for (const bool record : { false, true })
        for (const bool dontOpen : { false, true }) {
            frame->activateDocument(second->GetDocument());
            EXPECT_EQ(ActivateOrOpenDocument(*frame, firstPath, record, dontOpen), first->GetDocument());
            EXPECT_EQ(frame->activeDocument(), first->GetDocument());
            EXPECT_EQ(frame->documentList().size(), 2);
        }

    const QString closed = work.filePath(QStringLiteral("closed.txt"));
    writeFile(closed, "three\n");
    // The file exists on disk but is not open: with dontOpen set the result is null and the
    // document count stays at 2.
    EXPECT_EQ(ActivateOrOpenDocument(*frame, closed, false, true), nullptr);
    EXPECT_EQ(frame->documentList().size(), 2);
    ShellDocument* opened = ActivateOrOpenDocument(*frame, closed, true, false);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->path(), closed);
    EXPECT_EQ(frame->activeDocument(), opened);
    // Permission to open does not help a path without a file; the caller still gets null.
    EXPECT_EQ(ActivateOrOpenDocument(*frame, work.filePath(QStringLiteral("missing.txt")), false, false), nullptr);
}

TEST_F(EditorFunctionsTest, TheExecutionLineLeavesEveryEditorAndOnlyIt)
{
    VemtoView* first = open(QStringLiteral("a.txt"), "one\ntwo\n");
    VemtoView* second = open(QStringLiteral("b.txt"), "three\nfour\n");
    ASSERT_TRUE(first && second);
    for (VemtoView* view : { first, second }) {
        view->ShowExecutionLine(1);
        view->SendMessage(QsciScintillaBase::SCI_MARKERADD, 0, VemtoView::BookmarkMarker);
    }
    ClearExecutionMarkers(*frame);
    for (VemtoView* view : { first, second }) {
        // MARKERGET returns a bit mask with bit n set for marker n, hence the shift before the
        // comparison.
        EXPECT_EQ(view->SendMessage(QsciScintillaBase::SCI_MARKERGET, 1) & (1 << VemtoView::ExecutionMarker), 0);
        EXPECT_NE(view->SendMessage(QsciScintillaBase::SCI_MARKERGET, 0) & (1 << VemtoView::BookmarkMarker), 0);
    }
}

TEST_F(EditorFunctionsTest, TouchedJavaEditorsCountAsEditedAfterTheirLastParse)
{
    VemtoView* java = open(QStringLiteral("A.java"), "class A {}\n");
    VemtoView* text = open(QStringLiteral("a.txt"), "text\n");
    ASSERT_TRUE(java && text);
    auto* javaDocument = static_cast<CGenericEditorDoc*>(java->GetDocument());
    auto* textDocument = static_cast<CGenericEditorDoc*>(text->GetDocument());
    // Both ticks start at 0, so a touch shows as a larger value and an untouched document still
    // reads exactly 0.
    javaDocument->setLastEditTick(0);
    textDocument->setLastEditTick(0);
    TouchJavaViews(app);
    EXPECT_GT(javaDocument->lastEditTick(), javaDocument->GetParseTimeStamp());
    EXPECT_EQ(textDocument->lastEditTick(), 0u) << "no Java editor";
}

TEST_F(EditorFunctionsTest, EscClosesAnEditorsListOrTipBeforeTheWindowsEscCommand)
{
    VemtoView* view = open(QStringLiteral("keys.txt"), "alpha\n");
    ASSERT_NE(view, nullptr);
    // The window must be active and the view focused, or the window's own Esc command would not
    // compete for the key and the test would pass without proving anything.
    frame->show();
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    view->setFocus();
    struct Case {
        const char* what;
        int show;
        int active;
    };
    const Case cases[] = {
        {"list", QsciScintillaBase::SCI_AUTOCSHOW, QsciScintillaBase::SCI_AUTOCACTIVE},
        {"tip", QsciScintillaBase::SCI_CALLTIPSHOW, QsciScintillaBase::SCI_CALLTIPACTIVE},
    };
    for (const Case& c : cases) {
        // The zero is the number of characters already entered for the list and the text position
        // for the tip. The list splits its text at the blank, giving two entries.
        view->SendMessage(c.show, 0, "alpha beta");
        // Without this check a popup that never appeared would look like one closed by Esc.
        ASSERT_TRUE(view->SendMessage(c.active)) << c.what;
        QTest::keyClick(view, Qt::Key_Escape);
        EXPECT_FALSE(view->SendMessage(c.active)) << c.what << " still shown: the window's Esc command took the key";
    }
}

} // namespace
