#include "codemodel/ClassEntry.h"
#include "foundation/RegularFile.h"

#include "codemodel/ClassFileParser.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/Delta.h"
#include "codemodel/JarReader.h"
#include "codemodel/ModelLog.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/SymbolsTable.h"
#include "codemodel/SymbolsLockState.h"

#include <QFile>

#include <algorithm>
#include <atomic>

namespace {
const char* const FileNameError = "setFileName: invalid argument";
std::atomic<uint64_t> loweredClassGenerations{0};

// A nested class read from a class file is among its enclosing class's members while it is
// its entry's class; once dropped, the enclosing class finds the class read again instead.
void leaveEnclosingClass(ClassInfo& cls)
{
    ClassInfo* outer = dynamic_cast<ClassInfo*>(cls.parent);
    if (!outer)
        return;
    for (int i = 0; i < outer->children.size(); ++i)
        if (outer->children.get(i).get() == &cls) {
            outer->children.erase(i);
            return;
        }
}
}

// ---- ClassStub

ClassStub::ClassStub(const String& n, CodeUnit* p, ClassEntry* e) : LSymbol(n, p), entry(e) {}

PackageInfo* ClassStub::getPackage() const
{
    return entry ? entry->getPackage() : nullptr;
}

LSymbolRef ClassStub::resolve()
{
    if (!entry)
        return nullptr;
    return LSymbolRef(entry->getClassInfo());
}

// ---- ClassEntry

String ClassEntry::stubNameOf(const String& n, bool* hadDollar, bool* removedDigits)
{
    QString text = n.toCString();
    int dollar = int(text.lastIndexOf(QLatin1Char('$')));
    if (hadDollar)
        *hadDollar = dollar >= 0;
    QString rest = text.mid(dollar + 1);
    int digits = 0;
    while (digits < rest.size() && rest[digits] >= QLatin1Char('0') && rest[digits] <= QLatin1Char('9'))
        ++digits;
    if (removedDigits)
        *removedDigits = digits > 0;
    return String(rest.mid(digits));
}

ClassEntry::ClassEntry(PackageInfo* package, const String& n) : LSymbol(n, package)
{
    bool hadDollar = false;
    String stubName = stubNameOf(n, &hadDollar);
    stub = antlr_improved::RefCount<ClassStub>(new ClassStub(stubName, nullptr, this));
    stub->parent = hadDollar ? static_cast<CodeUnit*>(this) : static_cast<CodeUnit*>(package);
    if (package)
        assignUnchecked(packageName, package->name);
}

ClassEntry::ClassEntry(PackageInfo* package, const NameChainRef& flatName) : ClassEntry(package, String(flatName->part()))
{
    flatChain = flatName;
}

String ClassEntry::getFlatName() const
{
    return flatChain ? String(flatChain->text()) : name;
}

ClassEntry::~ClassEntry()
{
    if (!released)
        release();
    if (stub)
        stub->entry = nullptr;
}

PackageInfo* ClassEntry::getPackage() const
{
    return dynamic_cast<PackageInfo*>(parent);
}

LSymbolRef ClassEntry::newInstance() const
{
    if (flatChain)
        return LSymbolRef(new ClassEntry(getPackage(), flatChain));
    return LSymbolRef(new ClassEntry(getPackage(), name));
}

String ClassEntry::getSimpleName() const
{
    QString text = name.toCString();
    return String(text.mid(text.lastIndexOf(QLatin1Char('$')) + 1));
}

void ClassEntry::setFileName(const String& file)
{
    if (file.isNull() || !file.endsWith(String(".class")))
        throw FileNameError;
    assignUnchecked(fileName, file);
}

LSymbolRef ClassEntry::getClassOrStub() const
{
    if (details)
        return LSymbolRef(details);
    return LSymbolRef(stub);
}

const ClassInfoRef& ClassEntry::getClassInfo()
{
    if (!details && !released)
        loadClassDetails(false);
    return details;
}

