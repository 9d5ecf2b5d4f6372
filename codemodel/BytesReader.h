#pragma once

#include "foundation/String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Big-endian reads over a block of class-file bytes. Every read is checked against
// the end of the block: running past it throws a ClassFileParseException instead of
// reading anything outside the data.
class BytesReader
{
public:
    BytesReader() = default;
    BytesReader(const uint8_t* data, size_t size) : pos(data), end(data + size) {}

    uint8_t readU1()
    {
        need(1);
        return *pos++;
    }
    uint16_t readU2()
    {
        need(2);
        uint16_t v = static_cast<uint16_t>((pos[0] << 8) | pos[1]);
        pos += 2;
        return v;
    }
    uint32_t readU4()
    {
        need(4);
        uint32_t v = (uint32_t(pos[0]) << 24) | (uint32_t(pos[1]) << 16) | (uint32_t(pos[2]) << 8) | uint32_t(pos[3]);
        pos += 4;
        return v;
    }
    uint64_t readU8()
    {
        uint64_t high = readU4();
        return (high << 32) | readU4();
    }
    // count bytes copied out; the count is checked against the data before anything
    // is allocated.
    std::vector<uint8_t> readBytes(uint32_t count);
    // A reader over the next count bytes, which this reader passes over: an attribute
    // read through it can neither run into the next one nor leave bytes behind.
    BytesReader take(uint32_t count)
    {
        need(count);
        BytesReader sub(pos, count);
        pos += count;
        return sub;
    }
    void skip(uint32_t count)
    {
        need(count);
        pos += count;
    }
    // u2 length, then that many bytes of modified UTF-8.
    String readUtf8();

    const uint8_t* current() const { return pos; }
    size_t remaining() const { return static_cast<size_t>(end - pos); }
    bool atEnd() const { return pos == end; }

    // Decodes the class file's modified UTF-8 (two-byte zero, surrogate pairs written
    // as two three-byte sequences); malformed bytes become U+FFFD.
    static String decodeUtf8(const uint8_t* data, size_t size);

private:
    void need(size_t n)
    {
        if (n > remaining())
            throwTruncated();
    }
    [[noreturn]] static void throwTruncated();

    const uint8_t* pos = nullptr;
    const uint8_t* end = nullptr;
};
