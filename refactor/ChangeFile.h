#pragma once

#include "refactor/Change.h"

#include <QString>

#include <memory>
#include <vector>

class ApplyReport;
class OpenDocuments;
class TextChange;

using TextChangeList = std::vector<std::unique_ptr<TextChange>>;

// A change that concerns a whole file: its text changes, a new file or a new file name.
class ChangeFile : public Change
{
public:
    // The text changes; null when the operation has none.
    virtual const TextChangeList* getTextChanges() const { return nullptr; }
    // What the preview lists under the file; null for none.
    virtual const TextChangeList* getListedChanges() const { return nullptr; }
    // Carries the change out on the files, reporting what it did.
    virtual void perform(OpenDocuments& documents, ApplyReport& report) = 0;

    QString path;

protected:
    explicit ChangeFile(QString filePath) : path(std::move(filePath)) {}
};
