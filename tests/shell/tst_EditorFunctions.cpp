// Finding the open editors of the program and applying the view options to all of them.
#include "OffscreenProgramTest.h"

#include "editors/VemtoDoc.h"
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

#include <algorithm>

namespace {

class EditorFunctionsTest : public OffscreenProgramTest
{
protected:
    VemtoView* open(const QString& name, const QByteArray& text) { return openEditor(name, text); }
};

TEST_F(EditorFunctionsTest, TheActiveViewAndTheViewOfAPathAreFoundAmongAllOpenEditors)
{
    EXPECT_EQ(GetActiveEditorView(*frame), nullptr);
    EXPECT_TRUE(CollectAllViews(*frame).empty());

    VemtoView* first = open(QStringLiteral("First.txt"), "one\n");
    VemtoView* second = open(QStringLiteral("second.txt"), "two\n");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(GetActiveEditorView(*frame), second) << "the last opened is active";

    const std::vector<VemtoView*> views = CollectAllViews(*frame);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_NE(std::find(views.begin(), views.end(), first), views.end());
    EXPECT_NE(std::find(views.begin(), views.end(), second), views.end());

    const QString firstPath = work.filePath(QStringLiteral("First.txt"));
    EXPECT_EQ(FindEditorViewByPath(*frame, firstPath), first);
    // Paths are compared exactly: another case names another file here.
    EXPECT_EQ(FindEditorViewByPath(*frame, work.filePath(QStringLiteral("first.txt"))), nullptr);
    EXPECT_EQ(FindEditorViewByPath(*frame, work.filePath(QStringLiteral("third.txt"))), nullptr);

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
        for (bool on : {true, false, true}) {
            c.apply(views, on);
            for (VemtoView* view : {first, second})
                EXPECT_EQ(view->SendMessage(c.query), on ? c.shown : 0) << "message " << c.query << " on=" << on;
        }
    }

    const bool numbers = s->showLineNumber;
    s->showLineNumber = false;
    ShowLineNumbersInAllEditors(views, false);
    for (VemtoView* view : {first, second})
        EXPECT_EQ(view->SendMessage(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0), 0);
    s->showLineNumber = true;
    ShowLineNumbersInAllEditors(views, true);
    for (VemtoView* view : {first, second})
        EXPECT_GT(view->SendMessage(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0), 0);
    s->showLineNumber = numbers;
}

TEST_F(EditorFunctionsTest, TheActiveEditorIsTheSplitPaneWithTheFocusAndEachDocumentCountsOnce)
{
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
    EXPECT_EQ(GetActiveEditorView(*frame), upper);
    EXPECT_EQ(CollectAllViews(*frame), std::vector<VemtoView*>{upper});

    lower->setFocus();
    QApplication::processEvents();
    if (!lower->hasFocus())
        GTEST_SKIP() << "no keyboard focus on this platform";
    EXPECT_EQ(GetActiveEditorView(*frame), lower);
    EXPECT_EQ(CollectAllViews(*frame), std::vector<VemtoView*>{upper});
    splitter->Unsplit();
    EXPECT_EQ(GetActiveEditorView(*frame), upper);
}

} // namespace
