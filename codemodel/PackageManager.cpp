/*
 * Runs the package side of the code model: it compares an old class path with a new one, scans
 * added entries, withdraws removed ones, and keeps indexes of subtypes and references for lookups.
 * Packages can be queued and loaded later by detached workers that empty the queue. Three guards
 * are at work: the model's write lock for packages and tables, managerMutex for lists, queue,
 * counters and ranks, and jarAccessMutex for archives in use. The core manager owns the archive
 * cache that other managers use. Destruction first refuses new work, then waits for running work.
 */
#include "codemodel/PackageManager.h"

#include "codemodel/ClassEntry.h"
#include "codemodel/ClassPathScanner.h"
#include "codemodel/Delta.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/JarReader.h"
#include "codemodel/ModelLog.h"
#include "codemodel/SimplePackageOwner.h"
#include "codemodel/TagLibraryRegistry.h"
#include "foundation/ThreadStart.h"
#include "foundation/LogCategory.h"
#include "foundation/PathUtils.h"
#include "platform/ThreadPriority.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>

namespace {
const char* const TooEarly = "Sorry, no PackageManager can be initialized before the variable directed by getGlobalSymbolsDatabase()";
}

// Serves as the last catch of a worker thread, where an escaping exception would end the program.
// Plain text is caught apart because this code throws it too, as the constructor does with
// TooEarly.
bool runLoggingErrors(const LogCategory& category, const QString& what, const std::function<void()>& work)
{
    QString reason;
    try {
        work();
        return true;
    } catch (const char* text) {
        reason = QString::fromUtf8(text);
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    } catch (...) {
        reason = QStringLiteral("unknown error");
    }
    modelLog(category, LogLevelError, what + QStringLiteral(" stopped: ") + reason);
    return false;
}

// Recursive, because a thread that has one archive open may open or drop another before it
// releases the first.
std::recursive_mutex& jarAccessMutex()
{
    static std::recursive_mutex* mutex = new std::recursive_mutex(); // lives to the end of the process
    return *mutex;
}

PackageOwner::LocationKind classifyPath(const QString& path)
{
    QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return PackageOwner::NoLocation;
    // Folders are told apart first, so a folder named x.jar counts as a folder; the suffix test is
    // case-sensitive and decides for files alone.
    if (info.isDir())
        return PackageOwner::FolderLocation;
    if (path.endsWith(QLatin1String(".jar")) || path.endsWith(QLatin1String(".zip")) || path.endsWith(QLatin1String(".jmod")))
        return PackageOwner::ArchiveLocation;
    return PackageOwner::NoLocation;
}

QStringList sortedUnique(const QStringList& list)
{
    QStringList sorted = list;
    // Equal paths must become neighbours, since each entry is compared just with the last one
    // kept.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return CompareIgnoreCaseThenCase(a, b) < 0; });
    QStringList result;
    for (const QString& entry : sorted)
        if (result.isEmpty() || !pathsEqual(result.last(), entry))
            result << entry;
    return result;
}

ClassPathDiff diffEntries(const QStringList& oldList, const QStringList& newList)
{
    ClassPathDiff diff;
    const QStringList olds = sortedUnique(oldList);
    diff.addedEntries = sortedUnique(newList);
    // Both lists are sorted: one merge walk tells kept, added and removed entries apart.
    int cursor = 0;
    for (const QString& o : olds) {
        // After a match the entry is taken out, so the cursor already stands on the next one. Old
        // a, b, c against new b, c, d: a goes to the removed entries, b and c are cancelled, d
        // stays as added.
        while (cursor < diff.addedEntries.size() && CompareIgnoreCaseThenCase(diff.addedEntries[cursor], o) < 0)
            ++cursor;
        if (cursor < diff.addedEntries.size() && CompareIgnoreCaseThenCase(diff.addedEntries[cursor], o) == 0)
            diff.addedEntries.removeAt(cursor);
        else
            diff.removedEntries << o;
    }
    // Old entries are numbered from 1, and the new list must meet those numbers in rising order.
    // From a, b, c, the list a, x, b gives 1, 2 and keeps the order, since new entries get 0 and
    // are passed over; c, a gives 3, 1 and breaks it.
    std::map<QString, int> numbers;
    int n = 0;
    for (const QString& o : oldList)
        numbers[o] = ++n;
    int greatest = 0;
    for (const QString& entry : newList) {
        auto it = numbers.find(entry);
        if (it == numbers.end()) {
            numbers[entry] = 0;
            continue;
        }
        if (it->second == 0)
            continue;
        if (it->second < greatest) {
            diff.orderKept = false;
            break;
        }
        greatest = it->second;
    }
    return diff;
}

