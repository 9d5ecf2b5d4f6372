#pragma once

#include "foundation/String.h"

#include <climits>
#include <cstdint>

class ClassInfo;
class JarReader;
class PackageInfo;
class SymbolsTable;

// What packages and class entries need of the manager that holds them (the package
// managers implement it): class-path order, loading, archive access and the indexes.
class PackageOwner
{
public:
    // Kinds of a class-path location.
    enum LocationKind { NoLocation = 0, FolderLocation = 1, ArchiveLocation = 2 };

    // Position of a path on the class path; paths not on it rank after all others.
    virtual int classPathRank(const String& path) const = 0;
    // Archive for ".jar", ".zip" and ".jmod" files, else folder.
    virtual LocationKind classifyPath(const String& path) const;
    virtual PackageInfo* findOrCreatePackage(const String& dottedName) = 0;
    virtual SymbolsTable* getPackageIndex() = 0;
    virtual bool isCoreManager() const { return false; }
    // Whether source files of the package are listed with the manager.
    virtual bool hasSourcesFor(const String& packageName) const { return false; }
    virtual void queuePackageLoad(PackageInfo* package) {}
    virtual void startLoaders() {}
    // Takes an empty package out of the model (recorded as removed).
    virtual void removePackageFromModel(PackageInfo* package) {}
    // An opened archive for reading, one user at a time; null when it cannot be opened.
    virtual JarReader* openJar(const String& path) = 0;
    virtual void releaseJar(JarReader* reader) = 0;
    virtual void addToSupertypeIndex(ClassInfo* cls) {}
    virtual void removeFromSupertypeIndex(ClassInfo* cls) {}
    // A parse changed which classes a source file declares (a class came, went or was
    // renamed): files that use them may read differently now. Any thread may call it.
    virtual void noteSourceClassesChanged() {}
    // Counts those changes, so that a reader can see whether one happened since it looked.
    virtual uint32_t sourceClassesGeneration() const { return 0; }

protected:
    ~PackageOwner() = default;
};

PackageOwner::LocationKind classifyClassPathEntry(const String& path);
