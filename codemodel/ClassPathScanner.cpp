/*
 * Registers the packages and classes found in archives and folders, and later reads the classes
 * themselves. The scans go first and note class files by name in their packages; the loaders then
 * walk the same archive or folder, pass over files without such an entry and leave classes built
 * from source alone. The archive walks pause through yieldArchive, which gives up the model lock
 * and the archive mutex together and afterwards restores the reader's position. After a pause the
 * work goes on only if the write side could be taken again.
 */
#include "codemodel/ClassPathScanner.h"

#include "codemodel/ArchiveReadAhead.h"
#include "codemodel/ClassEntry.h"
#include "codemodel/ClassFileParser.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/JarReader.h"
#include "codemodel/ModelLog.h"
#include "codemodel/ModuleExports.h"
#include "codemodel/PackageManager.h"
#include "foundation/LogCategory.h"
#include "platform/TickClock.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <thread>

namespace {
const QString JmodClassRoot = QStringLiteral("classes/");

// Either this manager is closing or the lock state as a whole is cancelled. The walks ask again as
// they go, since both can change while the lock is given up.
bool isStopping(const PackageManager& manager)
{
    return manager.isClosing() || getSymbolsLockState().isCancelled();
}

// Gives other threads a turn at the write side and the archives; false when the write
// side could not be taken again (after shutdown).
bool yieldArchive(JarReader& reader, SymbolsLockState::WriteLock& lock, SymbolsLockState& state)
{
    // The caller must hold both the archive mutex and the write lock. The position is read before
    // the mutex is released, as another thread may move the reader once the archives are free.
    JarPosition position = reader.getFileOffset();
    jarAccessMutex().unlock();
    lock.unlock();
    (void)state;
    // The lock is not fair: without a pause this thread would take it straight back and a
    // waiting thread (the user interface) could miss every turn of the walk.
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    // The model lock is taken first and the archive mutex inside it, the mirror image of the
    // release. The mutex is taken back even when the model lock was not, so the caller holds it on
    // both return paths.
    const bool locked = lock.relock();
    jarAccessMutex().lock();
    if (!locked)
        return false;
    // After a failed relock the position is not restored, so a caller that gets false must end its
    // walk.
    reader.setFileOffset(position);
    return true;
}

// A class file entry of an archive: the folder of its package and the class's stored name.
struct ClassFileEntry
{
    QString folder;
    QString stored;
    // Any '$' in the stored name counts, so a top-level class with one in its own name is also
    // left to the second walk of the loader.
    bool nested = false;
};

// Gives nothing for entries that are no class files and for classes outside any folder.
// "java/util/Map$Entry.class" gives the folder "java/util", the stored name "Map$Entry" and nested
// set.
std::optional<ClassFileEntry> classFileEntryOf(const QString& archive, const QString& fullName)
{
    const QString name = ClassPathScanner::classEntryName(archive, fullName);
    const int slash = int(name.lastIndexOf(QLatin1Char('/')));
    if (!ClassPathScanner::isClassFileName(name) || slash < 0)
        return std::nullopt;
    ClassFileEntry entry;
    entry.folder = name.left(slash);
    // Cuts off the folder, its slash and the six characters of ".class": for "java/util/Map.class"
    // the slash is at 9 and the size is 19, so 19 - 9 - 1 - 6 leaves the three characters of
    // "Map".
    entry.stored = name.mid(slash + 1, name.size() - slash - 1 - 6);
    entry.nested = entry.stored.contains(QLatin1Char('$'));
    return entry;
}
}

bool ClassPathScanner::isClassFileName(const QString& name)
{
    // The size test turns down a bare ".class", so callers can cut six characters and still have a
    // name.
    return name.size() > 6 && name.endsWith(QLatin1String(".class"), Qt::CaseInsensitive);
}

