/*
 * Keeps one package's classes and the class-path roots it was found under, and picks which root
 * and which class file count when several offer the same thing. The choice goes by the owner's
 * class-path rank, where a lower number wins and an unknown path ranks last. Class files and
 * source declarations of one name meet in a single entry of the class table, whose details may be
 * loaded later through the owner's queue. A named package that loses its last root and has no
 * sources leaves the model.
 */
#include "codemodel/PackageInfo.h"

#include "codemodel/ClassEntry.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/Delta.h"
#include "codemodel/SymbolsLockState.h"

#include <algorithm>

void SystemSymbol::removeLocations(SymbolsTable& table, const String& root)
{
    locations.erase(root.toCString());
    // This may release the last reference, so the caller keeps its own across the call;
    // sweepStaleLocations does so through its list.
    if (locations.empty())
        table.remove(this);
}

PackageInfo::PackageInfo(PackageOwner* o) : owner(o) {}

PackageInfo::~PackageInfo()
{
    releaseClasses();
}

LSymbolRef PackageInfo::newInstance() const
{
    return LSymbolRef(new PackageInfo(owner));
}

QString PackageInfo::folderPath() const
{
    QString n = name.isNull() ? QString() : name.toCString();
    n.replace(QLatin1Char('.'), QLatin1Char('/'));
    return n;
}

void PackageInfo::setLocation(const String& path, int kind)
{
    locationKind = kind;
    assignUnchecked(locationPath, path);
}

// Undoes locationFor by cutting the package's folders off the end. Dots and slashes take one
// character each, so the name's length serves for the folder's: lib/a/b for a.b is 7 characters,
// less 3 and the slash leaves lib. A path no longer than the name plus one has no root part and
// gives the empty string; an archive is its own root.
String PackageInfo::locationRoot(int kind, const String& path) const
{
    QString p = path.toCString();
    if (kind == PackageOwner::ArchiveLocation)
        return path;
    int nameLength = name.length();
    if (nameLength == 0)
        return path;
    if (p.size() <= nameLength + 1)
        return String::emptyString();
    return String(p.left(p.size() - nameLength - 1));
}

String PackageInfo::locationFor(const String& root, int kind) const
{
    if (kind == PackageOwner::ArchiveLocation)
        return root;
    QString r = root.toCString();
    QString folder = folderPath();
    if (folder.isEmpty())
        return root;
    if (r.isEmpty())
        return String(folder);
    return String(r + QLatin1Char('/') + folder);
}

namespace {
int rankOf(const PackageOwner* owner, const QString& path)
{
    return owner ? owner->classPathRank(String(path)) : INT_MAX;
}
}

void PackageInfo::considerLocation(int kind, const String& path)
{
    if (locationKind == 0) {
        setLocation(path, kind);
        return;
    }
    if (kind == locationKind && !locationPath.isNull() && locationPath.equals(path))
        return;
    int current = rankOf(owner, locationRoot(locationKind, locationPath).toCString());
    int offered = rankOf(owner, locationRoot(kind, path).toCString());
    // On a tie the location already held stays. With the current root at rank 2, an offer of rank
    // 1 replaces it and one of rank 2 or 3 does not.
    if (offered < current)
        setLocation(path, kind);
}

String PackageInfo::earliestLocation() const
{
    const QString* best = nullptr;
    int bestRank = INT_MAX;
    for (const QString& path : locations) {
        int rank = rankOf(owner, path);
        // The test for no best yet lets an unranked path win when all of them are at INT_MAX;
        // otherwise the result would be empty despite known locations.
        if (!best || rank < bestRank) {
            best = &path;
            bestRank = rank;
        }
    }
    return best ? String(*best) : String::emptyString();
}

void PackageInfo::getLocationsInOrder(std::vector<String>& out) const
{
    std::vector<QString> sorted(locations.begin(), locations.end());
    std::stable_sort(sorted.begin(), sorted.end(), [this](const QString& a, const QString& b) { return rankOf(owner, a) < rankOf(owner, b); });
    for (const QString& path : sorted)
        out.push_back(String(path));
}

String PackageInfo::getLocation() const
{
    if (!rootFolder.isNull()) {
        QString folder = folderPath();
        return folder.isEmpty() ? rootFolder : String(rootFolder.toCString() + QLatin1Char('/') + folder);
    }
    if (!sourceFolder.isNull())
        return sourceFolder;
    return String::emptyString();
}

