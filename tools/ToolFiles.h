#pragma once

// Reading the files the command-line parse tools are given: a file's bytes, an @LIST of
// paths, and the whole set read before a timed parse.

#include "foundation/RegularFile.h"

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

// The file's bytes; false, with the reason on stderr after the tool's name, when it cannot be
// read (missing, no regular file, too large).
inline bool readFile(const char* tool, const std::string& path, std::string& text)
{
    QString reason;
    const std::optional<QByteArray> bytes = RegularFile::readWhole(QString::fromStdString(path), &reason);
    if (!bytes) {
        std::cerr << tool << ": " << reason.toStdString() << '\n';
        return false;
    }
    text.assign(bytes->constData(), size_t(bytes->size()));
    return true;
}

// Appends the paths a list file names, one per line (CR LF accepted, empty lines skipped);
// false when the list cannot be read.
inline bool readPathList(const std::string& listPath, std::vector<std::string>& paths)
{
    const std::optional<QByteArray> bytes = RegularFile::readWhole(QString::fromStdString(listPath));
    if (!bytes)
        return false;
    std::istringstream list(bytes->toStdString());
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
        if (!readFile(tool, paths[i], texts[i]))
            return false;
        bytes += static_cast<long long>(texts[i].size());
        for (char c : texts[i])
            lines += c == '\n';
    }
    return true;
}
