#pragma once

#include "refactor/FileChange.h"

#include <memory>
#include <vector>

class ApplyReport;
class OpenDocuments;

// A refactoring's result: the text changes per file (at most one FileChange per exact path,
// in order of first use) and the whole-file operations in order of addition.
class ChangeSet
{
public:
    FileChange* findFileChange(const QString& path) const;
    // Every file's text changes, then the file operations.
    void applyAll(OpenDocuments& documents, ApplyReport& report);

    std::vector<std::unique_ptr<FileChange>> fileChanges;
    std::vector<std::unique_ptr<ChangeFile>> fileOperations;
};
