// Folding, bracket matching, anchor mode and occurrence marks of a view, on files from
// data/commands.
#include "EditorTestSupport.h"

#include "editors/OccurrenceMarks.h"
#include "editors/ViewMatching.h"
#include "platform/TickClock.h"
#include "resources/ResourceIds.h"
#include "shell/kit/CommandTarget.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <atomic>

namespace {
using Sci = QsciScintillaBase;
using namespace EditorIds;

class ViewFoldingTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        TickClock::resetSource();
        settings->showOccurrenceMarker = showOccurrenceMarker;
    }
    VemtoView* open(const char* name, EditorHost& host = EditorHost::quiet())
    {
        document = openDataCopy(dir, QStringLiteral("commands/") + QLatin1String(name), host);
        return document ? document->GetView() : nullptr;
    }
    // The Java-like file with the stock C-like folder.
    VemtoView* openFolded()
    {
        VemtoView* view = open("fold.java");
        if (!view)
            return nullptr;
        view->SendMessage(Sci::SCI_SETLEXER, EditMsg::SCLEX_CPP);
        view->SendMessage(Sci::SCI_SETPROPERTY, reinterpret_cast<unsigned long>("fold"), "1");
        view->SendMessage(Sci::SCI_COLOURISE, 0, -1);
        return view;
    }
    static long edgeLine(VemtoView* view, int fromLine, bool up)
    {
        view->SendMessage(Sci::SCI_GOTOLINE, fromLine);
        const long edge = view->FindFoldEdge(up);
        return edge < 0 ? -1 : view->SendMessage(Sci::SCI_LINEFROMPOSITION, edge);
    }
    static bool marked(VemtoView* view, long position)
    {
        return view->SendMessage(Sci::SCI_INDICATORVALUEAT, 8, position) != 0;
    }

    QTemporaryDir dir;
    SettingsScope settings;
    const bool showOccurrenceMarker = settings->showOccurrenceMarker;
    ScriptedPrompts prompts;
    std::unique_ptr<CGenericEditorDoc> document;
};
} // namespace

TEST_F(ViewFoldingTest, FoldEdgesPassOverCollapsedBlocks)
{
    VemtoView* view = openFolded();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->SendMessage(Sci::SCI_GETFOLDLEVEL, 4) & EditMsg::FOLD_HEADER);
    struct Case { int from; bool up; long expanded; long collapsed; };
    // Line 4 opens g(), lines 5 and 6 are its body and end.
    const Case cases[] = {
        { 1, false, 3, 3 },  // f()'s end
        { 3, false, 4, 4 },  // a header going down is always taken
        { 4, false, 6, 7 },  // g()'s end, or past the collapsed g() to h()
        { 7, true, 6, 3 },   // g()'s end, or past the collapsed g() to f()'s end
        { 3, true, 1, 1 },   // f()'s start
        { 9, false, -1, -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(edgeLine(view, c.from, c.up), c.expanded) << c.from << (c.up ? " up" : " down");
    view->ToggleFoldAt(5, false, false); // a line inside the block folds the block
    ASSERT_FALSE(view->SendMessage(Sci::SCI_GETFOLDEXPANDED, 4));
    for (const Case& c : cases)
        EXPECT_EQ(edgeLine(view, c.from, c.up), c.collapsed) << c.from << (c.up ? " up" : " down") << " collapsed";

    // The command extends the selection to the edge.
    view->SendMessage(Sci::SCI_GOTOLINE, 3);
    ASSERT_TRUE(view->OnCmdMsg(ID_EDIT_SELECT_TO_NEXT_FOLD_EDGE));
    EXPECT_EQ(view->SendMessage(Sci::SCI_GETSELECTIONSTART), view->SendMessage(Sci::SCI_POSITIONFROMLINE, 3));
    EXPECT_EQ(view->SendMessage(Sci::SCI_LINEFROMPOSITION, view->SendMessage(Sci::SCI_GETCURRENTPOS)), 4);
}

TEST_F(ViewFoldingTest, FoldCommandsToggleCollapseAndExpandBlocks)
{
    VemtoView* view = openFolded();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->OnCmdMsg(ID_EDIT_COLLAPSE_ALL));
    for (int header : { 0, 1, 4, 7 })
        EXPECT_FALSE(view->SendMessage(Sci::SCI_GETFOLDEXPANDED, header)) << header;
    ASSERT_TRUE(view->OnCmdMsg(ID_EDIT_EXPAND_ALL));
    for (int header : { 0, 1, 4, 7 })
        EXPECT_TRUE(view->SendMessage(Sci::SCI_GETFOLDEXPANDED, header)) << header;
    // Expand-only on an expanded block and both flags at once do nothing.
    view->ToggleFoldAt(2, true, false);
    view->ToggleFoldAt(2, true, true);
    EXPECT_TRUE(view->SendMessage(Sci::SCI_GETFOLDEXPANDED, 1));
    view->SendMessage(Sci::SCI_GOTOLINE, 2);
    ASSERT_TRUE(view->OnCmdMsg(ID_EDIT_TOGGLE_FOLD));
    EXPECT_FALSE(view->SendMessage(Sci::SCI_GETFOLDEXPANDED, 1));
    EXPECT_TRUE(view->SendMessage(Sci::SCI_GETFOLDEXPANDED, 0));

    // From the outer header every block below it goes the same way, then back.
    view->ToggleFoldsBelow(0);
    for (int header : { 0, 1, 4, 7 })
        EXPECT_FALSE(view->SendMessage(Sci::SCI_GETFOLDEXPANDED, header)) << header;
    view->ToggleFoldsBelow(0);
    for (int header : { 0, 1, 4, 7 })
        EXPECT_TRUE(view->SendMessage(Sci::SCI_GETFOLDEXPANDED, header)) << header;
}