int ClassEntry::rootKind() const
{
    if (root.isNull())
        return 0;
    PackageInfo* package = getPackage();
    return package && package->owner ? package->owner->classifyPath(root) : classifyClassPathEntry(root);
}

void ClassEntry::loadClassDetails(bool force)
{
    if (fileName.isNull())
        return;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    if (!lock.isLocked())
        return;
    bool replaceable = !details || details->fromClassFile || force;
    if (!replaceable || root.isNull())
        return;
    PackageInfo* package = getPackage();
    ClassEntryRef keepAlive(this); // attaching may drop the entry from tables
    if (rootKind() == PackageOwner::ArchiveLocation) {
        PackageOwner* owner = package ? package->owner : nullptr;
        JarReader* jar = owner ? owner->openJar(root) : nullptr;
        if (!jar) {
            lastLoadError = QStringLiteral("Cannot open the archive");
            return;
        }
        ClassInfoRef cls;
        bool ok = false;
        if (jar->locateFile(fileName)) {
            std::vector<uint8_t> bytes;
            if (jar->readCurrentEntry(bytes))
                ok = parseClassFileSafely(std::move(bytes), cls, &lastLoadError);
            if (cls)
                cls->setOriginPath(root);
        }
        if (ok && jar->getFlags() == 0 && cls && attachBinary(cls, nullptr)) {
            lastLoadError.clear();
            modelLog(LogCategories::LoadClasses, LogLevelPlain,
                     QStringLiteral("Class %1 is loaded (from jar file).").arg(cls->qualifiedName.toString().toCString()));
        } else if (!ok || !cls) {
            modelLog(LogCategories::LoadClasses, LogLevelError,
                     QStringLiteral("ClassEntry: Unknown error occurred while readCurrentClass()"));
        }
        owner->releaseJar(jar);
    } else if (rootKind() == PackageOwner::FolderLocation) {
        readClassFile(fileName);
        if (details && details->fromClassFile)
            modelLog(LogCategories::LoadClasses, LogLevelPlain,
                     QStringLiteral("Class %1 is loaded (from class file).").arg(details->qualifiedName.toString().toCString()));
    }
}

void ClassEntry::readClassFile(const String& path)
{
    if (released)
        return;
    // A link to a device or a pipe under a class file's name is refused before a byte is read.
    QString readError;
    const std::optional<QByteArray> read = RegularFile::readWhole(path.toCString(), &readError, qint64(JarReader::MaxEntryBytes));
    if (!read) {
        lastLoadError = QStringLiteral("Cannot read the class file: ") + readError;
        return;
    }
    const QByteArray& bytes = *read;
    ClassInfoRef cls;
    if (!parseClassFileSafely(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), cls, &lastLoadError))
        return;
    QString origin = path.toCString();
    while (origin.endsWith(QLatin1Char('/')))
        origin.chop(1);
    int slash = int(origin.lastIndexOf(QLatin1Char('/')));
    if (slash >= 0)
        origin = origin.left(slash); // the folder of the file
    if (PackageInfo* package = getPackage()) {
        QString folder = package->folderPath();
        if (!folder.isEmpty()) {
            if (origin == folder)
                origin.clear();
            else if (origin.endsWith(QLatin1Char('/') + folder))
                origin.chop(folder.size() + 1);
        }
    }
    cls->setOriginPath(String(origin));
    if (attachBinary(cls, nullptr))
        lastLoadError.clear();
}

bool ClassEntry::attachBinary(const ClassInfoRef& cls, JarReader*)
{
    ClassInfoRef current = getDetailsFor(nullptr);
    if (current && !current->fromClassFile)
        return false; // sources win over class files
    // The class file was read before (the package loader reads every class of its package,
    // whichever were read on their own): the class read first stays the one class of the
    // file, the one its enclosing class already lists among its members. A changed file's
    // class is dropped before it is read again.
    if (current)
        return true;
    QString text = getFlatName().toCString();
    int dollar = int(text.lastIndexOf(QLatin1Char('$')));
    if (dollar >= 0) {
        // A nested class is accepted only when its enclosing class can be had.
        PackageInfo* package = getPackage();
        ClassEntryRef outer = package ? package->findEntry(String(text.left(dollar))) : nullptr;
        ClassInfoRef outerClass = outer ? outer->getClassInfo() : nullptr;
        if (!outerClass)
            return false;
        setDetails(details, cls);
        outerClass->addInnerClass(details);
    } else {
        setDetails(details, cls);
    }
    details->classFileAvailable = 1;
    return true;
}

