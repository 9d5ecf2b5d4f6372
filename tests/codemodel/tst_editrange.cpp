// The pending-change record of the incremental re-lexing and the editor text reader's position.

#include "codemodel/EditRange.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Sets fields by hand, or feeds in edits and characters, and compares what the record or the
// stream position reports with fixed numbers.
TEST(EditRangeTest, ResetValues)
{
    EditRange r;
    r.start = 5;
    r.words[1] = 7;
    r.endMarker = 9;
    r.firstFlag = 1;
    r.secondFlag = 0;
    r.reset();
    EXPECT_EQ(r.start, -1);
    EXPECT_EQ(r.words[0] | r.words[1] | r.words[2], 0);
    EXPECT_EQ(r.endMarker, -1);
    EXPECT_EQ(r.firstFlag, 0);
    EXPECT_EQ(r.secondFlag, 1);
}

TEST(EditRangeTest, MergesEditsIntoBothAccumulatingRanges)
{
    struct Step
    {
        int start, length, expectedStart, expectedLength;
    };
    // The range grows to the union of the edits: 10 to 15 joined with 3 to 5 gives 3 to 15, length
    // 12, and the empty edit at 20 stretches it to length 17. A start of -1 changes nothing.
    const Step steps[] = {{10, 5, 10, 5}, {3, 2, 3, 12}, {20, 0, 3, 17}, {-1, 100, 3, 17}, {4, 1, 3, 17}};
    EditChangeRecord record;
    for (const Step& s : steps) {
        record.mergeEdit(s.start, s.length);
        for (int i = 1; i < 3; ++i) {
            EXPECT_EQ(record.ranges[i].start, s.expectedStart) << s.start;
            EXPECT_EQ(record.ranges[i].length(), s.expectedLength) << s.start;
        }
        EXPECT_EQ(record.ranges[0].start, -1); // the take-over record is the document's
    }
}

TEST(EditRangeTest, ReaderPosition)
{
    std::istringstream text("abcdef");
    EditorTextReader reader{&text, 6};
    char c[3];
    text.read(c, 3);
    EXPECT_EQ(readerPosition(reader), 3);
    text.read(c, 3);
    EXPECT_EQ(readerPosition(reader), 6);
    text.read(c, 3); // past the end
    // The short read leaves the stream failed, where tellg gives -1, yet the end position is still
    // expected.
    EXPECT_EQ(readerPosition(reader), 6);
    text.setstate(std::ios::badbit);
    EXPECT_EQ(readerPosition(reader), -1);
}

} // namespace
