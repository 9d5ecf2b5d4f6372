/*
 * Describes a package by two separate sets of facts: the class-path roots that provide it, and the
 * one location its classes are loaded from. Roots are added and removed as entries are scanned or
 * dropped, and the location is chosen again when its root goes. Classes sit in a table by flat
 * name, filled from class files and from source declarations alike. A package reaches ranks,
 * loading and source knowledge through its owner, which it does not keep alive.
 */
#pragma once

#include "codemodel/LSymbol.h"
#include "codemodel/PackageOwner.h"
#include "codemodel/QualifiedName.h"
#include "codemodel/SymbolsTable.h"

#include <set>

class ClassEntry;

// A symbol that exists because of class-path locations.
class SystemSymbol : public LSymbol
{
public:
    SystemSymbol() = default;
    ~SystemSymbol() override = default;

    void addLocation(const String& root) { locations.insert(root.toCString()); }
    virtual void removeLocations(SymbolsTable& table, const String& root);

    // Meaningful just during sweepStaleLocations, which sets it, clears it for symbols found again
    // and leaves it at 0.
    uint8_t sweepMark = 0;
    std::set<QString> locations;
};

// One Java package inside one package manager.
class PackageInfo : public SystemSymbol
{
public:
    explicit PackageInfo(PackageOwner* owner);
    ~PackageInfo() override;

    PackageInfo* getPackage() const override { return const_cast<PackageInfo*>(this); }
    void collectSymbols(SymbolsTable& target, VisitedSet& visited, VisitedMap& visitedMap, int line, int column, int kinds,
                        int staticFilter, bool ownClassOnly, int mode) override;
    LSymbolRef lookupIdentifierInTheSameScope(const String& name, int kinds, int flags, bool loopFlag) override;
    LSymbolRef newInstance() const override;
    void removeLocations(SymbolsTable& table, const String& root) override;

    QualifiedName getQualifiedName() const { return QualifiedName(name); }
    void setLocation(const String& path, int kind);
    void considerLocation(int kind, const String& path);
    String locationRoot(int kind, const String& path) const;
    String locationFor(const String& root, int kind) const;
    String earliestLocation() const;
    void getLocationsInOrder(std::vector<String>& out) const;
    String getLocation() const;

    antlr_improved::RefCount<ClassEntry> registerClassFile(const String& root, const String& fileName);
    antlr_improved::RefCount<ClassInfo> registerSourceClass(const antlr_improved::RefCount<ClassInfo>& cls);
    void unregisterSourceClass(const antlr_improved::RefCount<ClassInfo>& cls);
    antlr_improved::RefCount<ClassEntry> findEntryOfClass(const antlr_improved::RefCount<ClassInfo>& cls);
    antlr_improved::RefCount<ClassEntry> findEntry(const String& flatName) const;
    antlr_improved::RefCount<ClassInfo> findClass(const String& simpleName);
    void ensureLoaded();
    void resetLoadedClasses();
    void releaseClasses();
    void markClassesStale();
    void removeStaleClassesOf(const String& root);
    void removeClassesOf(const String& root);
    bool isEmpty() const;
    SymbolsTable* getPackageIndex() const { return owner ? owner->getPackageIndex() : nullptr; }
    // Folder path of the package below a root ("a/b/c" for a.b.c).
    QString folderPath() const;

    // Set to null by the manager's destructor when a package outlives it, so code that calls
    // through it tests it first.
    PackageOwner* owner;
    SymbolsTable classes;
    // Zero lets the package be queued for loading; resetLoadedClasses and the removal of a root
    // put it back to zero.
    int loaded = 0;
    // Zero means no location yet, and considerLocation then takes the first one offered.
    int locationKind = 0;
    String locationPath = String::sharedNull();
    // Comes first in getLocation, with the package folder appended; sourceFolder is used as it
    // stands when this is null.
    String rootFolder = String::sharedNull();
    String sourceFolder = String::sharedNull();
    String sourceRootNode = String::sharedNull();
    // A package of a module that does not export it: its classes are not for other code.
    bool moduleHidden = false;

private:
    void removeClassesOf(const String& root, bool staleOnly);
};

using PackageInfoRef = antlr_improved::RefCount<PackageInfo>;

// Holds the write side while it marks, clears and sweeps the locations of a root.
void sweepStaleLocations(SymbolsTable& table, SymbolsTable& a, SymbolsTable& b, const String& root);
