#include "refactor/RenameFileChange.h"

#include "refactor/ApplyReport.h"
#include "refactor/OpenDocuments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

RenameFileChange::RenameFileChange(QString oldPath, QString name) : ChangeFile(std::move(oldPath)), newName(std::move(name)) {}

QString RenameFileChange::getNewPath() const
{
    if (QDir::isAbsolutePath(newName))
        return newName;
    return QFileInfo(path).path() + QLatin1Char('/') + newName;
}

void RenameFileChange::perform(OpenDocuments& documents, ApplyReport& report)
{
    if (!enabled)
        return;
    const QString target = getNewPath();
    if (QFileInfo::exists(target)) {
        report.add(ApplyEvent::Failed, path, QStringLiteral("%1 already exists").arg(target));
        return;
    }
    QFile file(path);
    if (!file.rename(target)) {
        report.add(ApplyEvent::Failed, path, file.errorString());
        return;
    }
    report.add(ApplyEvent::Renamed, path, target);
    if (documents.isOpen(path))
        documents.pathChanged(path, target);
    documents.fileRenamed(path, target);
}
