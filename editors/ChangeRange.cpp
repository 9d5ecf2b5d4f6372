/*
 * Accumulates text changes into pending ranges, so that many small edits can be taken later as
 * one. A block feeds each change to its three position records, while the fourth gathers line
 * numbers. Once a record stands for the whole document, further changes leave it alone until it is
 * reset. The clipping step then turns a taken range and a span of lines into one widened range
 * plus the lines still left over. Nothing here takes a lock itself.
 */
#include "editors/ChangeRange.h"

#include <algorithm>

void ChangeRange::widen(int32_t p, int32_t n, int32_t d, int32_t l)
{
    if (isWholeDocument())
        return;
    if (n == Whole) {
        start = p;
        length = Whole;
        delta = d;
        linesAdded = l;
        return;
    }
    // An unused record starts at the change itself with length 0, so an insertion of 3 at 20 falls
    // into the first branch and gives start 20, length 3.
    const int32_t s = start < 0 ? p : start;
    if (start < 0)
        length = 0;
    // The old end moves with the text. Start 10, length 5 and a change at 4 with d = 3 give start
    // 4, length 5 + 6 + 3 = 14, so the end goes from 15 to 18.
    if (p <= s) {
        length = std::max<int32_t>(0, length + s - p + d);
        start = p;
    } else if (p - s >= length) {
        // The gap up to the change is covered too; a deletion adds nothing beyond p.
        length = (p - s) + std::max<int32_t>(0, d);
        start = s;
    } else {
        // Only the part behind p can shrink: with start 10, length 8, a change at 13 and d = -9
        // leaves length 3.
        length = (p - s) + std::max<int32_t>(0, length - (p - s) + d);
        start = s;
    }
    delta += d;
    linesAdded += l;
}

void ChangeRange::unite(int32_t begin, int32_t end)
{
    if (start < 0) {
        start = begin;
        length = end - begin;
        return;
    }
    const int32_t newStart = std::min(begin, start);
    // Computed in 64 bits because start plus a length of Whole would overflow 32; the result is
    // then capped at Whole.
    const int64_t newEnd = std::max<int64_t>(end, int64_t(start) + length);
    start = newStart;
    length = int32_t(std::min<int64_t>(newEnd - newStart, Whole));
}

void ChangeRangeBlock::addChange(int32_t p, int32_t n, int32_t d, int32_t l, bool fresh)
{
    for (int r = 1; r <= 3; ++r) {
        ChangeRange& c = (*this)[r];
        if (fresh) {
            c.start = p;
            c.length = n;
            c.delta = d;
            c.linesAdded = l;
        } else {
            c.widen(p, n, d, l);
        }
    }
}

void ChangeRangeBlock::addLines(int firstLine, int lastLine)
{
    ChangeRange& r = (*this)[4];
    if (r.start < 0) {
        r.start = firstLine - 1;
        r.length = lastLine - firstLine + 1;
        return;
    }
    const int32_t s = std::min(firstLine - 1, r.start);
    const int32_t e = std::max(lastLine, r.start + r.length);
    r.start = s;
    r.length = e - s;
}

void ChangeRangeBlock::addWholeText()
{
    for (const int n : {2, 3}) {
        ChangeRange& r = (*this)[n];
        r.reset();
        r.start = 0;
        r.length = ChangeRange::Whole;
    }
}

bool ClipLineRangeToPositions(int& first, int& last, ChangeRange& range, const ChangeRangeLines& lines)
{
    if (range.isEmpty())
        return false;
    const int a = lines.lineFromPosition(range.start) + 1;
    if (last < a)
        return false;
    const int b = lines.lineFromPosition(range.start + range.length) + 1;
    const int rangeLines = b - a + 1;
    const int lineCount = last - first + 1;
    int newFirst;
    int total;
    if (a <= first) {
        newFirst = a;
        total = rangeLines + std::max(0, first - a) + lineCount;
    } else {
        newFirst = first;
        total = rangeLines + std::max(0, a - last - 1) + lineCount;
    }
    const int newLast = std::min(newFirst + total - 1, lines.lineCount());
    if (first < a) {
        const int lineStart = lines.positionFromLine(first - 1);
        range.length += range.start - lineStart;
        range.start = lineStart;
    }
    if (a > first) {
        // The widened range now covers everything up to line b, so only the lines after it remain.
        first = b + 1;
    } else {
        if (range.linesAdded < 0)
            first = std::max(1, first + range.linesAdded);
        if (first <= b)
            first = b + 1;
    }
    last = newLast;
    // -1 for both tells the caller that no lines remain outside the range, though the result is
    // still true.
    if (first > last)
        first = last = -1;
    return true;
}