void ClassEntry::setDetails(ClassInfoRef& slot, const ClassInfoRef& cls)
{
    // The entry's class going (dropped, or another taking its place) takes nothing of its
    // nested classes with it: it may be freed right after.
    const ClassInfoRef going = &slot == &details ? slot : ClassInfoRef();
    storeDetails(slot, cls);
    if (going && details.get() != going.get())
        releaseNestedEntries(*going);
}

void ClassEntry::releaseNestedEntries(const ClassInfo& going)
{
    for (const ClassEntryRef& e : nestedEntriesByName()) {
        // A class read from a class file is read again below the enclosing class that comes.
        if (e->details && e->details->fromClassFile && e->details->parent == &going)
            e->dropBinaryDetails();
        if (e->stub->parent == &going)
            e->placeStubWithDetails();
    }
}

void ClassEntry::storeDetails(ClassInfoRef& slot, const ClassInfoRef& cls)
{
    PackageInfo* package = getPackage();
    PackageOwner* owner = package ? package->owner : nullptr;
    if (slot) {
        if (owner)
            owner->removeFromSupertypeIndex(slot.get());
        if (cls) {
            bool nested = slot->parent != static_cast<CodeUnit*>(package);
            if (nested && slot.get() != cls.get() && slot->hasNestedFlatName())
                slot = nullptr;
        } else {
            if (slot->parent == static_cast<CodeUnit*>(package))
                recordRemoved(slot.get());
            else if (slot->fromClassFile)
                leaveEnclosingClass(*slot);
            slot->generation = GenerationTemplate;
            classGenerationLowered();
        }
    }
    if (!cls) {
        slot = nullptr;
        return;
    }
    ClassInfoRef stored = cls;
    if (!cls->parent || cls->parent == static_cast<CodeUnit*>(package)) {
        if (slot && cls->generation == GenerationTemplate) {
            stored = slot;
            if (!stored->equals(*cls))
                recordChanged(stored.get());
            stored->copyFrom(*cls);
            stored->generation = GenerationDeclared;
        } else if (slot) {
            stored = slot;
        } else if (cls->generation == GenerationTemplate) {
            stored = ClassInfoRef(cls->newInstance());
            stored->copyFrom(*cls);
            stored->generation = GenerationDeclared;
            recordAdded(stored.get());
        }
    }
    slot = stored;
    if (stored->fromClassFile && stored.get() == details.get())
        attachNestedEntries();
    if (flatChain) {
        stored->flatChain = flatChain;
        assignUnchecked(stored->flatName, String::sharedNull());
    } else {
        stored->flatChain.reset();
        assignUnchecked(stored->flatName, name);
    }
    stored->constantPool = nullptr; // the pool was only needed while reading
    if (!stored->parent || stored->parent == static_cast<CodeUnit*>(package))
        stored->parent = package;
    stored->fields.setParent(&getGlobalMemberIndex());
    stored->methods.setParent(&getGlobalMemberIndex());
    stored->package = package;
    if (owner)
        owner->addToSupertypeIndex(stored.get());
}

ClassInfoRef ClassEntry::setSourceDetails(const ClassInfoRef& cls)
{
    if (details && !details->fromClassFile && details->generation == GenerationDeclared && details.get() != cls.get()) {
        if (alternatives.isNull())
            alternatives = RefVector<ClassInfo>::allocate();
        // The class's own place when it is held already, else the first alternative that is
        // not of the current parse (its object is reused), else a new one at the end.
        int index = alternativeIndexOf(cls.get());
        if (index < 0)
            index = firstOpenAlternative();
        ClassInfoRef slot = index >= 0 ? alternatives.get(index) : ClassInfoRef();
        setDetails(slot, cls);
        storeAlternative(index, slot);
        return slot;
    }
    setDetails(details, cls);
    return details;
}

