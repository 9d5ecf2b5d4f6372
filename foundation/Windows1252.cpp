/*
 * Maps characters both ways through one 32-entry table, indexed by byte towards Unicode and
 * searched by character on the way back.
 */
#include "foundation/Windows1252.h"

namespace {
// The characters of 0x80-0x9F; the unassigned bytes keep their own value.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

namespace Windows1252 {

char32_t toUnicode(uchar byte)
{
    return byte >= 0x80 && byte <= 0x9F ? HighControls[byte - 0x80] : char32_t(byte);
}

int fromUnicode(char32_t character)
{
    // Characters 0x80-0x9F must go through the table: 0x81 is found at index 1 and returns 0x81,
    // but 0x80 is not in it and gives -1.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return int(character);
    for (int i = 0; i < 32; ++i)
        if (HighControls[i] == character)
            return 0x80 + i;
    return -1;
}

} // namespace Windows1252
