#pragma once

#include "foundation/FileWriteTime.h"

#include <QByteArray>
#include <QString>

#include <vector>

class ApplyReport;
class OpenDocuments;

// What an apply has done so far, so that a failure half-way puts every file back as it was:
// the old bytes of each file written, the text an open editor had before the changes, each
// new file and each new name.
class ApplyJournal
{
public:
    // An open editor's text is about to change; unsaved: it had changes not yet saved.
    void editorChanged(const QString& path, QByteArray textBefore, bool unsaved);
    // The file was written; oldBytes are what it held before. With a valid oldTime the file
    // gets that write time back with its bytes, to the nanosecond, so that a build tool and a
    // record of its times find it unchanged.
    void written(const QString& path, QByteArray oldBytes, const FileWriteTime& oldTime);
    void created(const QString& path);
    void renamed(const QString& from, const QString& to);

    // Puts everything back, newest first, reporting each step (Restored, Deleted, RenamedBack,
    // or Failed with the reason). False when something could not be put back.
    bool rollBack(OpenDocuments& documents, ApplyReport& report);

private:
    struct Step
    {
        enum Kind { EditorChanged, Written, Created, Renamed } kind;
        QString path;
        QString newPath;   // of a rename
        QByteArray bytes;  // old file bytes, or the editor's text before
        bool unsaved = false;
        FileWriteTime oldTime; // of a written file: the write time it gets back, when valid
    };
    std::vector<Step> steps;
};
