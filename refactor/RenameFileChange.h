#pragma once

#include "refactor/ChangeFile.h"

// Gives a file a new name (a relative name is taken in the file's folder); never over an
// existing file.
class RenameFileChange : public ChangeFile
{
public:
    RenameFileChange(QString oldPath, QString newName);

    QString getNewPath() const;
    void perform(OpenDocuments& documents, ApplyReport& report) override;

    const QString newName;
};
