// Per-line label data of a document: growth on reads, key/value lists, the fold-level choice
// and the collapsed-header search; and the messages that reach them.

#include "EditControlTestUtil.h"
#include "editcontrol/LineLabelData.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Label data is set and read back by line number, first on the bare container and finally through
// control messages. Storage grows on demand, so a line may be read before it was written. The fold
// searches combine the stored key values with levels that a FoldingView supplies, here from
// tables, so they run without an editor.
TEST(LineLabelData, ReadOfAFreshLineGrowsTheArray)
{
    LineLabelData data;
    EXPECT_EQ(data.labelKind(100), 0);
    EXPECT_EQ(data.labelKindCount(), 101u);
    EXPECT_EQ(data.labelPos(3), 0);
    EXPECT_EQ(data.lineKeyValue(7, 0), -1);
}

TEST(LineLabelData, SettersReturnThePreviousValue)
{
    LineLabelData data;
    EXPECT_EQ(data.setLabelPos(2, 40), 0);
    EXPECT_EQ(data.setLabelPos(2, 41), 40);
    EXPECT_EQ(data.setLabelKind(2, 133), 0);
    EXPECT_EQ(data.setLabelKind(2, 39), 133);
}

TEST(LineLabelData, OneNodePerKeyAndDeletionOfTheWholeList)
{
    LineLabelData data;
    // The arguments are line, value, key, and the result is 1 rather than the old value.
    EXPECT_EQ(data.setLineKeyValue(5, 40, 2), 1);
    data.setLineKeyValue(5, 60, 2);
    EXPECT_EQ(data.keyValues(5).size(), 1u);
    EXPECT_EQ(data.lineKeyValue(5, 2), 60);
    EXPECT_EQ(data.lineKeyValue(5, 3), -1);
    data.setLineKeyValue(5, 10, 3);
    // A value of -1 drops the line's whole list whatever the key: 7 was never set, yet keys 2 and
    // 3 are gone.
    data.setLineKeyValue(5, -1, 7);
    EXPECT_TRUE(data.keyValues(5).empty());
    EXPECT_EQ(data.lineKeyValue(5, 2), -1);
}

TEST(LineLabelData, ChooseFoldLevelTakesTheLastCollapsedNodeBelowKey100)
{
    struct Case {
        std::vector<std::pair<int, bool>> nodes; // key, expanded
        int expected;
    };
    // The result is 1024 plus the chosen key: with 1 and 2 collapsed it is 1026. Key 150 is passed
    // over, and an empty list gives -1.
    const Case cases[] = {
        {{}, -1},
        {{{1, true}}, 1025},
        {{{1, false}, {2, false}}, 1026},
        {{{1, false}, {150, false}}, 1025},
        {{{3, true}, {1, false}}, 1025},
    };
    for (const Case& c : cases) {
        LineLabelData data;
        for (const auto& [key, expanded] : c.nodes) {
            data.setLineKeyValue(0, 99, key);
            data.setLineKeyExpanded(0, key, expanded);
        }
        EXPECT_EQ(data.chooseFoldLevel(0), c.expected);
    }
}

// Folding state given as tables.
class TableFolding : public FoldingView
{
public:
    std::map<int, int> levels;
    std::map<int, bool> visible;
    int lineFromPosition(int position) const override { return position / 10; }
    int foldLevel(int line) const override { return levels.count(line) ? levels.at(line) : 0x400; }
    bool lineVisible(int line) const override { return !visible.count(line) || visible.at(line); }
};

TEST(LineLabelData, CollapsedHeaderFindsTheHeaderOfTheBlockLevel)
{
    TableFolding folding;
    folding.levels = {{0, 0x400 | 0x2000 | (0x401 << 16)}, {1, 0x401 | (0x401 << 16)}, {2, 0x401 | (0x400 << 16)}};
    LineLabelData data;
    data.setLineKeyValue(2, 20, 0);
    EXPECT_EQ(data.collapsedHeader(25, folding), 0);
    EXPECT_EQ(data.collapsedHeader(15, folding), -1); // line 1 closes nothing
    // A header deeper than the block's level is passed over.
    folding.levels[1] = 0x401 | 0x2000 | (0x402 << 16);
    EXPECT_EQ(data.collapsedHeader(25, folding), 0);
}

TEST(LineLabelData, MessagesMapOntoTheDocumentAndFollowItIntoOtherControls)
{
    CScintillaCtrl first;
    EXPECT_EQ(first.SendMessage(2528, 4, 131), 0);
    EXPECT_EQ(first.SendMessage(2527, 4), 131);
    EXPECT_EQ(first.SendMessage(2522, 4, 17), 0);
    EXPECT_EQ(first.SendMessage(2521, 4), 17);
    EXPECT_EQ(first.SendMessage(2524, 4, 30), 1);
    EXPECT_EQ(first.SendMessage(2523, 4, 0), 30);
    EXPECT_EQ(first.SendMessage(2523, 4, 1), -1);
    // A second control showing the same document sees the same values.
    CScintillaCtrl second;
    // The values belong to the document, so sharing its pointer is enough to share them, deletions
    // included.
    second.SendMessage(QsciScintillaBase::SCI_SETDOCPOINTER, 0, first.SendMessage(QsciScintillaBase::SCI_GETDOCPOINTER));
    EXPECT_EQ(second.SendMessage(2527, 4), 131);
    first.SendMessage(2524, 4, -1);
    EXPECT_EQ(second.SendMessage(2523, 4, 0), -1);
}

} // namespace
