#pragma once

#include <QString>
#include <QStringList>

// What a project's code-model scope (its package manager) does for the project model.
// The code model implements it; the project only hands over paths.
class ProjectPackageManager {
public:
    enum PathKind { LibraryPaths = 0, SourcePaths = 1 };
    virtual ~ProjectPackageManager() = default;
    virtual void setClassPath(PathKind kind, const QStringList& paths) = 0;
    // New classes folder, set under the manager's own lock (it renumbers its entries).
    virtual void setClassesFolder(const QString& folder) = 0;
    virtual void refreshClassPath() = 0;
    virtual void scanWebInf(const QString& folder) = 0;
    virtual void readWebDescriptor() = 0;
    virtual void registerSourcePackage(const QString& name, const QString& sourceRoot) = 0;
    virtual void clear() = 0;
    // Drops the loaded class details of the project's packages, so that class files that a
    // compile is about to write are read again.
    virtual void resetLoadedClasses() {}
};