// ---- construction

PackageManager::PackageManager(PackageManagerOwner* owner) : ownerProject(owner), core(false)
{
    // Registration below needs the database, so this constructor refuses to run before it is
    // ready. The core manager's constructor neither tests for the database nor registers with it.
    if (!isSymbolsDatabaseReady())
        throw TooEarly;
    init();
    getGlobalSymbolsDatabase().addPackageManager(this);
}

PackageManager::PackageManager(PackageManagerOwner* owner, CoreTag) : ownerProject(owner), core(true)
{
    init();
}

void PackageManager::init()
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // The unnamed package is made at once because name lookups fall back on it or start from it.
    findOrCreatePackage(QString(), packageIndex);
}

PackageManager::~PackageManager()
{
    // Closing is set before the waits, so that no job can begin after waitForJobs has seen none.
    setClosing();
    if (!getSymbolsLockState().isCancelled()) {
        // A modification in progress ends first.
        auto& serialize = getSymbolsLockState().serializeSemaphore();
        if (serialize.Lock())
            serialize.Unlock();
    }
    waitForJobs();
    if (!core && isSymbolsDatabaseReady())
        getGlobalSymbolsDatabase().removePackageManager(this);
    tagLibraryRegistry.reset();
    std::map<QString, JarReader*> jars;
    {
        std::lock_guard<std::mutex> guard(managerMutex);
        jars.swap(openJars);
    }
    for (auto& jar : jars) {
        // A reader in use is not deleted here but by its last release.
        if (jar.second->getUseCount() > 0)
            jar.second->markDeleteWhenReleased(managerMutex);
        else
            delete jar.second;
    }
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // The references are taken before clear empties the index, or there would be no way left to
    // reach surviving packages and reset their owner.
    std::vector<PackageInfoRef> mine;
    for (auto& entry : packageIndex)
        if (PackageInfo* package = dynamic_cast<PackageInfo*>(entry.second.get()))
            if (package->owner == this)
                mine.emplace_back(package);
    if (lock.isLocked())
        clear();
    // A package may outlive its manager (a delta still holds it): it must not reach back.
    for (const PackageInfoRef& package : mine)
        package->owner = nullptr;
}

PackageManager& PackageManager::coreManager()
{
    return core ? *this : getGlobalSymbolsDatabase().getCoreManager();
}

void PackageManager::setClosing()
{
    // Under the same mutex as beginJob's test and count, so a job is either counted before closing
    // or refused.
    std::lock_guard<std::mutex> guard(managerMutex);
    closing = true;
}

bool PackageManager::isClosing() const
{
    return closing.load();
}

bool PackageManager::stopRequested() const
{
    return closing.load() || getSymbolsLockState().isCancelled();
}

// ---- PackageOwner

int PackageManager::classPathRank(const String& path) const
{
    if (path.isNull())
        return INT_MAX;
    std::lock_guard<std::mutex> guard(managerMutex);
    auto it = entryOrder.find(path.toCString());
    // Entries off the class path rank behind every listed one, whose ranks start at 1.
    return it == entryOrder.end() ? INT_MAX : it->second;
}

PackageInfo* PackageManager::findOrCreatePackage(const String& dottedName)
{
    // The returned pointer stays valid through the index's reference alone; a caller that outlasts
    // it needs its own.
    return findOrCreatePackage(dottedName.toCString(), packageIndex).get();
}

