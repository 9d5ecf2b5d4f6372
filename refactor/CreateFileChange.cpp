/*
 * Carries out the creation of one new file within a change set. The constructor writes the content
 * to a temporary copy for the preview, canPerform() checks and claims the path, and perform()
 * checks again, applies the change's own text edits and writes the file. A disabled change
 * succeeds in both steps without doing anything.
 */
#include "refactor/CreateFileChange.h"

#include "refactor/ApplyJournal.h"
#include "refactor/ApplyReport.h"
#include "refactor/OpenDocuments.h"

#include "foundation/FileUtils.h"
#include "foundation/PathUtils.h"

#include <QFileInfo>

CreateFileChange::CreateFileChange(QString filePath, int page, QByteArray text, int tabs)
    : FileChange(std::move(filePath), page, tabs), content(std::move(text))
{
    const QString folder = GetTempFolder();
    if (folder.isEmpty())
        return;
    auto copy = std::make_unique<QTemporaryFile>(folder + QStringLiteral("XXXXXX-") + QFileInfo(path).fileName());
    // previewCopy is set only after a complete write; when the copy fails, getSourcePath() gives
    // an empty path.
    if (copy->open() && copy->write(content) == content.size() && copy->flush()) {
        copy->close();
        previewCopy = std::move(copy);
    }
}

bool CreateFileChange::canPerform(OpenDocuments&, std::set<QString>& claimed, QString& reason) const
{
    if (!enabled)
        return true;
    reason = claimed.count(path) ? QStringLiteral("already exists") : checkCreatable(path);
    // Claimed even by a refused change, so a second change for the same path is refused too.
    claimed.insert(path);
    return reason.isEmpty();
}

bool CreateFileChange::perform(OpenDocuments& documents, ApplyReport& report, ApplyJournal& journal)
{
    if (!enabled)
        return true;
    if (QFileInfo::exists(path)) {
        report.add(ApplyEvent::Failed, path, QStringLiteral("already exists"));
        return false;
    }
    TextDocument text(content, tabWidth);
    applyToDocument(false, &text);
    QString reason;
    if (!writeFileAtomically(path, text.text(), &reason)) {
        report.add(ApplyEvent::Failed, path, reason);
        return false;
    }
    journal.created(path);
    report.add(ApplyEvent::Created, path);
    documents.fileCreated(path);
    return true;
}
