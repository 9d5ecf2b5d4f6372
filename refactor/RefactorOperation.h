#pragma once

#include "refactor/ChangeSet.h"

#include <QStringList>

#include <memory>

class ApplyReport;
class OpenDocuments;
class RefactorPrompts;
class RefactorStrategy;
class SourceFileInfo;
class TextChange;

// One computed refactoring: its change set, the possible errors found while computing (the
// user decides at apply time) and the strategy that computed it.
class RefactorOperation
{
public:
    RefactorOperation() = default;
    virtual ~RefactorOperation();
    RefactorOperation(const RefactorOperation&) = delete;
    RefactorOperation& operator=(const RefactorOperation&) = delete;

    void setStrategy(const std::shared_ptr<RefactorStrategy>& strategy);
    RefactorStrategy* getStrategy() const { return strategy.get(); }

    QStringList errorMessages;
    ChangeSet changeSet;
    int tabWidth = 4; // of the documents that columns are resolved in

private:
    std::shared_ptr<RefactorStrategy> strategy;
};

// Files a text change for the file at the path; false (nothing filed) for an empty path.
bool addTextChange(RefactorOperation& operation, std::unique_ptr<TextChange> change, const QString& path, int codePage);
// The same for a parsed source file; false for none.
bool addTextChange(RefactorOperation& operation, std::unique_ptr<TextChange> change, SourceFileInfo* file);
bool addGroupChange(RefactorOperation& operation, std::unique_ptr<TextChange> change, const QString& path, int codePage);
void addFileOperation(std::unique_ptr<ChangeFile> change, RefactorOperation& operation);
// Sorts every file's text changes in change order (stable).
void sortFileChanges(RefactorOperation& operation);
// The path and code page of a parsed source file (empty path for none).
QString sourcePathOf(SourceFileInfo* file, int& codePage);

// The question asked before applying an operation with possible errors: every recorded text.
QString applyQuestionText(const QStringList& errors);
// Asks about the recorded errors (OK applies), then applies every enabled change, all or
// nothing; false when the user declined or the apply failed (the report says why).
bool applyRefactorOperation(RefactorOperation& operation, RefactorPrompts& prompts, OpenDocuments& documents, ApplyReport& report);