PackageInfoRef PackageManager::findOrCreatePackage(const QString& name, SymbolsTable& table)
{
    LSymbolRef* slot = table.findSlot(nullptr, String(name), nullptr);
    if (PackageInfoRef existing = PackageInfoRef(*slot))
        return existing;
    PackageInfoRef package(new PackageInfo(this));
    package->setName(String(name));
    package->systemFlag = core;
    package->generation = GenerationDeclared;
    *slot = LSymbolRef(package);
    table.replaceInChain(*slot);
    // Packages of the core manager are not reported as additions in a delta.
    if (!core)
        recordAdded(package.get());
    return package;
}

bool PackageManager::hasSourcesFor(const String& packageName) const
{
    std::lock_guard<std::mutex> guard(managerMutex);
    return packagesWithSources.count(packageName.isNull() ? QString() : packageName.toCString()) > 0;
}

void PackageManager::setPackageHasSources(const QString& packageName, bool has)
{
    std::lock_guard<std::mutex> guard(managerMutex);
    if (has)
        packagesWithSources.insert(packageName);
    else
        packagesWithSources.erase(packageName);
}

PackageInfoRef PackageManager::registerSourcePackage(const QString& name, const QString& rootFolder)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    PackageInfoRef package = findOrCreatePackage(name, packageIndex);
    package->addLocation(String(rootFolder));
    assignUnchecked(package->rootFolder, String(rootFolder));
    QString folder = rootFolder;
    if (!name.isEmpty())
        folder += QLatin1Char('/') + QString(name).replace(QLatin1Char('.'), QLatin1Char('/'));
    package->considerLocation(FolderLocation, String(folder));
    // From here on the package does not count as empty, even when its last location goes.
    setPackageHasSources(name, true);
    return package;
}

void PackageManager::unregisterPackage(PackageInfo* package, SymbolsTable* table)
{
    if (!package)
        return;
    // Removal from the tables may drop the last other reference while the package is still used
    // below.
    PackageInfoRef keep(package);
    // Joins the delta already open; without one, a delta is opened and published for this removal
    // alone.
    if (isDeltaOpen()) {
        recordRemoved(package);
    } else {
        beginDelta();
        recordRemoved(package);
        publishDelta();
    }
    package->releaseClasses();
    {
        std::lock_guard<std::mutex> guard(managerMutex);
        packagesWithSources.erase(package->name.isNull() ? QString() : package->name.toCString());
    }
    packageIndex.remove(package);
    if (table && table != &packageIndex)
        table->remove(package);
}

void PackageManager::clear()
{
    {
        std::lock_guard<std::mutex> guard(managerMutex);
        packagesWithSources.clear();
    }
    subtypeIndex.clear();
    std::vector<PackageInfoRef> mine;
    for (auto& entry : packageIndex)
        if (PackageInfo* package = dynamic_cast<PackageInfo*>(entry.second.get()))
            if (package->owner == this)
                mine.emplace_back(package);
    for (const PackageInfoRef& package : mine)
        package->releaseClasses();
    referenceIndex.clear();
    locationTables.clear();
    packageIndex.clear();
    subtypeIndex.clear(); // releasing classes may have unlinked more
}

// ---- lists and order

QStringList PackageManager::getList(int kind) const
{
    std::lock_guard<std::mutex> guard(managerMutex);
    switch (kind) {
    case ClassPathList:
        return classPath;
    case SourcePathList:
        return sourcePath;
    case ClassesFolderList:
        return QStringList{classesFolder};
    default:
        return {};
    }
}

void PackageManager::setList(const QStringList& list, int kind)
{
    {
        std::lock_guard<std::mutex> guard(managerMutex);
        if (kind == ClassPathList)
            classPath = list;
        else if (kind == SourcePathList)
            sourcePath = list;
        else
            return;
    }
    // Called after the guard's scope ends, because it locks the same non-recursive mutex.
    rebuildEntryOrder();
}

void PackageManager::setClassesFolder(const QString& folder)
{
    {
        std::lock_guard<std::mutex> guard(managerMutex);
        classesFolder = folder;
    }
    rebuildEntryOrder();
}

