// Moving the lines of a node index when lines were inserted or deleted before them: the lists
// move as a whole, and lines that a deletion drops must hold no node.

#include "analysis/LineNodeIndex.h"

#include <antlr/CommonAST.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

antlr::RefAST named(const char* text)
{
    antlr::RefAST node(new antlr::CommonAST());
    node->setText(text);
    return node;
}

// line -> the texts of its nodes, for the lines that hold any.
std::map<int, std::string> contents(const LineNodeIndex& index)
{
    std::map<int, std::string> out;
    for (const auto& entry : index)
        for (const antlr::RefAST& node : entry.second)
            out[entry.first] += node->getText();
    return out;
}

struct ShiftCase
{
    const char* name;
    int first;
    int delta;
    bool moved;
    std::map<int, std::string> expected;
};

TEST(LineNodeIndex, LinesMoveAsAWholeAndADeletionDropsOnlyEmptyLines)
{
    // Lines 2 ("ab"), 5 ("c") and 9 ("d").
    const ShiftCase cases[] = {
        {"InsertBeforeAll", 0, 3, true, {{5, "ab"}, {8, "c"}, {12, "d"}}},
        {"InsertBetween", 3, 2, true, {{2, "ab"}, {7, "c"}, {11, "d"}}},
        {"DeleteEmptyLines", 5, -2, true, {{2, "ab"}, {3, "c"}, {7, "d"}}},
        {"DeleteUpToAFilledLine", 5, -3, false, {{2, "ab"}, {5, "c"}, {9, "d"}}},
        {"DeleteBeforeTheFirstLine", 1, -2, false, {{2, "ab"}, {5, "c"}, {9, "d"}}},
        {"PastTheLastLine", 20, 4, true, {{2, "ab"}, {5, "c"}, {9, "d"}}},
        {"NoDelta", 2, 0, true, {{2, "ab"}, {5, "c"}, {9, "d"}}},
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        LineNodeIndex index;
        index[2].push_back(named("a"));
        index[2].push_back(named("b"));
        index[5].push_back(named("c"));
        index[9].push_back(named("d"));
        EXPECT_EQ(index.canShiftLines(c.first, c.delta), c.moved);
        EXPECT_EQ(index.shiftLines(c.first, c.delta), c.moved);
        EXPECT_EQ(contents(index), c.expected);
        for (const auto& [line, text] : c.expected)
            EXPECT_EQ(index.countAt(line), text.size());
    }
}

} // namespace