ClassEntryRef PackageInfo::registerClassFile(const String& root, const String& fileName)
{
    QString file = fileName.toCString();
    int cut = int(std::max(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\'))));
    QString last = file.mid(cut + 1);
    QString className;
    // Six characters are the length of .class: Foo.class has 9, its dot sits at 9 - 6 = 3, and the
    // first 3 give Foo. Just the dot's place is tested, not the letters after it.
    if (last.size() > 6 && last[last.size() - 6] == QLatin1Char('.'))
        className = last.left(last.size() - 6);
    LSymbolRef* slot = classes.findSlot(this, String(className), nullptr);
    ClassEntryRef entry(*slot);
    bool isNew = false;
    if (entry) {
        // Seen again, so the mark left by markClassesStale no longer applies.
        entry->stale = 0;
    } else {
        entry = ClassEntryRef(new ClassEntry(this, String(className)));
        entry->generation = GenerationDeclared;
        *slot = entry;
        classes.replaceInChain(*slot);
        enterStubInClassIndex(*entry);
        isNew = true;
    }
    // An entry first made from source has no file name yet and takes the first class file offered.
    // Later offers win only from a root of lower rank, so the class path's order decides, not the
    // order of scanning.
    bool take = isNew || entry->fileName.isNull();
    if (!take && owner)
        take = owner->classPathRank(root) < owner->classPathRank(entry->root);
    if (take) {
        assignUnchecked(entry->root, root);
        entry->setFileName(fileName);
        entry->dropBinaryDetails();
    }
    return entry;
}

ClassInfoRef PackageInfo::registerSourceClass(const ClassInfoRef& cls)
{
    if (cls->package && cls->package != this)
        cls->package->unregisterSourceClass(cls);
    // Done before the key is read from flatChain or flatName below.
    cls->settleFlatName(&classes);
    // A nested class is keyed by its flat name as a chain: the names of a deep nest share
    // their common starts.
    const NameChainRef chain = cls->flatChain;
    LSymbolRef* slot = chain ? classes.findSlot(this, chain) : classes.findSlot(this, cls->flatName, nullptr);
    ClassEntryRef entry(*slot);
    if (!entry) {
        entry = chain ? ClassEntryRef(new ClassEntry(this, chain)) : ClassEntryRef(new ClassEntry(this, cls->flatName));
        entry->generation = GenerationDeclared;
        *slot = entry;
        classes.replaceInChain(*slot);
        enterStubInClassIndex(*entry);
    }
    // Only the entry's own class places the stub and is enclosed: another declaration of the
    // name (the editor's copy of the file, a duplicate) must not move the first one's class
    // and stub into its enclosing class, which goes with that declaration's model.
    ClassInfoRef declared = entry->setSourceDetails(cls);
    if (declared && declared.get() == entry->details.get())
        entry->setEnclosing(declared->parent ? declared->parent : this);
    return declared;
}

void PackageInfo::unregisterSourceClass(const ClassInfoRef& cls)
{
    if (classes.isEmpty())
        return;
    ClassEntryRef entry = findEntryOfClass(cls);
    if (!entry)
        return;
    entry->detachSourceClass(cls);
    // The entry goes only when no details or alternative declarations remain and canRemove agrees;
    // otherwise the name is still reached through it.
    if (!entry->details && entry->alternatives.isEmpty() && entry->canRemove()) {
        entry->release();
        classes.remove(LSymbolRef(entry));
    }
}

ClassEntryRef PackageInfo::findEntryOfClass(const ClassInfoRef& cls)
{
    if (!cls)
        return nullptr;
    return ClassEntryRef(classes.get(cls->getFlatName(&classes)));
}

ClassEntryRef PackageInfo::findEntry(const String& flatName) const
{
    return ClassEntryRef(classes.get(flatName));
}

ClassInfoRef PackageInfo::findClass(const String& simpleName)
{
    LSymbolRef found = classes.get(simpleName);
    if (ClassEntryRef entry = ClassEntryRef(found)) {
        if (!entry->details && !entry->released)
            entry->loadClassDetails(false);
        return entry->getClassInfo();
    }
    return ClassInfoRef(found);
}

LSymbolRef PackageInfo::lookupIdentifierInTheSameScope(const String& n, int kinds, int flags, bool)
{
    if (!(kinds & ~0x3)) // no class kind wanted
        return nullptr;
    if (flags & 8)
        return nullptr;
    return LSymbolRef(findClass(n));
}

void PackageInfo::collectSymbols(SymbolsTable& target, VisitedSet&, VisitedMap&, int, int, int kinds, int, bool, int mode)
{
    if (!(kinds & KindClass))
        return;
    if (owner) {
        // Only queued here: the loop below lists what the table holds at that moment, which may be
        // before the load has run.
        if (loaded == 0 && (locationKind == PackageOwner::ArchiveLocation || locationKind == PackageOwner::FolderLocation))
            owner->queuePackageLoad(this);
        owner->startLoaders();
    }
    for (auto& entry : classes) {
        ClassEntry* classEntry = dynamic_cast<ClassEntry*>(entry.second.get());
        if (!classEntry)
            continue;
        LSymbolRef symbol = classEntry->getClassOrStub();
        // A nested class has its enclosing class as parent and is left out here.
        if (symbol && symbol->parent == this)
            target.add(symbol, mode);
    }
}

void PackageInfo::ensureLoaded()
{
    if (loaded == 0 && (locationKind == 1 || locationKind == 2) && owner)
        owner->queuePackageLoad(this);
}

void PackageInfo::resetLoadedClasses()
{
    loaded = 0;
    for (auto& entry : classes)
        if (ClassEntry* e = dynamic_cast<ClassEntry*>(entry.second.get()))
            e->dropBinaryDetails();
}

void PackageInfo::releaseClasses()
{
    for (auto& entry : classes)
        if (ClassEntry* e = dynamic_cast<ClassEntry*>(entry.second.get()))
            e->release();
    classes.clear();
}

void PackageInfo::markClassesStale()
{
    for (auto& entry : classes)
        if (ClassEntry* e = dynamic_cast<ClassEntry*>(entry.second.get()))
            e->stale = 1;
}

void PackageInfo::removeClassesOf(const String& root, bool staleOnly)
{
    QString r = root.toCString();
    for (auto it = classes.begin(); it != classes.end();) {
        ClassEntryRef entry(it->second);
        ++it;
        // Entries without a class file, such as those declared by source alone, are not this
        // root's to touch.
        if (!entry || entry->fileName.isNull() || entry->root.isNull() || entry->root.toCString() != r)
            continue;
        if (staleOnly && !entry->stale)
            continue;
        entry->dropBinaryDetails();
        // An entry in use, or one found again elsewhere, stays; its users keep a valid entry.
        if (entry->isInUse() || entry->relocate() || !entry->canRemove()) {
            entry->stale = 0;
            continue;
        }
        entry->release();
        it = classes.erase(it);
    }
}

void PackageInfo::removeClassesOf(const String& root)
{
    loaded = 0;
    removeClassesOf(root, false);
}

void PackageInfo::removeStaleClassesOf(const String& root)
{
    removeClassesOf(root, true);
}

bool PackageInfo::isEmpty() const
{
    // The unnamed package never counts as empty, as lookups start from it; sources also keep a
    // package that has no location left.
    return locations.empty() && !(owner && owner->hasSourcesFor(name)) && !(name.isNull() || name.toCString().isEmpty());
}

void PackageInfo::removeLocations(SymbolsTable& table, const String& root)
{
    locations.erase(root.toCString());
    if (isEmpty()) {
        if (owner) {
            if (&table != owner->getPackageIndex())
                table.remove(this);
            owner->removePackageFromModel(this);
        } else {
            table.remove(this);
        }
        return;
    }
    removeClassesOf(root);
    // Still here through its sources or as the unnamed package: with no location, kind 0 lets
    // considerLocation accept the next one offered.
    if (locations.empty()) {
        locationKind = 0;
        assignUnchecked(locationPath, String::emptyString());
        return;
    }
    // The present location stays while its root is still listed; otherwise the lowest-ranked
    // remaining root is turned into a location.
    String currentRoot = locationRoot(locationKind, locationPath);
    if (!currentRoot.toCString().isEmpty() && currentRoot.toCString() != root.toCString() && locations.count(currentRoot.toCString()))
        return;
    String earliest = earliestLocation();
    int kind = owner ? owner->classifyPath(earliest) : classifyClassPathEntry(earliest);
    setLocation(locationFor(earliest, kind), kind);
}

void sweepStaleLocations(SymbolsTable& table, SymbolsTable& a, SymbolsTable& b, const String& root)
{
    // scanEntries already holds this lock when it calls, so the lock has to nest on one thread.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    if (!lock.isLocked())
        return;
    // Every system symbol of the old table is marked, then those also in the new table are
    // unmarked, which leaves the ones this root no longer provides. With x, y, z before and y, z
    // after, x alone stays marked. Both tables must hold the same symbol objects for this.
    for (auto& entry : a)
        if (SystemSymbol* s = dynamic_cast<SystemSymbol*>(entry.second.get()))
            s->sweepMark = 1;
    for (auto& entry : b)
        if (SystemSymbol* s = dynamic_cast<SystemSymbol*>(entry.second.get()))
            s->sweepMark = 0;
    // Collected first because removeLocations can take symbols out of the tables, and the list's
    // references keep each one alive through its own removal.
    std::vector<LSymbolRef> marked;
    for (auto& entry : a)
        if (SystemSymbol* s = dynamic_cast<SystemSymbol*>(entry.second.get()); s && s->sweepMark)
            marked.push_back(entry.second);
    for (const LSymbolRef& symbol : marked) {
        SystemSymbol* s = dynamic_cast<SystemSymbol*>(symbol.get());
        s->removeLocations(table, root);
        s->sweepMark = 0;
    }
}