// Numbers the class path first, then the classes folder, or the source path when there is no such
// folder. With a, b and the folder out, the ranks are a 1, b 2, out 3.
void PackageManager::rebuildEntryOrder()
{
    std::lock_guard<std::mutex> guard(managerMutex);
    entryOrder.clear();
    int n = 0;
    for (const QString& entry : classPath)
        entryOrder[entry] = ++n;
    if (!classesFolder.isEmpty()) {
        entryOrder[classesFolder] = ++n;
    } else {
        for (const QString& entry : sourcePath)
            entryOrder[entry] = ++n;
    }
}

int PackageManager::compareEntryOrder(const QString& a, const QString& b) const
{
    std::lock_guard<std::mutex> guard(managerMutex);
    auto position = [this](const QString& p) -> uint32_t {
        auto it = entryOrder.find(p);
        return it == entryOrder.end() ? UINT32_MAX : uint32_t(it->second - 1);
    };
    uint32_t x = position(a), y = position(b);
    // The sign runs against the usual comparator: with a at rank 1 and b at rank 2 the result is
    // 1, so greater means earlier. Unlisted paths share the last position and compare as 0 with
    // each other.
    return x > y ? -1 : (x < y ? 1 : 0);
}

// ---- class-path changes

void PackageManager::setClassPath(const QStringList& list, int kind)
{
    auto& serialize = getSymbolsLockState().serializeSemaphore();
    if (!serialize.Lock())
        return;
    setClassPathUnlocked(list, kind);
    serialize.Unlock(); // publishes the change as one delta
}

void PackageManager::setClassPathUnlocked(const QStringList& list, int kind)
{
    if (stopRequested())
        return;
    const QStringList old = getList(kind);
    if (kind == SourcePathList) {
        setList(list, SourcePathList);
        return;
    }
    if (kind != ClassPathList)
        return;
    // The new list is stored before the scan, so ranks asked for during it follow the new order;
    // the old one was read above for the comparison.
    setList(list, ClassPathList);
    const ClassPathDiff diff = diffEntries(old, list);
    // Opened before the scan so that openJar finds the cached readers and their indexes can be
    // filled by it.
    keepJarsOpen(true, diff.addedEntries);
    keepJarsOpen(false, diff.removedEntries);
    // A changed order alters which of two equal classes wins, so then every entry is scanned
    // again, not just the added ones.
    scanEntries(diff.orderKept ? diff.addedEntries : list, ClassPathList);
    // Withdrawn after the scan, when a package also provided by an added entry already has another
    // root and is not dropped and made anew.
    excludeEntries(diff.removedEntries);
    if ((!diff.addedEntries.isEmpty() || !diff.removedEntries.isEmpty()) && ownerProject)
        ownerProject->requestBackgroundParse();
}

void PackageManager::refreshClassPath(int kind)
{
    auto& serialize = getSymbolsLockState().serializeSemaphore();
    if (!serialize.Lock())
        return;
    scanEntries(getList(kind), kind);
    serialize.Unlock();
}

SymbolsTable* PackageManager::getLocationTable(const QString& path, bool create)
{
    auto it = locationTables.find(path);
    if (it != locationTables.end())
        return it->second.get();
    if (!create)
        return nullptr;
    // The table is held by pointer, so its address stays valid when other entries are added.
    return locationTables.emplace(path, std::make_unique<SymbolsTable>()).first->second.get();
}

int PackageManager::scanCount(const QString& entry) const
{
    std::lock_guard<std::mutex> guard(managerMutex);
    auto it = scans.find(entry);
    return it == scans.end() ? 0 : it->second;
}

