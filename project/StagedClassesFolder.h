#pragma once

#include <QString>

// The classes of a web application are compiled into a fresh folder beside the ones its
// server loads, and that folder takes their place whole once the compiler has written the
// last class: a server that reloads the application when its classes change never finds
// the folder empty or half written, and it reloads once.
class StagedClassesFolder
{
public:
    // deployed: the folder the server loads the classes from ("WEB-INF/classes").
    explicit StagedClassesFolder(const QString& deployed);
    // A folder that is neither committed nor discarded goes.
    ~StagedClassesFolder();
    StagedClassesFolder(const StagedClassesFolder&) = delete;
    StagedClassesFolder& operator=(const StagedClassesFolder&) = delete;

    // The folder the compiler writes into: hidden, beside the deployed one.
    QString path() const { return m_staged; }
    QString deployedPath() const { return m_deployed; }

    // Makes the folder afresh with a copy of the deployed folder's files; without
    // keepClasses, of those that are not class files (a rebuild starts without them).
    bool prepare(bool keepClasses, QString* error);
    // Puts the folder in place of the deployed one in one step where the file system can
    // swap two folders, else file by file (the new files first, then the changed ones,
    // then the removal of the ones that went); the old files go.
    bool commit(QString* error);
    // Removes the folder; the deployed one stays as it is.
    void discard();

private:
    bool copyInto(const QString& from, const QString& to, bool keepClasses, QString* error) const;
    bool replaceFileByFile(QString* error);

    QString m_deployed;
    QString m_staged;
};
