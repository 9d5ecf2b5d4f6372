#pragma once

#include <QtGlobal>

// The 8-bit "ANSI" code page of the documents, Windows-1252: Latin-1 with printable
// characters in 0x80-0x9F. The five bytes it leaves unassigned stand for the C1 control
// characters of the same value, so that every byte reads and writes back unchanged.
namespace Windows1252 {
// The character of a byte.
char32_t toUnicode(uchar byte);
// The byte of a character; -1 when the code page has none.
int fromUnicode(char32_t character);
} // namespace Windows1252
