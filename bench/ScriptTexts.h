#pragma once

// The script texts the JavaScript benchmarks read and make.

#include <fstream>
#include <sstream>
#include <string>

// The whole file (empty when it cannot be read).
inline std::string readScriptFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A script of about 1 MB: the head, then unit(text, n) for n = 0, 1, ... until the text holds
// 1 MB.
template <class Unit>
std::string generatedScript(const std::string& head, Unit unit)
{
    std::string s = head;
    for (int i = 0; s.size() < 1024 * 1024; ++i)
        unit(s, std::to_string(i));
    return s;
}
