#pragma once

// A set of byte values, made at compile time from the characters given: the bytes a scan over
// a tag's text stops at, looked up by index instead of searched for in a string.
struct ByteStops
{
    bool stop[256] = {};

    constexpr explicit ByteStops(const char* chars)
    {
        for (; *chars; ++chars)
            stop[static_cast<unsigned char>(*chars)] = true;
    }

    constexpr bool has(char c) const { return stop[static_cast<unsigned char>(c)]; }
};
