/*
 * Keeps the union of pending edits as a start and a length, and tells where a text reader stands.
 */
#include "codemodel/EditRange.h"

#include <algorithm>

void EditRange::reset()
{
    start = -1;
    words[0] = words[1] = words[2] = 0;
    endMarker = -1;
    firstFlag = 0;
    secondFlag = 1;
}

void EditChangeRecord::mergeEdit(int32_t editStart, int32_t editLength)
{
    if (editStart == -1)
        return;
    for (int i = 1; i < 3; ++i) {
        EditRange& range = ranges[i];
        if (range.start == -1) {
            range.start = editStart;
            range.words[0] = editLength;
            continue;
        }
        const int64_t newStart = std::min<int64_t>(range.start, editStart);
        // The union is one span, gaps included: {10, 5} merged with an edit at 20 of length 3 ends
        // at 23 and becomes {10, 13}. The 64-bit sums keep start plus length from overflowing.
        const int64_t newEnd = std::max<int64_t>(int64_t(range.start) + range.words[0], int64_t(editStart) + editLength);
        range.start = int32_t(newStart);
        range.words[0] = int32_t(newEnd - newStart);
    }
}

int32_t readerPosition(EditorTextReader& reader)
{
    if (!reader.stream)
        return -1;
    std::istream& in = *reader.stream;
    if (in.eof() || in.peek() == std::char_traits<char>::eof()) {
        if (in.bad())
            return -1;
        // Only failbit is dropped; eofbit stays, so the next call ends here again.
        in.clear(in.rdstate() & ~std::ios::failbit);
        return reader.savedLength;
    }
    if (in.fail() || in.bad())
        return -1;
    return int32_t(in.tellg());
}
