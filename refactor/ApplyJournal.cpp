/*
 * Keeps a list of the steps of an apply and undoes them from the newest to the oldest. The
 * recording methods only append, each with the data its undo needs, so they must be called in the
 * order in which the changes are made. Rolling back brings disk, open editors and report along
 * together.
 */
#include "refactor/ApplyJournal.h"

#include "refactor/ApplyReport.h"
#include "refactor/ChangeDocument.h"
#include "refactor/OpenDocuments.h"

#include "foundation/FileUtils.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

void ApplyJournal::editorChanged(const QString& path, QByteArray textBefore, bool unsaved)
{
    steps.push_back({Step::EditorChanged, path, QString(), std::move(textBefore), unsaved});
}

void ApplyJournal::written(const QString& path, QByteArray oldBytes, const FileWriteTime& oldTime)
{
    steps.push_back({Step::Written, path, QString(), std::move(oldBytes), false, oldTime});
}

void ApplyJournal::created(const QString& path)
{
    steps.push_back({Step::Created, path, QString(), QByteArray(), false});
}

void ApplyJournal::renamed(const QString& from, const QString& to)
{
    steps.push_back({Step::Renamed, from, to, QByteArray(), false});
}

bool ApplyJournal::rollBack(OpenDocuments& documents, ApplyReport& report)
{
    bool whole = true;
    // A failure is reported and remembered but does not stop the walk, so the remaining steps are
    // still undone.
    const auto fail = [&](const QString& path, const QString& reason) {
        report.add(ApplyEvent::Failed, path, QStringLiteral("cannot be put back: ") + reason);
        whole = false;
    };
    // The reverse order makes the recorded paths valid again. For a file written as A and then
    // renamed to B, the rename is undone first, and the old bytes then go to A.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const Step& step = *it;
        switch (step.kind) {
        case Step::Written: {
            QString reason;
            if (writeFileAtomically(step.path, step.bytes, &reason)) {
                // Before an editor reloads it below, so that it records the time kept; a file
                // whose time cannot be set keeps the new one.
                step.oldTime.applyTo(step.path);
                report.add(ApplyEvent::Restored, step.path);
            } else
                fail(step.path, reason);
            break;
        }
        case Step::EditorChanged:
            // Reloading gives the right text only if the editor's change was recorded before the
            // write of its file: the walk has then restored the file already.
            if (!step.unsaved) {
                // The editor had what its file holds again now.
                documents.reloadKeepingMarks(step.path);
            } else if (ChangeDocument* text = documents.openText(step.path)) {
                // Its unsaved text comes back as it was, still unsaved.
                text->beginUndoAction();
                // Deleting and inserting within one undo action makes the restoration a single
                // step in the editor's undo list. When openText gives no document, nothing is done
                // and no failure is counted.
                text->deleteText(0, text->length());
                text->insertText(0, step.bytes);
                text->endUndoAction();
            }
            break;
        case Step::Created:
            // The editor is closed first, so that none is left open on a file that no longer
            // exists.
            if (documents.isOpen(step.path))
                documents.closeDocument(step.path);
            // A file that is already gone counts as deleted, since the wanted state is reached.
            if (QFile::remove(step.path) || !QFileInfo::exists(step.path)) {
                report.add(ApplyEvent::Deleted, step.path);
                documents.fileDeleted(step.path);
            } else
                fail(step.path, QStringLiteral("cannot be deleted"));
            break;
        case Step::Renamed: {
            QString reason;
            if (RenamePath(step.newPath, step.path, &reason)) {
                report.add(ApplyEvent::RenamedBack, step.newPath, step.path);
                // An open editor is moved to the old path, while fileRenamed is called whether or
                // not the file is open.
                if (documents.isOpen(step.newPath))
                    documents.pathChanged(step.newPath, step.path);
                documents.fileRenamed(step.newPath, step.path);
            } else {
                fail(step.newPath, reason);
            }
            break;
        }
        }
    }
    // The steps go even after a failure, so a second call has nothing to undo and returns true.
    steps.clear();
    return whole;
}
