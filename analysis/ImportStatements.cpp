/*
 * Holds a source file's resolved imports and counts the class entries they name as used.
 * assignEntries moves an import from one entry set to another, and releaseImports gives everything
 * back through releaseEntries and lowerUseCounts. The counting methods take no lock themselves, so
 * the caller's clean-up holds the model lock around them, while qualifyImportedName takes it on
 * its own.
 */
#include "analysis/ImportStatements.h"

#include "codemodel/ClassInfo.h"
#include "codemodel/QualifiedName.h"
#include "codemodel/SymbolsLockState.h"

ImportStatements::ImportStatements()
    : onDemandPackages(RefVector<PackageInfo>::allocate())
    , classImports(RefVector<LSymbol>::allocate())
    , staticOnDemandImports(RefVector<LSymbol>::allocate())
    , pendingImports(RefVector<ImportDeclaration>::allocate())
{
}

// The file's clean-up gives the use counts back under the model lock; one that could not
// take the lock (the model is shut down) leaves the entries to go with their packages.
ImportStatements::~ImportStatements() = default;

void ImportStatements::raiseUseCounts(const ClassEntrySet& entries)
{
    // Null entries are skipped here and in lowerUseCounts alike, so the two stay in balance for
    // the same set.
    for (const auto& item : entries)
        if (item.second)
            item.second->addUse();
}

void ImportStatements::lowerUseCounts(const ClassEntrySet& entries)
{
    for (const auto& item : entries) {
        ClassEntryRef entry = item.second;
        if (!entry)
            continue;
        entry->dropUse();
        // Tested after dropUse(), so isInUse() tells only of the uses that remain.
        if (entry->isInUse() || entry->released || entry->details || !entry->alternatives.isEmpty() || !entry->canRemove())
            continue;
        // Only imports held it: a name without class file or source class.
        if (PackageInfo* package = entry->getPackage()) {
            entry->release();
            package->classes.remove(LSymbolRef(entry));
        }
    }
}

// Leaves the map filled: the caller must clear it, or a second call would lower the same counts
// twice.
void ImportStatements::releaseEntries(ImportedEntries& imported)
{
    for (const auto& item : imported)
        lowerUseCounts(item.second);
}

void ImportStatements::assignEntries(const ClassEntrySet& source, ClassEntrySet& target)
{
    if (&source == &target)
        return; // lowering first could drop an entry the copy still needs
    lowerUseCounts(target);
    target = source;
    raiseUseCounts(target);
}

QString ImportStatements::fullNameOf(const ClassEntry& entry)
{
    const QString packageName = entry.packageName.isNull() ? QString() : entry.packageName.toCString();
    const String flat = entry.getFlatName();
    const QString name = flat.isNull() ? QString() : flat.toCString();
    return packageName.isEmpty() ? name : packageName + QLatin1Char('.') + name;
}

// For package java.util and entry Map$Entry, fullNameOf gives java.util.Map$Entry and the key is
// java.util.Map.Entry.
QString ImportStatements::importKeyOf(const ClassEntry& entry)
{
    QString key = fullNameOf(entry);
    key.replace(QLatin1Char('$'), QLatin1Char('.'));
    return key;
}

std::string ImportStatements::qualifyImportedName(const String& simpleName) const
{
    if (simpleName.isNull())
        return std::string();
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    const QString wanted = simpleName.toCString();
    // The first match in key order wins: with java.awt.List and java.util.List both imported, List
    // gives java.awt.List.
    for (const auto& item : importedClassEntries)
        for (const auto& element : item.second) {
            if (!element.second)
                continue;
            ClassInfoRef cls = element.second->getClassInfo();
            if (!cls || cls->qualifiedName.isEmpty())
                continue;
            const QualifiedName& qualified = cls->qualifiedName;
            if (!qualified.last().isNull() && qualified.last().toCString() == wanted)
                return qualified.toString().toUtf8();
        }
    return std::string();
}

void ImportStatements::releaseImports()
{
    // Must precede the clear, since the map is the record of which entries were counted.
    releaseEntries(importedClassEntries);
    importedClassEntries.clear();
    onDemandPackages.removeAll();
    classImports.removeAll();
    staticOnDemandImports.removeAll();
    pendingImports.removeAll();
}

const std::vector<String>* ImportStatements::nameFilterFor(const String& name)
{
    const QString text = name.isNull() ? QString() : name.toCString();
    // Map nodes do not move, so a pointer returned earlier stays valid as more names are added;
    // releaseImports leaves the filters alone.
    auto found = nameFilters.find(text);
    if (found == nameFilters.end())
        found = nameFilters.emplace(text, std::vector<String>{String(text)}).first;
    return &found->second;
}
