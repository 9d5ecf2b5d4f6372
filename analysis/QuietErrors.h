#pragma once

#include "analysis/SourceFileInfo.h"

#include <cstddef>

// Typing at a node must not leave records in the file's lists: navigation, completion and
// refactoring ask the same questions as the checks, outside a check run. The lists get back
// the length they had when the guard was made.
class QuietErrors
{
public:
    explicit QuietErrors(SourceFileInfo* file)
        : file(file), semantic(file ? file->getErrorLists().semantic().size() : 0), type(file ? file->getErrorLists().type().size() : 0)
    {
    }
    ~QuietErrors()
    {
        if (!file)
            return;
        file->getErrorLists().semantic().resize(semantic);
        file->getErrorLists().type().resize(type);
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    SourceFileInfo* file;
    std::size_t semantic;
    std::size_t type;
};
