// The saved line each line of an edited text stands for: lines the edits left alone map to
// their lines in the saved text, a line changed in place to the line it replaced, a typed-in
// line to none; checked on cases and on random edits whose true origins are known.
#include "editors/SavedLineMap.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <vector>

namespace {

QByteArray joined(const std::vector<QByteArray>& lines)
{
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + '\n';
    return text;
}

} // namespace

TEST(SavedLineMapTest, CasesOfEdits)
{
    struct Case {
        const char* name;
        QByteArray saved;
        QByteArray edited;
        std::vector<int> expected; // per edited line from 1
    };
    const Case cases[] = {
        { "unchanged", "a\nb\nc\n", "a\nb\nc\n", { 1, 2, 3, 4 } },
        { "two lines typed at the top", "a\nb\nc\n", "x\ny\na\nb\nc\n", { 0, 0, 1, 2, 3, 4 } },
        { "a line typed in the middle", "a\nb\nc\n", "a\nx\nb\nc\n", { 1, 0, 2, 3, 4 } },
        { "a line changed in place", "a\nb\nc\n", "a\nB\nc\n", { 1, 2, 3, 4 } },
        { "two lines replaced by three", "a\nb\nc\nd\n", "a\nB\nC\nX\nd\n", { 1, 2, 3, 0, 4, 5 } },
        { "lines deleted", "a\nb\nc\nd\n", "a\nd\n", { 1, 4, 5 } },
        { "repeated lines", "}\n}\n}\n", "}\nx\n}\n}\n", { 1, 0, 2, 3, 4 } },
        { "CRLF against LF", "a\r\nb\r\n", "x\na\nb\n", { 0, 1, 2, 3 } },
        { "everything new", "a\nb\n", "x\ny\nz", { 1, 2, 3 } },
        { "an empty saved text", "", "x\ny\n", { 0, 0, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SavedLineMap map(c.edited, c.saved);
        std::vector<int> got;
        for (int line = 1; line <= int(c.expected.size()); ++line)
            got.push_back(map.savedLineOf(line));
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(map.savedLineOf(0), 0);
        EXPECT_EQ(map.savedLineOf(int(c.expected.size()) + 1), 0);
    }
}

// Random inserted, deleted and changed lines over texts of distinct lines: every line the edits
// left alone maps to its own saved line, and every inserted line whose neighbours are both
// untouched lines maps to none.
TEST(SavedLineMapTest, UntouchedLinesFindTheirSavedLinesAfterRandomEdits)
{
    QRandomGenerator random(8125);
    for (int round = 0; round < 300; ++round) {
        const int count = int(random.bounded(1, 400));
        std::vector<QByteArray> saved;
        for (int i = 0; i < count; ++i)
            saved.push_back("line " + QByteArray::number(i));
        std::vector<QByteArray> edited;
        std::vector<int> origin; // saved line from 1 for untouched lines, 0 for new, -1 changed
        int fresh = 0;
        for (int i = 0; i < count; ++i) {
            const int dice = int(random.bounded(100));
            if (dice < 5) {
                continue; // deleted
            } else if (dice < 10) {
                edited.push_back("changed " + QByteArray::number(fresh++));
                origin.push_back(-1);
                continue;
            } else if (dice < 15) {
                edited.push_back("typed " + QByteArray::number(fresh++));
                origin.push_back(0);
            }
            edited.push_back(saved[size_t(i)]);
            origin.push_back(i + 1);
        }
        const SavedLineMap map(joined(edited), joined(saved));
        for (int e = 0; e < int(edited.size()); ++e) {
            SCOPED_TRACE(::testing::Message() << "round " << round << ", edited line " << e + 1);
            if (origin[size_t(e)] > 0)
                EXPECT_EQ(map.savedLineOf(e + 1), origin[size_t(e)]);
            else if (origin[size_t(e)] == 0 && e > 0 && e + 1 < int(edited.size()) && origin[size_t(e - 1)] > 0
                     && origin[size_t(e + 1)] == origin[size_t(e - 1)] + 1)
                EXPECT_EQ(map.savedLineOf(e + 1), 0) << "typed between two neighbours";
        }
    }
}
