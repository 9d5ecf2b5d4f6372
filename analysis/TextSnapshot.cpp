/*
 * Turns a document's bytes into a table of line starts and uses it to convert between byte
 * positions and line and column pairs. A binary search in the table finds the line, then
 * advanceColumn steps over the bytes from that line's start to get the column. positionAt runs the
 * same step forward until the wanted column is reached, so both directions treat tabs and
 * multi-byte characters alike. The table must be ascending and begin with 0.
 */
#include "analysis/TextSnapshot.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <iterator>

// The line starts are read from the member text, not from the moved-from parameter, so text must
// stay declared before starts.
TextSnapshot::TextSnapshot(std::string bytes, int tabWidth, uint32_t tick)
    : text(std::move(bytes))
    , starts(computeLineStarts(text))
    , tabs(tabWidth > 0 ? tabWidth : 8)
    , modificationTick(tick)
{
}

TextSnapshot::TextSnapshot(std::string bytes, std::vector<int> lineStarts, int tabWidth, uint32_t tick)
    : text(std::move(bytes))
    , starts(std::move(lineStarts))
    , tabs(tabWidth > 0 ? tabWidth : 8)
    , modificationTick(tick)
{
    // Without a leading 0, lineFromPosition would return -1 for positions before the first entry.
    if (starts.empty() || starts.front() != 0)
        starts.insert(starts.begin(), 0);
}

TextSnapshot TextSnapshot::fromStream(std::istream& text, int tabWidth, uint32_t tick)
{
    std::string bytes((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
    return TextSnapshot(std::move(bytes), tabWidth, tick);
}

qint64 TextSnapshot::copyRange(qint64 start, qint64 end, char* destination) const
{
    start = std::clamp<qint64>(start, 0, length());
    // The end is clamped against the already clamped start, so a reversed range copies nothing and
    // returns 0.
    end = std::clamp<qint64>(end, start, length());
    std::copy(text.data() + start, text.data() + end, destination);
    return end - start;
}

std::vector<int> TextSnapshot::computeLineStarts(const std::string& bytes)
{
    std::vector<int> out{0};
    out.reserve(bytes.size() / 24 + 2);
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* at = begin;
#ifdef __SSE2__
    // Nearly all text ends its lines with "\n" alone: sixteen bytes at a time are compared at
    // once, up to the first "\r" (from there on every byte is read).
    const __m128i lineEnd = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    for (; end - at >= 16; at += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        // Nothing of this chunk is recorded yet, so the byte loop below can take it from its first
        // byte.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, carriageReturn)))
            break;
        // Each round clears the lowest set bit, which keeps the starts ascending: bit 3 in the
        // chunk at 16 gives a line start at 20.
        for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lineEnd))); mask; mask &= mask - 1)
            out.push_back(static_cast<int>(at - begin) + __builtin_ctz(mask) + 1);
    }
#endif
    const size_t n = bytes.size();
    for (size_t i = static_cast<size_t>(at - begin); i < n; ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            // "\r\n" counts as one line end: in "a\r\nb" the next line starts at 3.
            if (i + 1 < n && bytes[i + 1] == '\n')
                ++i;
            out.push_back(static_cast<int>(i + 1));
        } else if (c == '\n') {
            out.push_back(static_cast<int>(i + 1));
        }
    }
    return out;
}

int TextSnapshot::lineFromPosition(int position) const
{
    if (position <= 0)
        return 0;
    // With starts 0, 4, 9, position 4 finds the entry 9 at index 2, so the line is 1.
    const auto it = std::upper_bound(starts.begin(), starts.end(), position);
    return static_cast<int>(std::distance(starts.begin(), it)) - 1;
}

int TextSnapshot::columnAt(int position) const
{
    position = std::clamp(position, 0, static_cast<int>(length()));
    return advanceColumn(0, starts[static_cast<size_t>(lineFromPosition(position))], position);
}

int TextSnapshot::advanceColumn(int column, int from, int to) const
{
    to = std::min(to, static_cast<int>(length()));
    for (int i = std::max(from, 0); i < to; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
        // With tabs of 8, column 3 goes to 8 and column 8 to 16.
        if (c == '\t')
            column = (column / tabs + 1) * tabs;
        else if (c < 0x80 || c > 0xBF) // a UTF-8 continuation byte is no new character
            ++column;
    }
    return column;
}

int TextSnapshot::positionAt(int line, int column) const
{
    if (line < 0)
        return 0;
    if (static_cast<size_t>(line) >= starts.size())
        return static_cast<int>(length());
    const int end = static_cast<size_t>(line) + 1 < starts.size() ? starts[static_cast<size_t>(line) + 1] : static_cast<int>(length());
    int position = starts[static_cast<size_t>(line)];
    int reached = 0;
    auto lineGoesOn = [&]() {
        const char c = text[static_cast<size_t>(position)];
        return c != '\r' && c != '\n';
    };
    // The bound is tested before lineGoesOn reads the byte. A column inside a tab gives the
    // position after it: column 3 in a line starting with a tab yields the second byte.
    while (position < end && reached < column && lineGoesOn()) {
        reached = advanceColumn(reached, position, position + 1);
        ++position;
        // The rest of a character's bytes belong to it.
        while (position < end && (static_cast<unsigned char>(text[static_cast<size_t>(position)]) & 0xC0) == 0x80)
            ++position;
    }
    return position;
}
