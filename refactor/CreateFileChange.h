#pragma once

#include "refactor/FileChange.h"

#include <QTemporaryFile>

// A new file with its complete text; the preview reads a temporary copy of it.
class CreateFileChange : public FileChange
{
public:
    CreateFileChange(QString path, int codePage, QByteArray content, int tabWidth);

    const TextChangeList* getListedChanges() const override { return nullptr; }
    QString getSourcePath() const override { return previewCopy ? previewCopy->fileName() : QString(); }
    // Never over an existing file, nor twice in one set.
    bool canPerform(OpenDocuments& documents, std::set<QString>& claimed, QString& reason) const override;
    // Creates the file (never over an existing one) and applies its own text changes.
    bool perform(OpenDocuments& documents, ApplyReport& report, ApplyJournal& journal) override;

    const QByteArray content;

private:
    std::unique_ptr<QTemporaryFile> previewCopy; // removed with the change
};
