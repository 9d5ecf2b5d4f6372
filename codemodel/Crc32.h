#pragma once

#include <cstddef>
#include <cstdint>

// The zip checksum of a whole buffer, as zlib's crc32 gives it: by carry-less
// multiplication where the processor has it (a class file's checksum then costs a
// fraction of zlib's table walk), else by zlib.
class Crc32
{
public:
    static uint32_t of(const uint8_t* data, size_t size);
};