void ClassEntry::detachSourceClass(const ClassInfoRef& cls)
{
    if (details.get() == cls.get()) {
        // The stub and the lookups follow the class that takes the place: the one going may
        // be freed with its file's model, its enclosing class with it.
        if (const int next = firstHeldAlternative(); next >= 0) {
            // The next declaration of the name becomes the class: it was set up as the
            // package's class when it came, and no class file comes before a source.
            setDetails(details, nullptr);
            details = takeAlternative(next);
        } else if (details->classFileAvailable && !fileName.isNull()) {
            setDetails(details, nullptr);
            loadClassDetails(true);
        } else {
            setDetails(details, nullptr);
        }
        placeStubWithDetails();
        return;
    }
    if (const int index = alternativeIndexOf(cls.get()); index >= 0) {
        ClassInfoRef a = takeAlternative(index);
        setDetails(a, nullptr);
        cls->generation = GenerationTemplate;
        classGenerationLowered();
    }
}

void ClassEntry::classGenerationLowered()
{
    SymbolsTable::generationsLowered();
    loweredClassGenerations.fetch_add(1, std::memory_order_relaxed);
}

int ClassEntry::alternativeIndexOf(const ClassInfo* cls) const
{
    const auto found = alternativeIndex.find(cls);
    return found == alternativeIndex.end() ? -1 : found->second;
}

int ClassEntry::firstOpenAlternative()
{
    // A class that went down a generation anywhere may be one passed before.
    const uint64_t stamp = loweredClassGenerations.load(std::memory_order_relaxed);
    if (openStamp != stamp) {
        openStamp = stamp;
        openFrom = 0;
    }
    for (const int n = alternatives.size(); openFrom < n; ++openFrom) {
        const ClassInfoRef a = alternatives.get(openFrom);
        if (!a || a->generation != GenerationDeclared)
            return openFrom;
    }
    return -1;
}

void ClassEntry::storeAlternative(int index, const ClassInfoRef& cls)
{
    if (index < 0) {
        index = alternatives.size();
        alternatives.add(cls);
    } else {
        const ClassInfoRef old = alternatives.get(index);
        if (old.get() == cls.get())
            return;
        if (old)
            alternativeIndex.erase(old.get());
        else
            --holes;
        alternatives.set(index, cls);
    }
    alternativeIndex[cls.get()] = index;
    firstHeld = std::min(firstHeld, index);
}

ClassInfoRef ClassEntry::takeAlternative(int index)
{
    ClassInfoRef taken = alternatives.get(index);
    if (!taken)
        return taken;
    alternativeIndex.erase(taken.get());
    alternatives.set(index, ClassInfoRef());
    ++holes;
    openFrom = std::min(openFrom, index);
    int n = alternatives.size();
    while (n > 0 && !alternatives.get(n - 1)) {
        --n;
        --holes;
    }
    alternatives.erase(n, alternatives.size());
    if (holes > 16 && 2 * holes > n) {
        // Mostly holes: close them up.
        RefVector<ClassInfo> kept = RefVector<ClassInfo>::allocate();
        alternativeIndex.clear();
        for (const ClassInfoRef& a : alternatives) {
            if (!a)
                continue;
            alternativeIndex[a.get()] = kept.size();
            kept.add(a);
        }
        alternatives = kept;
        holes = 0;
        openFrom = 0;
        firstHeld = 0;
    }
    return taken;
}

int ClassEntry::firstHeldAlternative()
{
    const int n = alternatives.size();
    while (firstHeld < n && !alternatives.get(firstHeld))
        ++firstHeld;
    return firstHeld < n ? firstHeld : -1;
}