void PackageManager::scanEntries(const QStringList& list, int kind)
{
    if (!list.isEmpty())
        modelLog(LogCategories::ScanClassDirectories, LogLevelPlain, QStringLiteral("Scanning ") + list.join(QLatin1Char(';')) + QStringLiteral(" ..."));
    if (stopRequested())
        return;
    SymbolsLockState& state = getSymbolsLockState();
    for (const QString& entry : list) {
        SymbolsTable* oldTable = nullptr;
        {
            // Marked before the scan, so that what the scan does not register again can be told
            // apart.
            SymbolsLockState::WriteLock lock(state);
            if (lock.isLocked()) {
                oldTable = getLocationTable(entry, true);
                for (auto& e : *oldTable) {
                    if (stopRequested())
                        break;
                    if (PackageInfo* package = dynamic_cast<PackageInfo*>(e.second.get()))
                        package->markClassesStale();
                }
            }
        }
        if (stopRequested())
            return;
        {
            std::lock_guard<std::mutex> guard(managerMutex);
            ++scans[entry];
        }
        SymbolsTable found;
        switch (classifyPath(entry)) {
        case FolderLocation:
            ClassPathScanner::scanFolder(*this, entry, entry, packageIndex, found, nullptr);
            modelLog(LogCategories::ScanClassDirectories, LogLevelPlain,
                     QStringLiteral("Scanned %1 packages in %2.").arg(found.getCount()).arg(entry));
            break;
        case ArchiveLocation:
            if (kind != SourcePathList) {
                SymbolsLockState::WriteLock lock(state);
                if (lock.isLocked()) {
                    JarReader* reader = openJar(String(entry));
                    if (reader) {
                        ClassPathScanner::scanJar(*this, *reader, packageIndex, found, lock);
                        releaseJar(reader);
                    }
                }
            }
            break;
        default:
            // An entry that is gone leaves found empty, so the sweep below takes this root from
            // the packages listed before.
            modelLog(LogCategories::ScanClassDirectories, LogLevelError, QStringLiteral("Path \"%1\" has an invalid format.").arg(entry));
            break;
        }
        // A scan broken off finds too little; sweeping with it would drop packages that still
        // exist.
        if (stopRequested())
            return;
        SymbolsLockState::WriteLock lock(state);
        if (oldTable && lock.isLocked() && !stopRequested()) {
            sweepStaleLocations(packageIndex, *oldTable, found, String(entry));
            std::vector<PackageInfoRef> packages;
            for (auto& e : *oldTable)
                if (PackageInfo* package = dynamic_cast<PackageInfo*>(e.second.get()))
                    if (!package->classes.isEmpty())
                        packages.emplace_back(package);
            for (const PackageInfoRef& package : packages) {
                if (stopRequested())
                    break;
                package->removeStaleClassesOf(String(entry));
            }
            // Refilled from found, as the baseline for the next scan of this entry.
            oldTable->clear();
            for (auto& e : found)
                oldTable->add(e.second, 0);
        }
        // Cleared while the lock is held, since found was declared before it and would otherwise
        // release its symbols after the unlock.
        found.clear();
    }
}

void PackageManager::excludeEntries(const QStringList& list)
{
    if (!list.isEmpty())
        modelLog(LogCategories::ScanClassDirectories, LogLevelPlain,
                 QStringLiteral("Excluding loaded symbols from ") + list.join(QLatin1Char(';')) + QStringLiteral(" ..."));
    if (stopRequested())
        return;
    for (const QString& entry : list) {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        if (!lock.isLocked())
            return;
        SymbolsTable* table = getLocationTable(entry, false);
        if (!table)
            continue;
        // A copy is walked because removeLocations can take packages out of the model, and the
        // references keep them alive until done.
        std::vector<LSymbolRef> packages;
        for (auto& e : *table)
            packages.push_back(e.second);
        for (const LSymbolRef& symbol : packages) {
            if (stopRequested())
                break;
            if (SystemSymbol* s = dynamic_cast<SystemSymbol*>(symbol.get()))
                s->removeLocations(packageIndex, String(entry));
        }
        table->clear();
        locationTables.erase(entry);
    }
}

// ---- open-archive cache

