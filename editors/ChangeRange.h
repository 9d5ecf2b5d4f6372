#pragma once

#include <cstdint>

// One pending change range of an editor document: positions (records 1 to 3) or lines
// (record 4), with the sums of the changes since it was last taken.
struct ChangeRange
{
    static constexpr int32_t Whole = 0x7FFFFFFF;

    int32_t start = -1;
    int32_t length = 0;
    int32_t delta = 0;
    int32_t linesAdded = 0;
    int32_t firstChangedToken = -1;
    bool tokensChanged = false;
    bool noTokenIndex = true;

    bool isEmpty() const { return length == 0 && delta == 0; }
    bool isWholeDocument() const { return start == 0 && length == Whole; }
    bool isPending() const { return !isEmpty() && !isWholeDocument(); }
    void reset() { *this = ChangeRange(); }

    // Widens the record by a change at p of inserted length n, length change d, lines l.
    void widen(int32_t p, int32_t n, int32_t d, int32_t l);
    // Widens the record to cover [begin, end).
    void unite(int32_t begin, int32_t end);
};

// The four records of a document, created on its first recorded change.
struct ChangeRangeBlock
{
    ChangeRange records[4];
    ChangeRange& operator[](int n) { return records[n - 1]; } // n: 1 to 4
    const ChangeRange& operator[](int n) const { return records[n - 1]; }

    // A change recorded by the view: records 1 to 3 widen; a fresh block just takes it.
    void addChange(int32_t p, int32_t n, int32_t d, int32_t l, bool fresh);
    // Lines first..last (from 1) left for later: record 4.
    void addLines(int firstLine, int lastLine);
    // The whole text is checked and its marks renewed again: records 2 and 3.
    void addWholeText();
};

// The line answers that taking a record needs (the edit component's, from any thread).
class ChangeRangeLines
{
public:
    virtual ~ChangeRangeLines() = default;
    virtual int lineFromPosition(int position) const = 0;
    virtual int positionFromLine(int line) const = 0;
    virtual int lineCount() const = 0;
};

// Lines (from 1) first..last and a copy of record 2: record 2 widened to those lines' text
// before it is taken. False when nothing changes.
bool ClipLineRangeToPositions(int& first, int& last, ChangeRange& range, const ChangeRangeLines& lines);
