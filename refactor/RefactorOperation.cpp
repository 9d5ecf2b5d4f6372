/*
 * Collects the edits of one refactoring into its change set and applies them once the recorded
 * errors are accepted. Changes are filed by path, so those for one path share a single FileChange,
 * while file operations go into a list of their own. The operation shares ownership of its
 * strategy and the strategy points back with a raw pointer; setStrategy keeps both links in step.
 * Sorting is a separate step that applyRefactorOperation does not call itself.
 */
#include "refactor/RefactorOperation.h"

#include "refactor/DeleteChange.h"
#include "refactor/RefactorLog.h"
#include "refactor/RefactorPrompts.h"
#include "refactor/RefactorStrategy.h"

#include "analysis/SourceFileInfo.h"

// Other shared owners can keep the strategy alive longer, so its raw back pointer is cleared here.
RefactorOperation::~RefactorOperation()
{
    setStrategy(nullptr);
}

void RefactorOperation::setStrategy(const std::shared_ptr<RefactorStrategy>& next)
{
    if (next == strategy)
        return;
    // Done before the assignment below, which may destroy the old strategy.
    if (strategy)
        strategy->operation = nullptr;
    strategy = next;
    if (strategy)
        strategy->operation = this;
}

namespace {

// The code page and tab width count only for a path's first change; an existing entry keeps those
// it was created with.
FileChange* fileChangeFor(RefactorOperation& operation, const QString& path, int codePage)
{
    FileChange* file = operation.changeSet.findFileChange(path);
    if (!file) {
        operation.changeSet.fileChanges.push_back(std::make_unique<FileChange>(path, codePage, operation.tabWidth));
        file = operation.changeSet.fileChanges.back().get();
    }
    return file;
}

} // namespace

bool addTextChange(RefactorOperation& operation, std::unique_ptr<TextChange> change, const QString& path, int codePage)
{
    // Tested before fileChangeFor, which would otherwise create an entry with an empty path.
    if (path.isEmpty())
        return false;
    fileChangeFor(operation, path, codePage)->addChange(std::move(change));
    return true;
}

QString sourcePathOf(SourceFileInfo* file, int& codePage)
{
    // Set on every return, also when the path comes back empty; 0 stands for no file.
    codePage = file ? int(file->codePage.load()) : 0;
    if (!file || file->filePath.isNull())
        return QString();
    return file->filePath.toCString();
}

bool addTextChange(RefactorOperation& operation, std::unique_ptr<TextChange> change, SourceFileInfo* file)
{
    int codePage = 0;
    const QString path = sourcePathOf(file, codePage);
    return addTextChange(operation, std::move(change), path, codePage);
}

bool addGroupChange(RefactorOperation& operation, std::unique_ptr<TextChange> change, const QString& path, int codePage)
{
    if (path.isEmpty())
        return false;
    fileChangeFor(operation, path, codePage)->addGroupChange(std::move(change));
    return true;
}

void addFileOperation(std::unique_ptr<ChangeFile> change, RefactorOperation& operation)
{
    operation.changeSet.fileOperations.push_back(std::move(change));
}

void sortFileChanges(RefactorOperation& operation)
{
    for (const auto& f : operation.changeSet.fileChanges)
        sortChanges(f->textChanges, true);
}

QString applyQuestionText(const QStringList& errors)
{
    return QStringLiteral("This change may cause error:\n\n%1\n\nContinue anyway?").arg(errors.join(QLatin1Char('\n')));
}

bool applyRefactorOperation(RefactorOperation& operation, RefactorPrompts& prompts, OpenDocuments& documents, ApplyReport& report)
{
    // Without recorded errors nothing is asked. The quiet prompts answer false, so with them an
    // operation that has errors is not applied.
    if (!operation.errorMessages.isEmpty() && !prompts.askOkCancel(applyQuestionText(operation.errorMessages)))
        return false;
    refactorLog(QStringLiteral("Refactoring: applying changes..."));
    const ChangeSet::Outcome outcome = operation.changeSet.applyAll(documents, report);
    refactorLog(QStringLiteral("Refactoring: applying changes completed"));
    // NothingChanged and NotPutBack both become false here.
    return outcome == ChangeSet::Outcome::Applied;
}