bool PackageManager::keepJarOpen(const QString& path, bool keep)
{
    // Other managers pass the request on, so the core's cache is the single one in use.
    if (!core)
        return coreManager().keepJarOpen(path, keep);
    if (keep) {
        std::lock_guard<std::mutex> guard(managerMutex);
        auto it = openJars.find(path);
        JarReader* reader = it != openJars.end() ? it->second : new JarReader(String(path));
        if (!reader->setIndexEnabled(true)) {
            // A reader already in the cache stays there when this fails; a new one belongs to
            // nobody yet.
            if (it == openJars.end())
                delete reader;
            return false;
        }
        reader->setIndexing(false); // the first scan fills the index
        openJars[path] = reader;
        return true;
    }
    // Readers are used only under jarAccessMutex: holding it, no other thread has this
    // one out, and a use on this thread marks it for its last release.
    std::lock_guard<std::recursive_mutex> access(jarAccessMutex());
    JarReader* dropped = nullptr;
    {
        // jarAccessMutex comes before managerMutex here and in openJar; the reverse order could
        // deadlock.
        std::lock_guard<std::mutex> guard(managerMutex);
        auto it = openJars.find(path);
        if (it == openJars.end())
            return true;
        dropped = it->second;
        openJars.erase(it);
    }
    if (dropped->getUseCount() > 0)
        dropped->markDeleteWhenReleased(managerMutex);
    else
        delete dropped;
    return true;
}

void PackageManager::keepJarsOpen(bool keep, const QStringList& list)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    if (!lock.isLocked())
        return;
    // A removed archive leaves the cache even when its file is already gone.
    for (const QString& entry : list)
        if (!keep || classifyPath(entry) == ArchiveLocation)
            keepJarOpen(entry, keep);
}

// Succeeds with jarAccessMutex held, and the caller must pass the reader to releaseJar to free it;
// a null result means the mutex is already given back. A private reader is made when the cache has
// none or its reader cannot be acquired.
JarReader* PackageManager::openJar(const String& path)
{
    PackageManager& cache = coreManager();
    const QString key = path.toCString();
    // Taken first: the cache drops a reader only under this mutex, so the one found
    // below stays valid until it is acquired.
    jarAccessMutex().lock();
    JarReader* reader = nullptr;
    {
        std::lock_guard<std::mutex> guard(cache.managerMutex);
        auto it = cache.openJars.find(key);
        if (it != cache.openJars.end())
            reader = it->second;
    }
    if (reader && !reader->acquire(cache.managerMutex))
        reader = nullptr;
    if (!reader)
        reader = new JarReader(path);
    if (!reader->isOpen() && !reader->open()) {
        releaseJar(reader);
        return nullptr;
    }
    return reader;
}

void PackageManager::releaseJar(JarReader* reader)
{
    if (!reader)
        return;
    // An enabled index marks a cached reader, which is given back through release; a private one
    // is reachable from here alone, so it can be deleted after the unlock.
    if (reader->isIndexEnabled()) {
        reader->release(coreManager().managerMutex, &jarAccessMutex());
        return;
    }
    jarAccessMutex().unlock();
    delete reader;
}

// ---- lazy loading

void PackageManager::enqueuePackage(PackageInfo* package)
{
    if (!package)
        return;
    std::lock_guard<std::mutex> guard(managerMutex);
    // A package waits in the queue once, however often it is asked for; the queue's reference
    // keeps it alive meanwhile.
    for (const PackageInfoRef& queued : loadQueue)
        if (queued.get() == package)
            return;
    loadQueue.emplace_back(package);
}

bool PackageManager::beginJob()
{
    std::lock_guard<std::mutex> guard(managerMutex);
    if (closing)
        return false;
    ++jobCount;
    return true;
}

void PackageManager::endJob()
{
    std::lock_guard<std::mutex> guard(managerMutex);
    --jobCount;
}

void PackageManager::startLoadWorkers()
{
    // The core's queue is served as well; for the core itself the second place is null, so it is
    // not started twice.
    PackageManager* managers[2] = {this, core ? nullptr : &coreManager()};
    for (PackageManager* manager : managers) {
        if (!manager)
            continue;
        {
            // A worker starts only for a queue that holds something.
            std::lock_guard<std::mutex> guard(manager->managerMutex);
            if (manager->loadQueue.empty())
                continue;
        }
        // Counted before the thread starts, so the destructor waits even for one not yet running;
        // a failed start gives the count back.
        if (!manager->beginJob())
            continue;
        // A loader may parse the sources of a package: the stack of a parse thread.
        if (!startDetachedThread([manager] { manager->loadWorker(); }))
            manager->endJob();
    }
}