QString ClassPathScanner::classEntryName(const QString& archivePath, const QString& entryName)
{
    if (!archivePath.endsWith(QLatin1String(".jmod")))
        return entryName;
    // In a .jmod, "classes/java/lang/Object.class" becomes "java/lang/Object.class", while an
    // entry under "bin/" gives an empty name, which isClassFileName turns down.
    if (!entryName.startsWith(JmodClassRoot))
        return QString();
    return entryName.mid(JmodClassRoot.size());
}

// Walks the archive once and registers each class under the package made from its folder. The
// caller must hold the archive mutex, because yieldArchive releases it; the write lock may come in
// released and is then taken here. If the archive cannot be opened, found keeps its old content.
void ClassPathScanner::scanJar(PackageManager& manager, JarReader& reader, SymbolsTable& packageIndex, SymbolsTable& found,
                               SymbolsLockState::WriteLock& lock)
{
    const QString archive = reader.getPath().toCString();
    if (!reader.open()) {
        modelLog(LogCategories::ScanClassDirectories, LogLevelError, QStringLiteral("File IO failed."));
        return;
    }
    found.clear();
    qint64 classes = 0;
    int others = 0;
    const qint64 start = TickClock::now();
    reader.setFlags(0);
    // Indexing starts before the first entry is read, or the first entry is never indexed.
    reader.setIndexing(reader.isIndexEnabled());
    reader.goToFirstFile();
    SymbolsLockState& state = getSymbolsLockState();
    if (!lock.isLocked()) {
        if (!lock.relock()) {
            reader.setIndexing(false);
            return;
        }
    }
    qint64 lastYield = start;
    std::set<PackageInfo*> inFound;
    std::map<PackageInfo*, QString> packagesOfArchive;
    QSet<QString> exported;
    bool moduleDescriptor = false;
    QString lastDirectory;
    PackageInfo* lastPackage = nullptr;
    const String archiveRoot(archive);
    while (!(reader.getFlags() & JarReader::NoCurrentEntry)) {
        const QString fullName = reader.getCurrentName().toCString();
        const QString name = classEntryName(archive, fullName);
        // A module descriptor in any folder is kept out of the classes; only one directly at the
        // class root is read for its exports.
        bool isClass = isClassFileName(name) && !name.endsWith(QLatin1String("module-info.class"));
        qint64 counter;
        if (isClass) {
            if (isStopping(manager))
                break;
            const int slash = int(name.lastIndexOf(QLatin1Char('/')));
            const QString directory = slash < 0 ? QString() : name.left(slash);
            // Neighbouring entries mostly share a folder, so the package is looked up only when
            // the folder changes. The null test is needed for a first class at the root: its empty
            // directory equals the initial lastDirectory, yet there is no package so far.
            if (!lastPackage || directory != lastDirectory) {
                QString packageName = directory;
                packageName.replace(QLatin1Char('/'), QLatin1Char('.'));
                PackageInfoRef package = manager.findOrCreatePackage(packageName, packageIndex);
                // An archive may return to a folder after listing others, so the set makes sure
                // that the location and the result are added once per package.
                if (inFound.insert(package.get()).second) {
                    package->addLocation(archiveRoot);
                    package->considerLocation(PackageOwner::ArchiveLocation, archiveRoot);
                    found.addUnique(LSymbolRef(package));
                }
                lastPackage = package.get();
                lastDirectory = directory;
                packagesOfArchive.emplace(lastPackage, packageName);
            }
            lastPackage->registerClassFile(archiveRoot, String(fullName));
            // Classes and other entries are counted apart, each towards its own multiples: 1000
            // classes mixed with 1000 other files give no yield by count, only by the clock, which
            // is looked at when a counter reaches a multiple of 64.
            counter = ++classes;
        } else {
            // The module descriptor of a .jmod tells which of its packages other code may use.
            if (name == QLatin1String("module-info.class")) {
                std::vector<uint8_t> bytes;
                if (reader.readCurrentEntry(bytes))
                    moduleDescriptor = readModuleExports(bytes.data(), bytes.size(), exported) || moduleDescriptor;
            }
            counter = ++others;
        }
        // Every 1024 entries; and, as a cold file cache or a busy machine can make 1024
        // entries take tens of milliseconds, also once a few milliseconds have passed.
        if (counter % ClassPathScanner::ScanYieldEntries == 0 ||
            (counter % 64 == 0 && TickClock::now() - lastYield >= ClassPathScanner::ScanYieldMs)) {
            if (!yieldArchive(reader, lock, state))
                break;
            lastYield = TickClock::now();
        }
        reader.goToNextFile();
    }
    // The breaks out of the walk lead here as well, so indexing does not stay on after an early
    // end.
    reader.setIndexing(false);
    // Done after the walk because the descriptor may stand anywhere among the entries. Without
    // one, the packages keep the flag they had.
    if (moduleDescriptor)
        for (const auto& [package, packageName] : packagesOfArchive)
            package->moduleHidden = !exported.contains(packageName);
    modelLog(LogCategories::ScanClassDirectories, LogLevelPlain,
             QStringLiteral("Scanned %1 packages, %2 classes in %3, in %4ms.")
                 .arg(found.getCount())
                 .arg(classes)
                 .arg(archive)
                 .arg(TickClock::now() - start));
}

