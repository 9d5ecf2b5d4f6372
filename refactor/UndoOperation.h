#pragma once

#include <QString>

#include <vector>

// What one apply did, so that undo can put it back: the backup copy of every changed file and
// the files the apply created (new files and new names), each with its last-write time after
// the apply. Kept in its own backup folder as "record.txt" until it is undone. It is written
// before the first file changes, as a pending record (the files the apply will create, their
// times not known yet), and completed once the apply is done; a pending record left by an
// apply that could not finish still gives every file back.
class UndoOperation
{
public:
    struct CopyPair
    {
        QString sourcePath;
        QString backupPath;
        qint64 writtenMs = 0; // the file's last-write time after the apply (ms since 1970), or UnknownTime
    };
    struct CreatedFile
    {
        QString path;
        qint64 writtenMs = 0;
    };

    virtual ~UndoOperation() = default;

    // Writes the record file into the folder; false, with the reason when given, when it
    // cannot be written.
    bool save(QString* reason = nullptr) const;
    // Reads a folder's record; false when it has none.
    bool load(const QString& recordFolder);
    // Marks the record undone on disk (the backups stay).
    void markUndone() const;
    // Removes the record file of an apply that changed nothing (the backups stay).
    void discard() const;

    QString name;
    QString folder;
    qint64 timeMs = 0; // when the apply ended (a pending record: when it began)
    bool pending = false;
    std::vector<CopyPair> copies;
    std::vector<CreatedFile> createdFiles;

    // A write time that is not known: a pending record's.
    static constexpr qint64 UnknownTime = -1;

    static inline const QString RecordFile = QStringLiteral("record.txt");
    static inline const QString UndoneFile = QStringLiteral("record.undone.txt");
};
