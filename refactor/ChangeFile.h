#pragma once

#include "refactor/Change.h"

#include <QString>

#include <memory>
#include <vector>

#include <set>

class ApplyJournal;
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
    // Whether the change can be carried out, checked before any change of the set is: false
    // with the reason when it would fail. claimed holds the paths that earlier new files and
    // new names of the set take.
    virtual bool canPerform(OpenDocuments& documents, std::set<QString>& claimed, QString& reason) const = 0;
    // Carries the change out on the files, reporting what it did and noting it in the journal;
    // false (reported) when it failed.
    virtual bool perform(OpenDocuments& documents, ApplyReport& report, ApplyJournal& journal) = 0;

    QString path;

protected:
    explicit ChangeFile(QString filePath) : path(std::move(filePath)) {}
};