// Goes down the folder tree, with root staying the class-path location and folder growing by one
// name per level. A null currentPackage means the root itself; the unnamed package is then created
// at the first class file found there.
void ClassPathScanner::scanFolder(PackageManager& manager, const QString& root, const QString& folder, SymbolsTable& packageIndex,
                                  SymbolsTable& found, PackageInfo* currentPackage)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    // The folder is listed before the lock is taken, so a slow disk does not keep other threads
    // from the model.
    const QFileInfoList items = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    SymbolsLockState& state = getSymbolsLockState();
    SymbolsLockState::WriteLock lock(state);
    PackageInfoRef current(currentPackage);
    if (!isStopping(manager) && lock.isLocked()) {
        for (const QFileInfo& item : items) {
            const QString itemName = item.fileName();
            if (item.isDir()) {
                // Below "org", the folder "demo" gives "org.demo". At the root, current may
                // already be the unnamed package if a class file came earlier in the listing; its
                // empty name must not lead to ".org".
                const QString packageName = current ? (current->name.toCString().isEmpty() ? itemName : current->name.toCString() + QLatin1Char('.') + itemName)
                                                    : itemName;
                PackageInfoRef package = manager.findOrCreatePackage(packageName, packageIndex);
                package->addLocation(String(root));
                package->considerLocation(PackageOwner::FolderLocation, String(folder + QLatin1Char('/') + itemName));
                // The nested call takes a write lock of its own and lists its folder first, so
                // this one is released for that time. The counted reference keeps the package
                // alive meanwhile.
                lock.unlock();
                scanFolder(manager, root, folder + QLatin1Char('/') + itemName, packageIndex, found, package.get());
                lock.relock();
                if (isStopping(manager) || !lock.isLocked())
                    break;
                // A folder with only further folders in it is no package: for
                // "org/demo/Main.class", org is unregistered again once its subfolders are done,
                // and org.demo goes into found.
                if (package->classes.isEmpty())
                    manager.unregisterPackage(package.get(), &packageIndex);
                else
                    found.add(LSymbolRef(package), 0);
            } else if (itemName.endsWith(QLatin1String(".class"))) {
                if (!current) {
                    current = manager.findOrCreatePackage(QString(), packageIndex);
                    current->addLocation(String(root));
                    found.add(LSymbolRef(current), 0);
                }
                current->registerClassFile(String(root), String(item.filePath()));
            }
        }
    }
    // A folder package's class list is complete after its walk; its classes are read
    // one by one on first use.
    if (current && lock.isLocked())
        current->loaded = 1;
}

