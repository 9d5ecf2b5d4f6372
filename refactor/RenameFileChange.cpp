/*
 * Renames one file on disk and passes the new path on to the journal, the report and the open
 * documents. canPerform checks the rename beforehand against the disk and the names claimed by
 * other changes; perform carries it out and checks again through the rename itself. A disabled
 * change succeeds in both without doing anything.
 */
#include "refactor/RenameFileChange.h"

#include "refactor/ApplyJournal.h"
#include "refactor/ApplyReport.h"
#include "refactor/OpenDocuments.h"

#include "foundation/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

RenameFileChange::RenameFileChange(QString oldPath, QString name) : ChangeFile(std::move(oldPath)), newName(std::move(name)) {}

QString RenameFileChange::getNewPath() const
{
    // An absolute name can move the file to another folder; otherwise "B.java" for "/p/A.java"
    // gives "/p/B.java".
    if (QDir::isAbsolutePath(newName))
        return newName;
    return QFileInfo(path).path() + QLatin1Char('/') + newName;
}

bool RenameFileChange::canPerform(OpenDocuments&, std::set<QString>& claimed, QString& reason) const
{
    if (!enabled)
        return true;
    const QString target = getNewPath();
    const QFileInfo source(path);
    // The separate link test catches a link whose target is missing, for which exists() is false.
    if (!source.isFile())
        reason = QStringLiteral("does not exist");
    else if (claimed.count(target) || QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        reason = QStringLiteral("%1 already exists").arg(target);
    else
        reason = checkCreatable(target);
    // Claimed even after a refusal, so a later change wanting the same name is refused too.
    claimed.insert(target);
    return reason.isEmpty();
}

bool RenameFileChange::perform(OpenDocuments& documents, ApplyReport& report, ApplyJournal& journal)
{
    if (!enabled)
        return true;
    const QString target = getNewPath();
    QString reason;
    // Never over an existing file.
    if (!RenamePath(path, target, &reason)) {
        report.add(ApplyEvent::Failed, path, QFileInfo::exists(target) ? QStringLiteral("%1 already exists").arg(target) : reason);
        return false;
    }
    journal.renamed(path, target);
    report.add(ApplyEvent::Renamed, path, target);
    if (documents.isOpen(path))
        documents.pathChanged(path, target);
    documents.fileRenamed(path, target);
    return true;
}
