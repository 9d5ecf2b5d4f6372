#pragma once

#include "codemodel/PackageInfo.h"
#include "codemodel/SymbolsLockState.h"

#include <QString>

#include <vector>

class JarReader;
class PackageManager;

// Reads class-path entries for a package manager: the scans register packages and class
// entries from archive entry names and folder listings (nothing is parsed); the loaders
// parse the class files of packages whose classes are needed. Both hold the model's
// write side and give it up at fixed intervals.
class ClassPathScanner
{
public:
    static void scanJar(PackageManager& manager, JarReader& reader, SymbolsTable& packageIndex, SymbolsTable& found,
                        SymbolsLockState::WriteLock& lock);
    static void scanFolder(PackageManager& manager, const QString& root, const QString& folder, SymbolsTable& packageIndex,
                           SymbolsTable& found, PackageInfo* currentPackage);
    static void loadPackagesFromJar(PackageManager& manager, JarReader& reader, const std::vector<PackageInfoRef>& packages,
                                    SymbolsLockState::WriteLock& lock);
    static void loadPackageFromFolder(const QString& folder, PackageManager& manager, PackageInfo& package);
    static void touchObjectClass(PackageInfo* package);

    // The entry name below an archive's class root ("classes/" in a .jmod), or empty when
    // the entry lies outside it.
    static QString classEntryName(const QString& archivePath, const QString& entryName);
    static bool isClassFileName(const QString& name);

    // Entries (or milliseconds) between two yields of the archive scan, and the time between
    // two yields of the archive loader.
    static constexpr int ScanYieldEntries = 1024;
    static constexpr qint64 ScanYieldMs = 8;
    static constexpr qint64 LoadYieldMs = 500;
};
