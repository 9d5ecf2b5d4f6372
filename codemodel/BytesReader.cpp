/*
 * Copies raw bytes and turns length-prefixed text into strings. Both instance reads pass need()
 * before they touch the data at pos, then move pos past what they used. The decoder is static and
 * works on the given block alone, taking a quick route for pure ASCII and a per-sequence loop for
 * the rest.
 */
#include "codemodel/BytesReader.h"

#include "codemodel/ClassFileErrors.h"

#include <cstring>

void BytesReader::throwTruncated()
{
    // Thrown as a pointer, so a handler that catches the class by reference does not match it.
    throw new ClassFileParseException(String("Unexpected end of class file data"));
}

std::vector<uint8_t> BytesReader::readBytes(uint32_t count)
{
    // Tested before need(), so a count above INT32_MAX throws a string literal, not a
    // ClassFileParseException.
    if (count > uint32_t(INT32_MAX))
        throw "int_cast() exception";
    need(count);
    std::vector<uint8_t> bytes(pos, pos + count);
    pos += count;
    return bytes;
}

String BytesReader::readUtf8()
{
    uint16_t length = readU2();
    need(length);
    String text = decodeUtf8(pos, length);
    pos += length;
    return text;
}

String BytesReader::decodeUtf8(const uint8_t* data, size_t size)
{
    // ASCII (nearly every text) is found eight bytes at a time.
    size_t ascii = 0;
    for (uint64_t word; ascii + 8 <= size; ascii += 8) {
        std::memcpy(&word, data + ascii, 8);
        // The mask picks the top bit of all eight bytes, so byte order does not matter.
        if (word & 0x8080808080808080ull)
            break;
    }
    while (ascii < size && data[ascii] < 0x80)
        ++ascii;
    if (ascii == size)
        return String(QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)));
    QString text;
    text.resize(qsizetype(size)); // never more UTF-16 units than bytes
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    size_t n = 0;
    size_t i = 0;
    while (i < size) {
        uint8_t b = data[i];
        if (b < 0x80) {
            out[n++] = b;
            ++i;
        } else if ((b & 0xE0) == 0xC0 && i + 1 < size && (data[i + 1] & 0xC0) == 0x80) {
            // C3 A9 gives (3 << 6) | 0x29 = U+00E9; C0 80 gives zero.
            out[n++] = char16_t(((b & 0x1F) << 6) | (data[i + 1] & 0x3F));
            i += 2;
        } else if ((b & 0xF0) == 0xE0 && i + 2 < size && (data[i + 1] & 0xC0) == 0x80 && (data[i + 2] & 0xC0) == 0x80) {
            // surrogates arrive as two of these, which is what UTF-16 wants
            out[n++] = char16_t(((b & 0x0F) << 12) | ((data[i + 1] & 0x3F) << 6) | (data[i + 2] & 0x3F));
            i += 3;
        } else if ((b & 0xF8) == 0xF0 && i + 3 < size && (data[i + 1] & 0xC0) == 0x80 && (data[i + 2] & 0xC0) == 0x80
                   && (data[i + 3] & 0xC0) == 0x80) {
            // standard four-byte form, accepted although class files do not use it
            uint32_t cp = (uint32_t(b & 0x07) << 18) | (uint32_t(data[i + 1] & 0x3F) << 12) | (uint32_t(data[i + 2] & 0x3F) << 6)
                | (data[i + 3] & 0x3F);
            if (cp >= 0x10000 && cp <= 0x10FFFF) {
                // U+1F600 leaves 0xF600, hence D83D and DE00.
                cp -= 0x10000;
                out[n++] = char16_t(0xD800 + (cp >> 10));
                out[n++] = char16_t(0xDC00 + (cp & 0x3FF));
            } else {
                out[n++] = 0xFFFD;
            }
            i += 4;
        } else {
            // Only one byte is passed over, so E2 41 still yields the 'A' after U+FFFD.
            out[n++] = 0xFFFD;
            ++i;
        }
    }
    text.truncate(qsizetype(n));
    return String(text);
}