TEST_F(ViewFoldingTest, BracketAtTheCaretIsHighlightedBeforeTheOneBehindIt)
{
    VemtoView* view = open("braces.txt");
    ASSERT_TRUE(view);
    ViewMatching& matching = view->matching();
    struct Case { long caret; long brace; long match; };
    // "f(a)(b) { g[1]; }"
    const Case cases[] = {
        { 4, 4, 6 },   // between ")" and "(": the "(" at the caret
        { 7, 6, 4 },   // after ")": the one behind the caret
        { 10, -1, -1 }, // "g": no bracket at or behind the caret
        { 17, 16, 8 },
    };
    for (const Case& c : cases) {
        view->SendMessage(Sci::SCI_GOTOPOS, c.caret);
        matching.OnUpdateUI();
        EXPECT_EQ(matching.bracePosition(), c.brace) << c.caret;
        if (c.brace >= 0)
            EXPECT_EQ(matching.braceMatch(), c.match) << c.caret;
        CmdUI ui;
        ui.id = ID_EDIT_GOTO_MATCHING_BRACE;
        view->OnUpdateCmdUI(ui);
        EXPECT_EQ(ui.enabled, c.brace >= 0) << c.caret;
    }
    // Go to the matching brace: the match selected, caret before it.
    view->SendMessage(Sci::SCI_GOTOPOS, 8);
    matching.OnUpdateUI();
    ASSERT_TRUE(view->OnCmdMsg(ID_EDIT_GOTO_MATCHING_BRACE));
    EXPECT_EQ(view->SendMessage(Sci::SCI_GETCURRENTPOS), 16);
    EXPECT_EQ(view->SendMessage(Sci::SCI_GETANCHOR), 17);

    // Select to the enclosing brackets from inside "g[1]": the braces around it.
    view->SendMessage(Sci::SCI_GOTOPOS, 10);
    matching.OnUpdateUI();
    ASSERT_TRUE(view->OnCmdMsg(ID_EDIT_SELECT_TO_BRACES));
    EXPECT_EQ(view->SendMessage(Sci::SCI_GETSELECTIONSTART), 8);
    EXPECT_EQ(view->SendMessage(Sci::SCI_GETSELECTIONEND), 17);
}

namespace {
class SkippingView : public VemtoView
{
public:
    SkippingView() : VemtoView(nullptr) {}
    BraceStyleFilter GetSkipStyleFilter() const override
    {
        return [](int style) { return style == 5; };
    }
};
} // namespace

TEST_F(ViewFoldingTest, ABracketOfASkippedStyleGivesWayToTheOneBehindIt)
{
    SkippingView view;
    view.SendMessage(Sci::SCI_SETLEXER, 0); // the styles are set here
    view.SendMessage(Sci::SCI_SETTEXT, 0, "()(");
    view.SendMessage(Sci::SCI_STARTSTYLING, 0, 0x1f);
    view.SendMessage(Sci::SCI_SETSTYLING, 2, 0);
    view.SendMessage(Sci::SCI_SETSTYLING, 1, 5);
    view.SendMessage(Sci::SCI_GOTOPOS, 2);
    view.matching().OnUpdateUI();
    EXPECT_EQ(view.matching().bracePosition(), 1);
    EXPECT_EQ(view.matching().braceMatch(), 0);
}

