#pragma once

// Reading the files the command-line parse tools are given: a file's bytes, an @LIST of
// paths, and the whole set read before a timed parse.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

// The file's bytes; false when it cannot be read.
inline bool readFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Appends the paths a list file names, one per line (CR LF accepted, empty lines skipped);
// false when the list cannot be read.
inline bool readPathList(const std::string& listPath, std::vector<std::string>& paths)
{
    std::ifstream list(listPath);
    if (!list)
        return false;
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            paths.push_back(line);
    }
    return true;
}

// Reads every file before a timed parse, counting their lines and bytes; names the first
// file that cannot be read on stderr, after the tool's name, and answers false.
inline bool readAllFiles(const char* tool, const std::vector<std::string>& paths, std::vector<std::string>& texts,
                         long long& lines, long long& bytes)
{
    texts.assign(paths.size(), std::string());
    lines = 0;
    bytes = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (!readFile(paths[i], texts[i])) {
            std::cerr << tool << ": cannot read " << paths[i] << '\n';
            return false;
        }
        bytes += static_cast<long long>(texts[i].size());
        for (char c : texts[i])
            lines += c == '\n';
    }
    return true;
}
