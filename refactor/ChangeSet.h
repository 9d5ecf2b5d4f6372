#pragma once

#include "refactor/FileChange.h"

#include <functional>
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
    enum class Outcome {
        Applied,       // every change was carried out
        NothingChanged, // refused before the first write, or every step put back
        NotPutBack     // failed, and some steps could not be put back (reported)
    };
    // Every file's text changes, then the file operations, all or nothing: every change is
    // checked before the first byte is written (files readable and writable, new files and new
    // names free); when one still fails, everything done so far is put back. Every failure is
    // in the report. When every change was carried out, commit (when given) runs while the
    // changes can still be put back; its false puts them back as a failed change does.
    Outcome applyAll(OpenDocuments& documents, ApplyReport& report, const std::function<bool()>& commit = {});

    std::vector<std::unique_ptr<FileChange>> fileChanges;
    std::vector<std::unique_ptr<ChangeFile>> fileOperations;
};