// Reads the classes of several packages in shared walks of one archive, instead of walking it once
// per package. Like the scan, it must be called with the archive mutex held.
void ClassPathScanner::loadPackagesFromJar(PackageManager& manager, JarReader& reader, const std::vector<PackageInfoRef>& packages,
                                           SymbolsLockState::WriteLock& lock)
{
    const QString archive = reader.getPath().toCString();
    std::map<QString, PackageInfoRef> byFolder;
    QStringList names;
    for (const PackageInfoRef& package : packages) {
        QString n = package->name.isNull() ? QString() : package->name.toCString();
        names << n;
        // Keyed the way the archive writes folders, so that "java.util" is found under
        // "java/util".
        byFolder[QString(n).replace(QLatin1Char('.'), QLatin1Char('/'))] = package;
    }
    if (byFolder.empty())
        return;
    const QString namesText = names.join(QStringLiteral(", "));
    const qint64 start = TickClock::now();
    qint64 loadedCount = 0;
    const bool opened = reader.open();
    reader.setFlags(0);
    reader.goToFirstFile();
    // Marked only when the archive was opened and has a first entry; otherwise the packages are
    // left as they were.
    if (opened && reader.getFlags() == 0)
        for (auto& p : byFolder)
            p.second->loaded = 1;
    SymbolsLockState& state = getSymbolsLockState();
    lock.relock();
    modelLog(LogCategories::LoadClasses, LogLevelPlain, QStringLiteral("Loading %1 ... (from jar file)").arg(namesText));
    qint64 lastYield = TickClock::now();
    bool stop = false;
    // Outer classes in the first walk, nested ones in the second (their outer class must be
    // there to take them). Another thread inflates the entries of both walks ahead.
    std::set<QString> folders;
    for (const auto& p : byFolder)
        folders.insert(p.first);
    // The choice runs on the read-ahead thread, so it captures its own copies of the path and
    // folder names. It must not look into byFolder, from which the walk below erases packages.
    ArchiveReadAhead::Choice choose;
    if (opened)
        choose = [archive, folders](int walk, const std::string& stored) {
            const std::optional<ClassFileEntry> file = classFileEntryOf(archive, QString::fromUtf8(stored.data(), qsizetype(stored.size())));
            // This must pick what the walk picks with its own test of folder and nesting. An entry
            // that was not read ahead is still read directly from the archive.
            return file && file->nested == (walk == 2) && folders.count(file->folder) != 0;
        };
    ArchiveReadAhead ahead(reader.getPath(), 2, std::move(choose));
    for (int pass = 1; pass <= 2 && opened && !stop; ++pass) {
        reader.setFlags(0);
        reader.goToFirstFile();
        while (reader.getFlags() == 0) {
            if (isStopping(manager) || !lock.isLocked()) {
                stop = true;
                break;
            }
            const QString fullName = reader.getCurrentName().toCString();
            const std::optional<ClassFileEntry> file = classFileEntryOf(archive, fullName);
            if (file) {
                auto group = byFolder.find(file->folder);
                if (group != byFolder.end() && file->nested == (pass == 2)) {
                    PackageInfoRef package = group->second;
                    ClassEntryRef entry = package->findEntry(String(file->stored));
                    if (!entry) {
                        // A package left without classes drops out of the search, and the walk
                        // ends when it was the last one. The local reference keeps the package
                        // valid after the erase; group must not be used any more.
                        if (package->classes.isEmpty() && package->isEmpty()) {
                            byFolder.erase(group);
                            if (byFolder.empty())
                                break;
                        }
                    } else {
                        ClassInfoRef details = entry->getDetailsFor(nullptr);
                        // A class already built from source is left alone; the class file is read
                        // only where there are no details or where they came from a class file.
                        if (!details || details->fromClassFile) {
                            ++loadedCount;
                            std::vector<uint8_t> bytes;
                            ClassInfoRef cls;
                            QString reason;
                            // A class file that fails to parse gives no class; the others
                            // of the batch are still read.
                            if ((ahead.take(pass, reader, bytes) || reader.readCurrentEntry(bytes))
                                && parseClassFileSafely(std::move(bytes), cls, &reason) && cls) {
                                cls->setOriginPath(String(archive));
                                // attachBinary is handed the reader, so the walk's place is put
                                // back afterwards: goToNextFile must go on from this entry
                                // wherever the call leaves the reader.
                                JarPosition position = reader.getFileOffset();
                                entry->addUse();
                                entry->attachBinary(cls, &reader);
                                entry->dropUse();
                                reader.setFileOffset(position);
                            } else {
                                modelLog(LogCategories::LoadClasses, LogLevelError,
                                         QStringLiteral("Cannot read class %1 from %2: %3").arg(fullName, archive, reason));
                            }
                        }
                        if (TickClock::now() - lastYield >= ClassPathScanner::LoadYieldMs) {
                            // Noted before the yield, so the time spent waiting for the lock
                            // already counts towards the next 500 ms.
                            lastYield = TickClock::now();
                            if (!yieldArchive(reader, lock, state)) {
                                stop = true;
                                break;
                            }
                        }
                    }
                }
            }
            reader.goToNextFile();
        }
    }
    // Only after a complete walk: if java.lang was in the batch, its Object class is looked up at
    // once.
    if (!stop && lock.isLocked())
        if (PackageInfoRef javaLang = getGlobalSymbolsDatabase().getJavaLangPackage())
            for (const PackageInfoRef& package : packages)
                if (package.get() == javaLang.get())
                    touchObjectClass(package.get());
    modelLog(LogCategories::LoadClasses, LogLevelPlain,
             QStringLiteral("Packages %1 are loaded (%2 classes) in %3ms.").arg(namesText).arg(loadedCount).arg(TickClock::now() - start));
}

