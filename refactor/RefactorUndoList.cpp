#include "refactor/RefactorUndoList.h"
#include "foundation/RegularFile.h"

#include "refactor/ApplyJournal.h"
#include "refactor/ApplyReport.h"
#include "refactor/ChangeSet.h"
#include "refactor/CreateFileChange.h"
#include "refactor/OpenDocuments.h"
#include "refactor/RefactorLog.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorPrompts.h"
#include "refactor/RefactorStrategy.h"
#include "refactor/RenameFileChange.h"

#include "foundation/FileUtils.h"
#include "foundation/FileWriteTime.h"
#include "foundation/PathUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

OpenDocuments nothingOpen;

// The whole file; false with the reason when it cannot be read.
bool readWhole(const QString& path, QByteArray& bytes, QString* reason)
{
    std::optional<QByteArray> read = RegularFile::readWhole(path, reason);
    if (!read)
        return false;
    bytes = std::move(*read);
    return true;
}

qint64 writeTimeMs(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0;
}

} // namespace

OpenDocuments& OpenDocuments::none()
{
    return nothingOpen;
}

RefactorUndoList::RefactorUndoList(OpenDocuments& docs, RefactorPrompts& ask, QString backupRoot, Clock now)
    : documents(docs), prompts(ask), root(backupRoot.isEmpty() ? GetAppDataFolder(false) : std::move(backupRoot)), clock(std::move(now))
{
    if (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    if (!clock)
        clock = [] { return QDateTime::currentDateTime(); };
}

QString RefactorUndoList::menuText() const
{
    if (records.empty() || records.back()->name.isEmpty())
        return QStringLiteral("Undo Refactoring");
    return QStringLiteral("Undo Refactoring - %1").arg(records.back()->name);
}

QString RefactorUndoList::newRecordFolder() const
{
    const QDateTime now = clock();
    const QString stamp = now.toString(QStringLiteral("yy")) + QStringLiteral("%1").arg(now.date().dayOfYear(), 3, 10, QLatin1Char('0'))
                          + now.toString(QStringLiteral("HHmmss"));
    // A folder of its own per record: two applies in one second keep both.
    QString folder = backupFolderRoot() + QLatin1Char('/') + stamp;
    for (int n = 1; QFileInfo::exists(folder); ++n)
        folder = backupFolderRoot() + QLatin1Char('/') + stamp + QLatin1Char('-') + QString::number(n);
    return folder;
}

std::unique_ptr<UndoOperation> RefactorUndoList::makeBackups(const ChangeSet& changes, int kind, ApplyReport& report)
{
    auto record = std::make_unique<UndoOperation>();
    record->name = RefactorStrategy::kindName(kind);
    record->folder = newRecordFolder();
    if (!QDir().mkpath(record->folder)) {
        report.add(ApplyEvent::Failed, record->folder, QStringLiteral("cannot create the backup folder"));
        return nullptr;
    }
    int number = 0;
    const auto backUp = [&](const QString& path) {
        const QString suffix = QFileInfo(path).suffix();
        const QString backup = record->folder + QStringLiteral("/$") + QString::number(number++)
                               + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
        // Into the record's own new folder: nothing is replaced there.
        QString reason;
        if (!copyFileAtomically(path, backup, &reason)) {
            report.add(ApplyEvent::Failed, path, QStringLiteral("backup failed: ") + reason);
            return false;
        }
        report.add(ApplyEvent::Backup, path, backup);
        record->copies.push_back({path, backup, 0});
        return true;
    };
    for (const auto& file : changes.fileChanges) {
        bool anyEnabled = false;
        for (const auto& c : file->textChanges)
            anyEnabled = anyEnabled || c->enabled;
        if (anyEnabled && !backUp(file->path))
            return nullptr;
    }
    // Undo deletes a new name: the file under its old name comes back from a backup of its
    // own when no text change backed it up.
    for (const auto& operation : changes.fileOperations) {
        if (!operation->enabled || !dynamic_cast<const RenameFileChange*>(operation.get()))
            continue;
        const auto& copies = record->copies;
        const bool backedUp = std::any_of(copies.begin(), copies.end(), [&](const auto& c) { return c.sourcePath == operation->path; });
        if (!backedUp && QFileInfo::exists(operation->path) && !backUp(operation->path))
            return nullptr;
    }
    return record;
}

RefactorUndoList::ApplyResult RefactorUndoList::apply(RefactorOperation& operation, int kind, ApplyReport& report)
{
    if (!operation.errorMessages.isEmpty() && !prompts.askOkCancel(applyQuestionText(operation.errorMessages)))
        return ApplyResult::Declined;
    std::unique_ptr<UndoOperation> record = makeBackups(operation.changeSet, kind, report);
    if (!record)
        return ApplyResult::BackupFailed;
    // The record is on disk before the first file changes: an apply that cannot be undone is
    // never made, and one that stops half-way (a crash, a failed put-back) can still be undone.
    record->pending = true;
    record->timeMs = clock().toMSecsSinceEpoch();
    for (const auto& operationOnFile : operation.changeSet.fileOperations) {
        if (!operationOnFile->enabled)
            continue;
        if (const auto* rename = dynamic_cast<const RenameFileChange*>(operationOnFile.get()))
            record->createdFiles.push_back({rename->getNewPath(), UndoOperation::UnknownTime});
        else if (dynamic_cast<const CreateFileChange*>(operationOnFile.get()))
            record->createdFiles.push_back({operationOnFile->path, UndoOperation::UnknownTime});
    }
    for (auto& c : record->copies)
        c.writtenMs = UndoOperation::UnknownTime;
    const auto saveRecord = [&report, &record] {
        QString reason;
        if (record->save(&reason))
            return true;
        report.add(ApplyEvent::Failed, record->folder, RecordNotWrittenText + reason);
        return false;
    };
    if (!saveRecord())
        return ApplyResult::RecordFailed;
    refactorLog(QStringLiteral("Refactoring: applying changes..."));
    const size_t first = report.events().size();
    // Only what this apply created, and what still stands of it, is deleted by undo; the
    // times are those the files have now.
    const auto complete = [&] {
        record->createdFiles.clear();
        const auto drop = [&record](const QString& path) {
            auto& created = record->createdFiles;
            created.erase(std::remove_if(created.begin(), created.end(), [&path](const auto& f) { return f.path == path; }), created.end());
        };
        for (size_t i = first; i < report.events().size(); ++i) {
            const ApplyEvent& e = report.events()[i];
            if (e.kind == ApplyEvent::Created)
                record->createdFiles.push_back({e.path, 0});
            else if (e.kind == ApplyEvent::Renamed)
                record->createdFiles.push_back({e.detail, 0});
            else if (e.kind == ApplyEvent::Deleted || e.kind == ApplyEvent::RenamedBack)
                drop(e.path);
        }
        for (auto& c : record->copies)
            c.writtenMs = writeTimeMs(c.sourcePath);
        for (auto& f : record->createdFiles)
            f.writtenMs = writeTimeMs(f.path);
        record->timeMs = clock().toMSecsSinceEpoch();
        record->pending = false;
    };
    bool recorded = true;
    // The completed record replaces the pending one while the changes can still be put back:
    // when it cannot be written, nothing stays applied.
    const ChangeSet::Outcome outcome = operation.changeSet.applyAll(documents, report, [&] {
        complete();
        recorded = saveRecord();
        return recorded;
    });
    refactorLog(QStringLiteral("Refactoring: applying changes completed"));
    if (outcome == ChangeSet::Outcome::NothingChanged) {
        // Nothing to undo (the backups stay on disk).
        record->discard();
        return recorded ? ApplyResult::NotApplied : ApplyResult::RecordFailed;
    }
    if (outcome == ChangeSet::Outcome::NotPutBack) {
        // What could not be put back is undone from the record; the pending one on disk stays
        // when the completed one cannot be written.
        complete();
        saveRecord();
    }
    records.push_back(std::move(record));
    return outcome == ChangeSet::Outcome::Applied ? ApplyResult::Applied : ApplyResult::NotPutBack;
}

RefactorUndoList::UndoResult RefactorUndoList::undoLast(ApplyReport& report)
{
    if (records.empty())
        return UndoResult::NothingToUndo;
    UndoOperation& record = *records.back();
    // A file changed since the apply (unsaved in an editor, or written later) stops the undo;
    // a file whose time was set back (a checkout, a copy keeping times) does not. The times of
    // an apply that never finished are not known: only its editors are asked.
    const auto changed = [this](const QString& path, qint64 writtenMs) {
        if (documents.hasUnsavedChanges(path))
            return true;
        return writtenMs != UndoOperation::UnknownTime && writeTimeMs(path) > writtenMs;
    };
    for (const auto& c : record.copies)
        if (changed(c.sourcePath, c.writtenMs)) {
            prompts.message(ModifiedAfterText);
            return UndoResult::ModifiedAfter;
        }
    for (const auto& f : record.createdFiles)
        if (changed(f.path, f.writtenMs)) {
            prompts.message(ModifiedAfterText);
            return UndoResult::ModifiedAfter;
        }
    // A created file that cannot be removed would stop the undo half-way: refuse it first.
    for (const auto& f : record.createdFiles) {
        const QString why = QFileInfo::exists(f.path) ? checkRemovable(f.path) : QString();
        if (!why.isEmpty()) {
            report.add(ApplyEvent::Failed, f.path, QStringLiteral("cannot be deleted: ") + why);
            return UndoResult::RestoreFailed;
        }
    }
    // All or nothing: what this undo changed is noted, so that a failure half-way puts every
    // file back as the refactoring left it.
    ApplyJournal journal;
    bool failed = false;
    for (const auto& c : record.copies) {
        QString reason;
        const bool existed = QFileInfo::exists(c.sourcePath); // not when the apply renamed it
        // A roll-back gives the file this time back with its bytes: the record on disk, which
        // may not be writable then (a full disk), stays true and the undo can be repeated.
        const FileWriteTime appliedTime = existed ? FileWriteTime::of(c.sourcePath) : FileWriteTime();
        QByteArray applied;
        if (existed && !readWhole(c.sourcePath, applied, &reason)) {
            report.add(ApplyEvent::Failed, c.sourcePath, QStringLiteral("restore failed: ") + reason);
            failed = true;
            break;
        }
        const bool open = documents.isOpen(c.sourcePath);
        if (open)
            journal.editorChanged(c.sourcePath, QByteArray(), false);
        if (!copyFileAtomically(c.backupPath, c.sourcePath, &reason)) {
            report.add(ApplyEvent::Failed, c.sourcePath, QStringLiteral("restore failed: ") + reason);
            failed = true;
            break;
        }
        if (existed)
            journal.written(c.sourcePath, std::move(applied), appliedTime);
        else
            journal.created(c.sourcePath);
        report.add(ApplyEvent::Restored, c.sourcePath);
        if (!existed)
            documents.fileCreated(c.sourcePath);
        if (open)
            documents.reloadKeepingMarks(c.sourcePath);
    }
    for (size_t i = 0; !failed && i < record.createdFiles.size(); ++i) {
        const QString& path = record.createdFiles[i].path;
        if (!QFileInfo::exists(path))
            continue;
        QString reason;
        QByteArray bytes;
        const FileWriteTime createdTime = FileWriteTime::of(path);
        if (!readWhole(path, bytes, &reason)) {
            report.add(ApplyEvent::Failed, path, QStringLiteral("cannot be deleted: ") + reason);
            failed = true;
            break;
        }
        if (documents.isOpen(path))
            documents.closeDocument(path);
        if (!QFile::remove(path)) {
            report.add(ApplyEvent::Failed, path, QStringLiteral("cannot be deleted"));
            failed = true;
            break;
        }
        // Put back, it is written anew with the bytes it had.
        journal.written(path, std::move(bytes), createdTime);
        report.add(ApplyEvent::Deleted, path);
        documents.fileDeleted(path);
    }
    if (failed) {
        ApplyReport back;
        const bool whole = journal.rollBack(documents, back);
        for (const ApplyEvent& e : back.events())
            report.add(e.kind == ApplyEvent::Failed ? ApplyEvent::Failed : ApplyEvent::PutBack, e.path, e.detail);
        // The record stays as it was; the files it names were written again just now, and a
        // later undo finds them as this one left them.
        for (auto& c : record.copies)
            c.writtenMs = writeTimeMs(c.sourcePath);
        for (auto& f : record.createdFiles)
            f.writtenMs = writeTimeMs(f.path);
        if (!record.save())
            report.add(ApplyEvent::Failed, record.folder, QStringLiteral("the undo record cannot be written"));
        return whole ? UndoResult::RestoreFailed : UndoResult::NotPutBack;
    }
    record.markUndone();
    std::vector<QString> restored;
    for (const auto& c : record.copies)
        restored.push_back(c.sourcePath);
    records.pop_back();
    // The older records now find their files as their applies left them.
    for (const QString& path : restored)
        noteRestored(path);
    return UndoResult::Undone;
}

bool RefactorUndoList::loadFromDisk()
{
    const QDir dir(backupFolderRoot());
    std::vector<std::unique_ptr<UndoOperation>> found;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        auto record = std::make_unique<UndoOperation>();
        if (record->load(dir.filePath(name)))
            found.push_back(std::move(record));
    }
    // By the time the apply ended; one second's records by their folder's number.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a->timeMs < b->timeMs; });
    for (auto& record : found)
        records.push_back(std::move(record));
    return !records.empty();
}

void RefactorUndoList::noteRestored(const QString& path)
{
    const qint64 now = writeTimeMs(path);
    for (auto& record : records) {
        bool changed = false;
        for (auto& c : record->copies)
            if (c.sourcePath == path) {
                c.writtenMs = now;
                changed = true;
            }
        for (auto& f : record->createdFiles)
            if (f.path == path) {
                f.writtenMs = now;
                changed = true;
            }
        if (changed)
            record->save();
    }
}

bool checkFilesUnchanged(const ChangeSet& changes, qint64 previewTimeSeconds, OpenDocuments& documents)
{
    for (const auto& file : changes.fileChanges) {
        if (documents.hasUnsavedChanges(file->path))
            return false;
        const QFileInfo info(file->path);
        if (info.exists() && info.lastModified().toSecsSinceEpoch() > previewTimeSeconds)
            return false;
    }
    return true;
}
