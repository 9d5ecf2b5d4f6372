#pragma once

#include <cstdint>
#include <istream>

// One record of an editor document's pending changes (guarded by the document's
// change-range mutex). The accumulating records keep {start, length} in their first two words.
struct EditRange
{
    int32_t start = -1;
    int32_t words[3] = {0, 0, 0};
    int32_t endMarker = -1;
    uint8_t firstFlag = 0;
    uint8_t secondFlag = 1;

    void reset();
    int32_t length() const { return words[0]; }
};

// The document's change record: the range the idle re-parse takes over and resets, then two
// ranges that accumulate the union of every edit since the last take-over.
struct EditChangeRecord
{
    EditRange ranges[3];

    // Widens the two accumulating ranges by the edit; an edit starting at -1 changes nothing.
    void mergeEdit(int32_t editStart, int32_t editLength);
};

// A reader over the editor's text with the text length saved when it was (re)wound.
struct EditorTextReader
{
    std::istream* stream = nullptr;
    int32_t savedLength = 0;
};

// At the end of the text the saved length, after a read error -1, else the stream position.
int32_t readerPosition(EditorTextReader& reader);
