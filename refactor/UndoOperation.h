#pragma once

#include <QString>

#include <vector>

// What one apply did, so that undo can put it back: the backup copy of every changed file and
// the files the apply created (new files and new names), each with its last-write time after
// the apply. Kept in its own backup folder as "record.txt" until it is undone.
class UndoOperation
{
public:
    struct CopyPair
    {
        QString sourcePath;
        QString backupPath;
        qint64 writtenMs = 0; // the file's last-write time after the apply (ms since 1970)
    };
    struct CreatedFile
    {
        QString path;
        qint64 writtenMs = 0;
    };

    virtual ~UndoOperation() = default;

    // Writes the record file into the folder; false when it cannot be written.
    bool save() const;
    // Reads a folder's record; false when it has none.
    bool load(const QString& recordFolder);
    // Marks the record undone on disk (the backups stay).
    void markUndone() const;

    QString name;
    QString folder;
    qint64 timeMs = 0; // when the apply ended
    std::vector<CopyPair> copies;
    std::vector<CreatedFile> createdFiles;

    static inline const QString RecordFile = QStringLiteral("record.txt");
    static inline const QString UndoneFile = QStringLiteral("record.undone.txt");
};