void ClassEntry::forgetAlternatives()
{
    alternatives.removeAll();
    alternativeIndex.clear();
    openFrom = 0;
    holes = 0;
    firstHeld = 0;
}

void ClassEntry::dropBinaryDetails()
{
    if (details && details->fromClassFile)
        setDetails(details, nullptr);
}

ClassInfoRef ClassEntry::getDetailsFor(CodeUnit* unit) const
{
    if (!unit || alternatives.isEmpty() || !details)
        return details;
    // A declaration around the unit is the one it sees, found by the unit's walk out, not by a
    // walk of every declaration (a file declaring a class thousands of times looks it up from
    // inside each). No other declaration can come before it: declarations of one class never
    // lie inside one another, so none lies inside the unit or beside the unit's own class.
    for (const CodeUnit* u = unit; u; u = u->parent) {
        if (u == details.get())
            return details;
        if (!(u->getKind() & CodeUnit::KindClass))
            continue;
        if (const auto* cls = dynamic_cast<const ClassInfo*>(u))
            if (const int index = alternativeIndexOf(cls); index >= 0)
                return alternatives.get(index);
    }
    // Around none: the first declaration inside the unit, or beside the unit's class.
    ClassInfo* unitClass = unit->getEnclosingClass();
    auto fits = [unit, unitClass](const ClassInfoRef& candidate) {
        if (!candidate)
            return false;
        if (candidate->isInside(unit))
            return true;
        ClassInfo* mine = candidate->parent ? candidate->parent->getEnclosingClass() : nullptr;
        return mine && mine == unitClass;
    };
    if (fits(details))
        return details;
    for (const auto& a : alternatives)
        if (fits(a))
            return a;
    return details;
}

void ClassEntry::placeStubWithDetails()
{
    CodeUnit* place = details ? details->parent : nullptr;
    if (!place) {
        bool nested = false;
        stubNameOf(name, &nested);
        place = nested ? static_cast<CodeUnit*>(this) : static_cast<CodeUnit*>(getPackage());
    }
    if (stub->parent == place)
        return;
    const bool indexed = stub->indexed;
    removeStubFromClassIndex(*this);
    stub->parent = place;
    if (indexed)
        enterStubInClassIndex(*this);
}

void ClassEntry::setEnclosing(CodeUnit* unit)
{
    if (details && details->parent != unit) {
        details->setScopeParent(dynamic_cast<ClassInfo*>(unit) || (unit && unit->isStatementBlock()) ? unit : nullptr);
        if (!dynamic_cast<ClassInfo*>(unit) && !(unit && unit->isStatementBlock()))
            details->parent = unit;
        if (details->fromClassFile)
            if (ClassInfo* outer = dynamic_cast<ClassInfo*>(unit))
                outer->addInnerClass(details);
    }
    if (stub->parent == unit && stub->indexed)
        return;
    removeStubFromClassIndex(*this);
    stub->parent = unit;
    enterStubInClassIndex(*this);
}

std::vector<ClassEntryRef> ClassEntry::directNestedEntries() const
{
    if (!details || !details->fromClassFile)
        return {};
    return nestedEntriesByName();
}

