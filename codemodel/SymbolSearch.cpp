/*
 * Finds model symbols by whole name, prefix or substring, and spells out a symbol's dotted name.
 * The public finders only choose a test; one shared routine holds the model's write side while it
 * goes through the manager's package index and then the global member index. With case respected,
 * whole names and prefixes use the tables' sorted order, while substring and caseless searches
 * visit every entry. Matches are filtered by owning manager before they enter the result.
 */
#include "codemodel/SymbolSearch.h"

#include "codemodel/ClassEntry.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"

#include <functional>
#include <memory>
#include <vector>

namespace {
enum class Test { EqualLength, Prefix, Contains };

const char* const NullString = "Error: dereferencing null String";

PackageOwner* ownerOf(const LSymbol& symbol)
{
    PackageInfo* package = symbol.getPackage();
    return package ? package->owner : nullptr;
}

// With onlyThisManager set and a null manager, just the symbols without an owner pass, since
// ownerOf gives null for a missing package too.
bool keep(const LSymbol& symbol, PackageManager* manager, bool onlyThisManager)
{
    return !onlyThisManager || ownerOf(symbol) == static_cast<PackageOwner*>(manager);
}

// Lower-case pattern with a skip table over the 16-bit character range (built once per
// search), so that the per-name test is a Horspool scan.
struct CaselessPattern
{
    explicit CaselessPattern(const QString& pattern) : p(pattern.toLower()), table(new uint32_t[65536]())
    {
        // The last character is left out, so a shift is at least 1 and the scan always advances. A
        // repeated character keeps its rightmost place, hence the smallest shift, and no match is
        // skipped. For "list" the table holds l=1, i=2, s=3 and zero elsewhere.
        for (qsizetype i = 0; i + 1 < p.size(); ++i)
            table[p[i].unicode()] = uint32_t(i + 1);
    }

    bool prefix(const QString& name) const
    {
        return name.size() >= p.size() && QStringView(name).left(p.size()).compare(p, Qt::CaseInsensitive) == 0;
    }

    bool contains(const QString& name) const
    {
        const qsizetype m = p.size();
        if (m == 0 || name.size() < m)
            return false;
        const char16_t last = p[m - 1].unicode();
        qsizetype pos = 0;
        // "list" in "ArrayList": the window at 0 ends in 'a', so pos moves by 4; the one at 4 ends
        // in 's' and moves by 4 - 3 = 1; the one at 5 ends in 't' and compares equal.
        while (pos + m <= name.size()) {
            const char16_t c = QChar(name[pos + m - 1]).toLower().unicode();
            if (c == last && QStringView(name).mid(pos, m).compare(p, Qt::CaseInsensitive) == 0)
                return true;
            pos += m - qsizetype(table[c]);
        }
        return false;
    }

    QString p;
    std::unique_ptr<uint32_t[]> table;
};

RefVector<LSymbol> search(const String& pattern, PackageManager* manager, bool onlyThisManager, bool matchCase, Test test)
{
    if (pattern.isNull())
        throw NullString;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    RefVector<LSymbol> result = RefVector<LSymbol>::allocate();
    SymbolsTable* indexes[2] = {manager ? manager->getPackageIndex() : nullptr, &getGlobalMemberIndex()};
    const QString p = pattern.toCString();
    auto append = [&](const LSymbolRef& symbol) {
        if (symbol && keep(*symbol, manager, onlyThisManager))
            result.add(symbol);
    };
    if (matchCase) {
        for (SymbolsTable* index : indexes) {
            if (!index)
                continue;
            if (test == Test::Contains) {
                for (auto& entry : *index)
                    if (entry.first.name.contains(p))
                        append(entry.second);
                continue;
            }
            // Both ranges come from descents in the sorted table: prefix "List" covers the names
            // from "List" up to, but not including, "Lisu".
            SymbolsTable::Range range = test == Test::EqualLength ? index->equalRange(pattern) : index->prefixRange(pattern);
            for (auto it = range.first; it != range.second; ++it)
                append(it->second);
        }
        return result;
    }
    const CaselessPattern caseless(p);
    for (SymbolsTable* index : indexes) {
        if (!index)
            continue;
        // Names that differ only in case lie apart in the table's order, so no single range covers
        // them.
        for (auto& entry : *index) {
            const QString& name = entry.first.name;
            bool match = false;
            switch (test) {
            case Test::EqualLength:
                match = name.size() == caseless.p.size() && caseless.prefix(name);
                break;
            case Test::Prefix:
                match = caseless.prefix(name);
                break;
            case Test::Contains:
                match = caseless.contains(name);
                break;
            }
            if (match)
                append(entry.second);
        }
    }
    return result;
}
}

RefVector<LSymbol> findSymbolsNamed(const String& pattern, PackageManager* manager, bool onlyThisManager, bool matchCase)
{
    return search(pattern, manager, onlyThisManager, matchCase, Test::EqualLength);
}

RefVector<LSymbol> findSymbolsStartingWith(const String& pattern, PackageManager* manager, bool onlyThisManager, bool matchCase)
{
    return search(pattern, manager, onlyThisManager, matchCase, Test::Prefix);
}

RefVector<LSymbol> findSymbolsContaining(const String& pattern, PackageManager* manager, bool onlyThisManager, bool matchCase)
{
    return search(pattern, manager, onlyThisManager, matchCase, Test::Contains);
}

QString qualifiedSymbolName(const LSymbol& symbol)
{
    if (dynamic_cast<const PackageInfo*>(&symbol))
        return symbol.name.isNull() ? QString() : symbol.name.toCString();
    // Package "java.util" with flat name "Map$Entry" gives "java.util.Map.Entry"; an empty package
    // name adds no leading dot.
    if (const ClassStub* stub = dynamic_cast<const ClassStub*>(&symbol)) {
        PackageInfo* package = stub->getPackage();
        QString name = stub->entry && !stub->entry->name.isNull() ? stub->entry->getFlatName().toCString() : symbol.name.toCString();
        name.replace(QLatin1Char('$'), QLatin1Char('.'));
        const QString packageName = package && !package->name.isNull() ? package->name.toCString() : QString();
        return packageName.isEmpty() ? name : packageName + QLatin1Char('.') + name;
    }
    // A class without a qualified name falls through to the walk over its parents.
    if (const ClassInfo* cls = dynamic_cast<const ClassInfo*>(&symbol))
        if (!cls->qualifiedName.isEmpty())
            return cls->qualifiedName.toString().toCString();
    const QString own = symbol.name.isNull() ? QString() : symbol.name.toCString();
    // The recursion ends at a parent that is no LSymbol, or at one whose full name is known:
    // "size" in "java.util.List" becomes "java.util.List.size".
    if (const LSymbol* owner = dynamic_cast<const LSymbol*>(symbol.parent)) {
        const QString outer = qualifiedSymbolName(*owner);
        return outer.isEmpty() ? own : outer + QLatin1Char('.') + own;
    }
    return own;
}
