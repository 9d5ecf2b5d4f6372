#pragma once

// Golden files: a recogniser's or exporter's output is compared with the expected text kept
// beside its input. With QUENDRAIL_UPDATE_GOLDEN set, a differing output is written beside
// the expected file as "<expected>.new" and the comparison still fails: an update is read and
// moved over the old file by hand, so it never passes by itself.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace golden {

inline bool updateRequested()
{
    const char* value = std::getenv("QUENDRAIL_UPDATE_GOLDEN");
    return value && *value;
}

inline std::string newFilePath(const std::string& expectedPath)
{
    return expectedPath + ".new";
}

// The first line where the two texts differ, counted from 1, with both lines.
inline std::string firstDifference(const std::string& expected, const std::string& actual)
{
    std::istringstream e(expected), a(actual);
    std::string le, la;
    for (int line = 1;; ++line) {
        const bool moreE = bool(std::getline(e, le));
        const bool moreA = bool(std::getline(a, la));
        if (!moreE && !moreA)
            return "the texts differ only in their line ends";
        if (!moreE || !moreA || le != la) {
            std::ostringstream s;
            s << "first difference at line " << line << "\n  expected: " << (moreE ? le : "<end of file>")
              << "\n  actual:   " << (moreA ? la : "<end of file>");
            return s.str();
        }
    }
}

// Passes when `actual` equals the text of the file at `expectedPath`.
inline ::testing::AssertionResult matchesFile(const std::string& expectedPath, const std::string& actual)
{
    std::ifstream in(expectedPath, std::ios::binary);
    std::ostringstream read;
    if (in)
        read << in.rdbuf();
    const std::string expected = read.str();
    const std::string newPath = newFilePath(expectedPath);
    if (in && expected == actual) {
        std::remove(newPath.c_str()); // an update that was moved over already
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    if (!in)
        failure << "missing golden file " << expectedPath;
    else
        failure << "output differs from " << expectedPath << "; " << firstDifference(expected, actual);
    if (updateRequested()) {
        std::ofstream out(newPath, std::ios::binary | std::ios::trunc);
        out << actual;
        failure << (out ? "\nnew output written to " : "\ncould not write the new output to ") << newPath;
    } else {
        failure << "\n(set QUENDRAIL_UPDATE_GOLDEN=1 to write the new output beside it)";
    }
    return failure;
}

} // namespace golden
