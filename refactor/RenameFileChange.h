#pragma once

#include "refactor/ChangeFile.h"

// Gives a file a new name (a relative name is taken in the file's folder); never over an
// existing file.
class RenameFileChange : public ChangeFile
{
public:
    RenameFileChange(QString oldPath, QString newName);

    QString getNewPath() const;
    // The file is there, the new name free (also of the set's new files and names).
    bool canPerform(OpenDocuments& documents, std::set<QString>& claimed, QString& reason) const override;
    bool perform(OpenDocuments& documents, ApplyReport& report, ApplyJournal& journal) override;

    const QString newName;
};