void PackageManager::loadWorker()
{
    ThreadPriority::setCurrent(ThreadPriority::BelowNormal);
    runLoggingErrors(LogCategories::LoadClasses, QStringLiteral("Load worker"), [this] { processLoadQueue(); });
    // Reached even after an error, because runLoggingErrors catches what the work throws;
    // otherwise waitForJobs would poll forever. It must stay last, as the manager may be destroyed
    // once the count drops.
    endJob();
}

void PackageManager::processLoadQueue()
{
    std::vector<PackageInfoRef> local;
    {
        std::lock_guard<std::mutex> guard(managerMutex);
        // Taken out as a whole, so the mutex is free during loading and packages queued meanwhile
        // wait for another worker.
        local.swap(loadQueue);
    }
    if (!local.empty() && !stopRequested())
        loadPackages(local);
    // Packages are released under the model lock: their classes leave the global indexes.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    local.clear();
}

void PackageManager::loadPackages(const std::vector<PackageInfoRef>& list)
{
    // Packages of one archive are grouped so that it is opened once: three packages from one jar
    // cost one open, not three. Folder packages load during the first loop.
    std::map<QString, std::vector<PackageInfoRef>> groups;
    for (const PackageInfoRef& package : list) {
        if (!package)
            continue;
        if (package->locationKind == ArchiveLocation)
            groups[package->locationPath.toCString()].push_back(package);
        else if (package->locationKind == FolderLocation)
            ClassPathScanner::loadPackageFromFolder(package->locationPath.toCString(), *this, *package);
        if (stopRequested())
            return;
    }
    for (auto& group : groups) {
        if (stopRequested())
            return;
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        if (!lock.isLocked())
            return;
        JarReader* reader = openJar(String(group.first));
        if (!reader)
            continue;
        ClassPathScanner::loadPackagesFromJar(*this, *reader, group.second, lock);
        releaseJar(reader);
    }
}

void PackageManager::loadPackageNow(PackageInfo* package)
{
    if (package)
        loadPackages({PackageInfoRef(package)});
}

