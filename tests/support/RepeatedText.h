#pragma once

// A text made of one part repeated: the deep and long inputs of the depth tests and benchmarks.

#include <string>

inline std::string repeatedText(const std::string& part, int times)
{
    std::string out;
    out.reserve(part.size() * size_t(times > 0 ? times : 0));
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}
