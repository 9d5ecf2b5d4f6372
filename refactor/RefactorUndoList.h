#pragma once

#include "refactor/UndoOperation.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <vector>

class ApplyReport;
class ChangeSet;
class OpenDocuments;
class RefactorOperation;
class RefactorPrompts;

// The applied refactorings that can be undone, newest last: Apply backs up every file that
// will change into a folder of its own under the backup root, applies, and keeps the record;
// undo copies the backups back and deletes what the apply created.
class RefactorUndoList
{
public:
    using Clock = std::function<QDateTime()>;

    // backupRoot: the folder that holds "_refactorbackup" (the per-user folder by default).
    RefactorUndoList(OpenDocuments& documents, RefactorPrompts& prompts, QString backupRoot = QString(), Clock clock = Clock());

    enum class ApplyResult {
        Applied,
        Declined,     // the question about recorded errors was answered with Cancel
        BackupFailed, // a backup could not be made: nothing changed
        RecordFailed, // the undo record could not be written: nothing changed
        NotApplied,   // a change failed: nothing changed (put back where it had begun)
        NotPutBack    // a change failed and some files could not be put back: the record stays for undo
    };
    // The question about recorded errors, the backups and the undo record (either failing
    // stops before any change), the changes (all or nothing, the record completed with them).
    ApplyResult apply(RefactorOperation& operation, int kind, ApplyReport& report);

    enum class UndoResult {
        Undone,
        NothingToUndo,
        ModifiedAfter,
        RestoreFailed, // a file could not be restored or deleted: every file is as the refactoring left it
        NotPutBack     // ... and some could not be put back either: a later undo finishes the work
    };
    // Undoes the newest record, all or nothing; the record stays when files changed since or a
    // restore failed.
    UndoResult undoLast(ApplyReport& report);
    // Takes the records not yet undone under the backup root, oldest first (the tool's undo);
    // false when there is none.
    bool loadFromDisk();

    bool canUndo() const { return !records.empty(); }
    const UndoOperation* newest() const { return records.empty() ? nullptr : records.back().get(); }
    // "Undo Refactoring", or "Undo Refactoring - NAME" for the newest record.
    QString menuText() const;
    QString backupFolderRoot() const { return root + QStringLiteral("/_refactorbackup"); }

    static inline const QString RecordNotWrittenText = QStringLiteral("the undo record cannot be written: ");
    static inline const QString ModifiedAfterText = QStringLiteral("Files were modified after refactor operation, undo cannot proceed.");

private:
    std::unique_ptr<UndoOperation> makeBackups(const ChangeSet& changes, int kind, ApplyReport& report);
    QString newRecordFolder() const;
    void noteRestored(const QString& path);

    OpenDocuments& documents;
    RefactorPrompts& prompts;
    QString root;
    Clock clock;
    std::vector<std::unique_ptr<UndoOperation>> records;
};

// Whether the files of a change set are still as previewed: no editor of them has unsaved
// changes and none was written after the preview time (whole seconds).
bool checkFilesUnchanged(const ChangeSet& changes, qint64 previewTimeSeconds, OpenDocuments& documents);