// Reads the class files directly in this folder, not those of subfolders. The package counts as
// loaded from the start, even if the folder turns out to have no class files.
void ClassPathScanner::loadPackageFromFolder(const QString& folder, PackageManager& manager, PackageInfo& package)
{
    package.loaded = 1;
    modelLog(LogCategories::LoadClasses, LogLevelPlain,
             QStringLiteral("Loading package %1 from directory %2 ...").arg(package.name.toCString(), folder));
    QDir dir(folder);
    QStringList files = dir.entryList(QStringList{QStringLiteral("*.class")}, QDir::Files);
    if (files.isEmpty())
        return;
    // With the '.' of ".class" below every printable character, an outer class sorts
    // before its nested classes (A.class before A$B.class).
    for (QString& name : files)
        name[name.size() - 6] = QChar(0x1F);
    if (isStopping(manager))
        return;
    // Sorting the real names would do the opposite: '$' (0x24) comes before '.' (0x2E), while 0x1F
    // comes before both.
    std::sort(files.begin(), files.end());
    SymbolsLockState& state = getSymbolsLockState();
    SymbolsLockState::WriteLock lock(state);
    if (!lock.isLocked())
        return;
    // Holds the package while the lock is free between two classes.
    PackageInfoRef keep(&package);
    for (QString name : files) {
        if (isStopping(manager))
            break;
        // The loop works on a copy of the name, which gets its dot back because the path below
        // must name the real file.
        name[name.size() - 6] = QLatin1Char('.');
        ClassEntryRef entry = package.findEntry(String(name.left(name.size() - 6)));
        if (!entry)
            continue;
        ClassInfoRef details = entry->getDetailsFor(nullptr);
        if (!details || details->fromClassFile) {
            entry->readClassFile(String(folder + QLatin1Char('/') + name));
            // Each class read is followed by a short release, so waiting threads need not wait for
            // the whole folder.
            lock.unlock();
            if (!lock.relock())
                return;
        }
    }
    if (package.name.toCString() == QLatin1String("java.lang"))
        touchObjectClass(&package);
}

void ClassPathScanner::touchObjectClass(PackageInfo* package)
{
    // Both loaders call this while they hold the write side, so this lock must be able to nest
    // inside theirs on the same thread.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    if (lock.isLocked() && package)
        package->findClass(String("Object"));
}