namespace {
class StatusHost : public EditorHost
{
public:
    QStringList texts;
    QString key;
    void showStatusText(const QString& text) override { texts << text; }
    QString shortcutText(int command) const override { return command == ID_EDIT_ANCHOR_MODE ? key : QString(); }
};
} // namespace

TEST_F(ViewFoldingTest, AnchorModeExtendsFromTheAnchorUntilTheTextChanges)
{
    StatusHost host;
    VemtoView* view = open("braces.txt", host);
    ASSERT_TRUE(view);
    view->SendMessage(Sci::SCI_GOTOPOS, 3);
    host.key = QStringLiteral("Ctrl+Q");
    ASSERT_TRUE(view->OnCmdMsg(ID_EDIT_ANCHOR_MODE));
    ASSERT_TRUE(view->OnCmdMsg(ID_EDIT_ANCHOR_MODE));
    host.key.clear();
    view->SendMessage(Sci::SCI_GOTOPOS, 2);
    ASSERT_TRUE(view->OnCmdMsg(ID_EDIT_ANCHOR_MODE));
    EXPECT_EQ(host.texts, (QStringList{ "Anchor position at 3. Press Ctrl+Q or access main menu to quit.", "Anchor mode is disabled.",
                                        "Anchor position at 2. Access main menu to quit." }));
    CmdUI ui;
    ui.id = ID_EDIT_ANCHOR_MODE;
    view->OnUpdateCmdUI(ui);
    EXPECT_TRUE(ui.checked);
    view->SendMessage(Sci::SCI_GOTOPOS, 12); // a caret move, as a click makes
    view->matching().OnUpdateUI();
    EXPECT_EQ(view->SendMessage(Sci::SCI_GETSELECTIONSTART), 2);
    EXPECT_EQ(view->SendMessage(Sci::SCI_GETSELECTIONEND), 12);
    // Typing ends it.
    view->SendMessage(Sci::SCI_REPLACESEL, 0, "x");
    EXPECT_FALSE(view->matching().anchorMode());
    view->SendMessage(Sci::SCI_GOTOPOS, 5);
    view->matching().OnUpdateUI();
    EXPECT_EQ(view->SendMessage(Sci::SCI_GETSELECTIONSTART), view->SendMessage(Sci::SCI_GETSELECTIONEND));    document.reset(); // before its host
}

TEST_F(ViewFoldingTest, OccurrencesAreMarkedWithinOneAndAHalfSecondsOnlyWhenSeenTwice)
{
    // Worker threads read the clock while the test moves it; the real clock is back
    // before the count goes away.
    std::atomic<qint64> now{100000};
    TickClock::setSource([&now] { return now.load(); });
    const auto realClockBack = qScopeGuard([] { TickClock::resetSource(); });
    settings->showOccurrenceMarker = true;
    VemtoView* view = open("words.txt");
    ASSERT_TRUE(view);
    // "alpha beta gamma\nbeta delta\nepsilon\n"
    auto idleFor = [&](qint64 ms) {
        for (qint64 t = 0; t < ms; t += 100) {
            now += 100;
            view->OnIdle();
        }
    };
    idleFor(1500);
    view->SendMessage(Sci::SCI_SETSEL, 0, 5); // "alpha", once in the text
    idleFor(1500);
    EXPECT_FALSE(marked(view, 0));
    view->SendMessage(Sci::SCI_SETSEL, 6, 10); // "beta", twice
    idleFor(1500);
    EXPECT_TRUE(marked(view, 6));
    EXPECT_TRUE(marked(view, 17));
    EXPECT_FALSE(marked(view, 0));
    EXPECT_EQ(view->occurrenceMarks().lastMarkedText(), QStringLiteral("beta"));

    // After typing, the same word is marked again with nothing selected.
    view->SendMessage(Sci::SCI_GOTOPOS, 35);
    view->SendMessage(Sci::SCI_REPLACESEL, 0, " beta");
    idleFor(1500);
    EXPECT_TRUE(marked(view, 36));
    EXPECT_TRUE(marked(view, 6));

    // Switched off: nothing changes any more.
    settings->showOccurrenceMarker = false;
    view->ClearOccurrenceMarks();
    view->SendMessage(Sci::SCI_SETSEL, 6, 10);
    idleFor(3000);
    EXPECT_FALSE(marked(view, 6));
}