void PackageManager::waitForJobs()
{
    // Short polls: a worker counts itself out under the mutex, and a destructor or the exit
    // sequence should not wait much longer than the last worker runs.
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(managerMutex);
            if (jobCount == 0)
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int PackageManager::getJobCount() const
{
    std::lock_guard<std::mutex> guard(managerMutex);
    return jobCount;
}

// ---- indexes

namespace {
// A set, so a class naming one type twice is linked once. The links are found again by the names
// collected at removal, so superclass and interfaces must not change between addSubtypeLinks and
// removeSubtypeLinks.
std::set<QString> collectSupertypeNames(const ClassInfo& cls)
{
    std::set<QString> names;
    if (!cls.superclass.isEmpty()) {
        QString text = cls.superclass.toString().toCString();
        if (!text.isEmpty())
            names.insert(text);
    }
    for (const QualifiedName& name : cls.interfaces)
        names.insert(name.toString().toCString());
    return names;
}
}

void PackageManager::addSubtypeLinks(ClassInfo* cls)
{
    if (!cls)
        return;
    for (const QString& name : collectSupertypeNames(*cls))
        subtypeIndex[name].emplace_back(cls);
}

void PackageManager::removeSubtypeLinks(ClassInfo* cls)
{
    if (!cls)
        return;
    for (const QString& name : collectSupertypeNames(*cls)) {
        auto it = subtypeIndex.find(name);
        if (it == subtypeIndex.end())
            continue;
        auto& list = it->second;
        auto found = std::find_if(list.begin(), list.end(), [cls](const ClassInfoRef& c) { return c.get() == cls; });
        if (found != list.end())
            list.erase(found);
        if (list.empty())
            subtypeIndex.erase(it);
    }
}

std::vector<ClassInfoRef> PackageManager::getSubtypes(const QString& typeName) const
{
    auto it = subtypeIndex.find(typeName);
    return it == subtypeIndex.end() ? std::vector<ClassInfoRef>() : it->second;
}

void PackageManager::addReference(QStringView name, const void* node)
{
    // Searched by view, so a QString is built just for a name not yet in the index.
    auto it = referenceIndex.find(name);
    if (it == referenceIndex.end())
        it = referenceIndex.emplace(name.toString(), NodeReferenceList()).first;
    it->second.insert(node);
}

void PackageManager::removeReference(QStringView name, const void* node)
{
    auto it = referenceIndex.find(name);
    if (it == referenceIndex.end())
        return;
    it->second.remove(node);
    if (it->second.isEmpty())
        referenceIndex.erase(it);
}

void PackageManager::removeReferences(QStringView name, std::vector<const void*>& nodes)
{
    auto it = referenceIndex.find(name);
    if (it == referenceIndex.end() || nodes.empty())
        return;
    // removeSorted needs address order; the caller's own vector is reordered.
    std::sort(nodes.begin(), nodes.end());
    it->second.removeSorted(nodes);
    if (it->second.isEmpty())
        referenceIndex.erase(it);
}

bool PackageManager::hasReference(QStringView name, const void* node) const
{
    auto it = referenceIndex.find(name);
    return it != referenceIndex.end() && it->second.contains(node);
}

std::vector<const void*> PackageManager::getReferences(QStringView name) const
{
    auto it = referenceIndex.find(name);
    return it == referenceIndex.end() ? std::vector<const void*>() : it->second.toVector();
}

// ---- lookups

LSymbolRef PackageManager::resolveQualifiedIdentifier(const QString& input)
{
    // The write side, since a lookup may load class details on the way.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    if (!lock.isLocked())
        return nullptr;
    // For a.b.C.D(int) the text becomes a.b.C.D. Package a.b has one dot, so skip is 2 and the
    // lookup begins at C, then looks for D inside it. If the text names nothing past the package,
    // the package itself is the answer.
    QString text = input;
    int paren = int(text.indexOf(QLatin1Char('(')));
    if (paren >= 0)
        text = text.left(paren);
    PackageInfoRef package = findPackagePrefix(packageIndex, String(text));
    if (!package)
        package = PackageInfoRef(packageIndex.get(String(QString())));
    if (!package)
        return nullptr;
    QualifiedName parts{String(text)};
    int skip = 0;
    const QString packageName = package->name.isNull() ? QString() : package->name.toCString();
    if (!packageName.isEmpty())
        skip = int(packageName.count(QLatin1Char('.'))) + 1;
    if (skip >= parts.size())
        return LSymbolRef(package);
    // Kinds 7 has a bit above the lowest two, 7 & ~3 = 4, without which a package finds no class.
    LSymbolRef current = package->lookupIdentifierInTheSameScope(parts.at(skip), 7, 0, false);
    for (int i = skip + 1; current && i < parts.size(); ++i) {
        CodeUnit* unit = current.get();
        // A stub has to become its class before members can be searched; what the last part finds
        // is returned unresolved.
        if (ClassStub* stub = dynamic_cast<ClassStub*>(unit))
            current = stub->resolve();
        current = current ? current->lookupIdentifierInTheSameScope(parts.at(i), 7, 0, false) : nullptr;
    }
    return current;
}

ClassInfoRef PackageManager::findClassByName(const QString& dottedName)
{
    PackageInfoRef unnamed(packageIndex.get(String(QString())));
    if (!unnamed)
        return nullptr;
    return resolveClassName(unnamed.get(), QualifiedName(String(dottedName)), &packageIndex);
}

// ---- the loose-class manager

PackageManager& getLooseClassManager()
{
    // A local static is initialised once even when threads race here; if the constructor throws
    // because the database is not ready, the next call tries again.
    static PackageManager* manager = [] {
        // With no owner project, a class-path change requests no background parse.
        auto* m = new PackageManager(nullptr); // lives to the end of the process
        setLooseClassOwner(m);
        return m;
    }();
    return *manager;
}