std::vector<ClassEntryRef> ClassEntry::nestedEntriesByName() const
{
    std::vector<ClassEntryRef> nested;
    PackageInfo* package = getPackage();
    if (!package)
        return nested;
    // The entries named "Outer$..." come in text order, each nested class's own nested ones
    // right after it ("Outer$Inner$..." sorts before "Outer$Inner%"): the group below a
    // name is passed over with one search, so that a deep nest is not read name by name at
    // every level. Names are compared by their chains' links, never joined.
    const NameChainRef own = flatChain ? flatChain : NameChainRef(new NameChain(NameChainRef(), name.toCString()));
    const qsizetype prefixLength = own->length() + 1;
    auto [it, end] = package->classes.prefixRange(own, QLatin1Char('$'));
    while (it != end) {
        const ClassEntryRef e(it->second);
        const NameChainRef chain = e ? e->flatNameChain() : NameChainRef();
        if (!chain) {
            ++it;
            continue;
        }
        // The entry's name up to its first '$' after "Outer$": the entry itself when it is
        // declared directly in this one.
        NameChainRef group;
        const NameChain* outer = chain->outer();
        if (outer && outer->length() + 1 == prefixLength && chain->part().indexOf(QLatin1Char('$'), 1) < 0) {
            group = chain;
        } else {
            const QString text = chain->text();
            const qsizetype dollar = text.indexOf(QLatin1Char('$'), prefixLength);
            group = dollar < 0 ? chain : NameChainRef(new NameChain(NameChainRef(), text.left(dollar)));
        }
        if (group == chain)
            nested.push_back(e);
        const NameChainRef after(new NameChain(group, QStringLiteral("%")));
        it = package->classes.lowerBound(after); // at most `end`: "Outer$...%" sorts below "Outer%"
    }
    return nested;
}

NameChainRef ClassEntry::flatNameChain() const
{
    if (flatChain)
        return flatChain;
    if (name.isNull())
        return NameChainRef();
    return NameChainRef(new NameChain(NameChainRef(), name.toCString()));
}

void ClassEntry::attachNestedEntries()
{
    for (const ClassEntryRef& e : directNestedEntries())
        e->setEnclosing(details.get());
}

void ClassEntry::loadNestedClasses()
{
    for (const ClassEntryRef& e : directNestedEntries())
        if (!e->getDetailsFor(nullptr))
            e->loadClassDetails(false);
}

bool ClassEntry::relocate()
{
    PackageInfo* package = getPackage();
    if (!package)
        return false;
    std::vector<String> locations;
    package->getLocationsInOrder(locations);
    QString simpleFile = getFlatName().toCString() + QLatin1String(".class");
    for (const String& location : locations) {
        if (!root.isNull() && location.equals(root))
            continue; // the root that went away
        int kind = package->owner ? package->owner->classifyPath(location) : classifyClassPathEntry(location);
        if (kind == PackageOwner::FolderLocation) {
            QString path = package->locationFor(location, kind).toCString() + QLatin1Char('/') + simpleFile;
            if (QFile::exists(path)) {
                assignUnchecked(root, location);
                setFileName(String(path));
                return true;
            }
        } else if (kind == PackageOwner::ArchiveLocation && package->owner) {
            QString folder = package->folderPath();
            QString entryName = folder.isEmpty() ? simpleFile : folder + QLatin1Char('/') + simpleFile;
            JarReader* jar = package->owner->openJar(location);
            bool found = jar && jar->locateFile(String(entryName));
            if (jar)
                package->owner->releaseJar(jar);
            if (found) {
                assignUnchecked(root, location);
                setFileName(String(entryName));
                return true;
            }
        }
    }
    assignUnchecked(root, String::sharedNull());
    assignUnchecked(fileName, String::sharedNull());
    return false;
}

bool ClassEntry::canRemove() const
{
    return releaseCount == 0 && fileName.isNull() && (!details || details->fromClassFile) && useCount == 0;
}

void ClassEntry::release()
{
    ++releaseCount;
    released = 1;
    setDetails(details, nullptr);
    for (int i = 0; i < alternatives.size(); ++i) {
        ClassInfoRef a = alternatives.get(i);
        setDetails(a, nullptr);
    }
    forgetAlternatives();
    removeStubFromClassIndex(*this);
}

void enterStubInClassIndex(ClassEntry& entry)
{
    ClassStub& stub = *entry.stub;
    if (stub.indexed || isAnonymousName(stub))
        return;
    getGlobalClassIndex().add(LSymbolRef(entry.stub), 0);
    stub.indexed = 1;
}

void removeStubFromClassIndex(ClassEntry& entry)
{
    ClassStub& stub = *entry.stub;
    if (!stub.indexed)
        return;
    getGlobalClassIndex().remove(LSymbolRef(entry.stub));
    stub.indexed = 0;
}
