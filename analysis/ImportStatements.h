#pragma once

#include "analysis/HeaderDeclaration.h"
#include "codemodel/ClassEntry.h"
#include "codemodel/PackageInfo.h"
#include "foundation/RefVector.h"
#include "foundation/String.h"

#include <QString>

#include <map>
#include <string>
#include <vector>

// The resolved imports of a source file (the second base of its model). The class entries
// held in importedClassEntries are counted as used, so the package keeps them while an
// import names them even when their class file goes away.
class ImportStatements
{
public:
    // Class entries ordered by their full name: package name + "." + entry name.
    using ClassEntrySet = std::map<QString, ClassEntryRef>;
    // Import key (the full dotted class name, nested classes joined by ".") to entries.
    using ImportedEntries = std::map<QString, ClassEntrySet>;

    ImportStatements();
    ~ImportStatements();
    ImportStatements(const ImportStatements&) = delete;
    ImportStatements& operator=(const ImportStatements&) = delete;

    static void raiseUseCounts(const ClassEntrySet& entries);
    // A placeholder entry (no class file, no class of a source) that nothing uses any more
    // leaves its package.
    static void lowerUseCounts(const ClassEntrySet& entries);
    static void releaseEntries(ImportedEntries& imported);
    static void assignEntries(const ClassEntrySet& source, ClassEntrySet& target);

    // The dotted full name (UTF-8) of the imported class whose simple name is given, or "".
    std::string qualifyImportedName(const String& simpleName) const;

    // The entry's package name, "." and its name ("$" kept); the package name alone is
    // left out for the unnamed package.
    static QString fullNameOf(const ClassEntry& entry);
    // The import key of an entry: its full name with every "$" replaced by ".".
    static QString importKeyOf(const ClassEntry& entry);

    // Empties every import member, giving back the use counts first.
    void releaseImports();

    RefVector<PackageInfo> onDemandPackages;
    RefVector<LSymbol> classImports;
    RefVector<LSymbol> staticOnDemandImports;
    ImportedEntries importedClassEntries;
    RefVector<ImportDeclaration> pendingImports;

protected:
    // The one-name filter of a lookup scope; the vectors live as long as the file.
    const std::vector<String>* nameFilterFor(const String& name);

private:
    std::map<QString, std::vector<String>> nameFilters;
};
