// Fold-level changes are handled in one batch after 50 ms of quiet, and only while an edit
// less than 500 ms old can have caused them.
#include "editors/FoldChangeMap.h"

#include <gtest/gtest.h>

namespace {

// A bit combined with a level number in one int, so 0x400 | Header is 0x2400.
constexpr int Header = 0x2000;

struct Step
{
    const char* what;
    qint64 at;
    enum { Edit, Record, Take } kind;
    // Passed on by Record steps only; a Take that expects entries writes four zeros here to reach
    // expectTaken.
    int line = 0, levelNow = 0, levelPrev = 0, lastChild = 0;
    // Left at 0, a Take step checks that nothing is handed out.
    size_t expectTaken = 0;
};

} // namespace

TEST(FoldChangeMapTest, BatchesAfterQuietAndDropsChangesNoEditCaused)
{
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    // The limits are probed from both sides: after a change at 1000 a take at 1050 gets nothing,
    // at 1051 one entry. In the stale case the quiet is long enough (1501 - 1400 = 101), but the
    // edit is 501 ms old; the take at 1502 shows the change was discarded, not kept back.
    const std::vector<Case> cases = {
        { "a change waits for 50 ms of quiet",
          { { "edit", 1000, Step::Edit }, { "fold", 1000, Step::Record, 4, 0x400, 0x400 | Header, 9 },
            { "too soon", 1050, Step::Take }, { "quiet", 1051, Step::Take, 0, 0, 0, 0, 1 },
            { "handled once", 1100, Step::Take } } },
        { "each new change restarts the wait",
          { { "edit", 1000, Step::Edit }, { "fold", 1000, Step::Record, 4, 0x400, 0x401 },
            { "fold", 1040, Step::Record, 7, 0x400, 0x401 }, { "since the last", 1080, Step::Take },
            { "both", 1091, Step::Take, 0, 0, 0, 0, 2 } } },
        { "changes long after the last edit are dropped",
          { { "edit", 1000, Step::Edit }, { "fold", 1400, Step::Record, 4, 0x400, 0x401 },
            { "stale", 1501, Step::Take }, { "gone", 1502, Step::Take } } },
        { "the same line twice is one entry",
          { { "edit", 1000, Step::Edit }, { "fold", 1000, Step::Record, 4, 0x401, 0x400 },
            { "fold", 1010, Step::Record, 4, 0x402, 0x401 }, { "one", 1100, Step::Take, 0, 0, 0, 0, 1 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new map for each case, since the cases reuse the same times and lines.
        FoldChangeMap map;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.what);
            if (s.kind == Step::Edit)
                map.noteEdit(s.at);
            else if (s.kind == Step::Record)
                map.record(s.line, s.levelNow, s.levelPrev, s.lastChild, s.at);
            else
                EXPECT_EQ(map.takeDue(s.at).size(), s.expectTaken);
        }
    }
}

TEST(FoldChangeMapTest, ALaterChangeKeepsTheFirstPreviousLevelAndBlockEnd)
{
    FoldChangeMap map;
    map.noteEdit(0);
    map.record(3, 0x401 | Header, 0x400 | Header, 12, 0);
    // Only levelNow is taken from this second record; its levelPrev and its lastChild of 5 must
    // not replace the first ones.
    map.record(3, 0x401, 0x401 | Header, 5, 10);
    const FoldChangeMap::Changes due = map.takeDue(100);
    ASSERT_EQ(due.size(), 1u);
    // Changes are looked up by line number; the reference points into due.
    const FoldChangeMap::CFoldChangeNotification& change = due.at(3);
    EXPECT_EQ(change.levelNow, 0x401);
    EXPECT_EQ(change.levelPrev, 0x400 | Header);
    EXPECT_EQ(change.lastChild, 12);
    EXPECT_TRUE(map.empty());
}
