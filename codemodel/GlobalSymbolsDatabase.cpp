/*
 * Keeps the process-wide symbol database: a core manager, which holds the packages of the boot
 * class path, and the registered package managers, whose indexes receive those packages as well. A
 * changed boot class path starts a detached thread that clears the managers' attached state,
 * reloads the core manager, attaches its packages again and then loads java.lang. The symbols
 * write lock covers work on the symbol tables, and listenerMutex covers the manager set, the path
 * and the loading flag. Functions that take both take the write lock first, an order that new code
 * must keep to avoid a deadlock.
 */
#include "codemodel/GlobalSymbolsDatabase.h"

#include "codemodel/FieldInfo.h"
#include "codemodel/JavaModifiers.h"
#include "codemodel/JavaType.h"
#include "codemodel/ModelLog.h"
#include "foundation/LogCategory.h"
#include "platform/ThreadPriority.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <vector>
#include <thread>

namespace {
// Being atomic and outside the database, this can be asked without a lock and without creating the
// database, which getGlobalSymbolsDatabase would do.
std::atomic<bool> databaseReady{false};

void logCore(const QString& text)
{
    modelLog(LogCategories::AuxiliaryCoreLogic, LogLevelPlain, text);
}
}

bool isSymbolsDatabaseReady()
{
    return databaseReady.load();
}

namespace {
// Loader threads are detached and the database is never destroyed. They are stopped and
// waited for while the application object is going (its clean-up routines run before
// anything of it is destroyed), so no loader outlives it; in a process without an application
// object, at exit. The exit's stop is made right after the database, whose construction made
// the model's lock state, so it goes before that lock.
struct LoadersStopAtExit
{
    GlobalSymbolsDatabase& database;
    ~LoadersStopAtExit() { database.stopLoadersAndWait(); }
};

// Qt's post routines are plain functions without arguments, so this one fetches the database
// itself.
void stopLoadersBeforeTheApplicationGoes()
{
    getGlobalSymbolsDatabase().stopLoadersAndWait();
}

GlobalSymbolsDatabase* makeDatabase()
{
    auto* database = new GlobalSymbolsDatabase(); // kept to the end of the process
    qAddPostRoutine(stopLoadersBeforeTheApplicationGoes);
    return database;
}
}

GlobalSymbolsDatabase& getGlobalSymbolsDatabase()
{
    // Threads that arrive together still initialise each static once. The constructor must not
    // call this function, since entering the initialisation of a static again from within it is
    // undefined behaviour.
    static GlobalSymbolsDatabase* database = makeDatabase();
    static const LoadersStopAtExit stopAtExit{*database};
    return *database;
}

GlobalSymbolsDatabase::GlobalSymbolsDatabase()
{
    coreManager = std::make_unique<PackageManager>(nullptr, PackageManager::CoreTag{});
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // Every class stub of the class index is also a member of the member index, so that
    // lookups and name searches meet classes and members in one walk.
    SymbolsTable& classes = classIndex();
    // A missing parent means that the two tables are not linked yet, so the stubs are copied into
    // the member index only once.
    if (!classes.getParent()) {
        classes.copyInto(memberIndex(), 0, false);
        classes.setParent(&memberIndex());
    }
    databaseReady = true;
}

GlobalSymbolsDatabase::~GlobalSymbolsDatabase()
{
    shutdownSymbolsDatabase();
    coreManager->waitForJobs();
}

// ---- managers

void GlobalSymbolsDatabase::addPackageManager(PackageManager* manager)
{
    logCore(QStringLiteral("addPackageManager() wait"));
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    std::lock_guard<std::recursive_mutex> guard(listenerMutex);
    logCore(QStringLiteral("addPackageManager() proceed; "));
    // Only a newly inserted manager gets the core packages here. During a boot load it is merely
    // registered, and the loader's addCorePackagesToManagers reaches it at the end.
    if (packageManagers.insert(manager).second && !bootstrapLoading && lock.isLocked())
        attachCorePackages(*manager);
}

void GlobalSymbolsDatabase::removePackageManager(PackageManager* manager)
{
    std::lock_guard<std::recursive_mutex> guard(listenerMutex);
    packageManagers.erase(manager);
}

bool GlobalSymbolsDatabase::isRegistered(PackageManager* manager) const
{
    std::lock_guard<std::recursive_mutex> guard(listenerMutex);
    return packageManagers.count(manager) > 0;
}

// Callers hold the write lock and listenerMutex, as the index and the attached state change
// together.
void GlobalSymbolsDatabase::attachCorePackages(PackageManager& manager)
{
    // A manager can be offered the packages twice, for instance when it registers after the loader
    // has cleared its flag but before the loader attaches; the second offer does nothing.
    if (manager.coreAttached)
        return;
    SymbolsTable& target = manager.packageIndex;
    // The core packages enter next to the manager's own (an equal name stays the
    // manager's first); every table up the manager's chain gets them too.
    coreManager->packageIndex.copyInto(target, 0, false);
    manager.coreAttached = true;
    // Signalled last, so that the packages are in the index before the manager counts as ready.
    manager.coreReady.set();
}

void GlobalSymbolsDatabase::detachCorePackages(PackageManager& manager)
{
    SymbolsTable& index = manager.packageIndex;
    for (auto it = index.begin(); it != index.end();) {
        PackageInfo* package = dynamic_cast<PackageInfo*>(it->second.get());
        ++it;
        if (package && package->owner == coreManager.get())
            it = index.erase(it);
    }
}

void GlobalSymbolsDatabase::removeCorePackagesFromManagers()
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    if (!lock.isLocked())
        return;
    std::lock_guard<std::recursive_mutex> guard(listenerMutex);
    logCore(QStringLiteral("removeCorePackagesFromManagers() - %1 managers").arg(packageManagers.size()));
    for (PackageManager* manager : packageManagers) {
        // Both marks are cleared, because attachCorePackages skips a manager whose coreAttached is
        // still set.
        if (manager->coreAttached) {
            detachCorePackages(*manager);
            manager->coreAttached = false;
            manager->coreReady.reset();
        }
    }
}

void GlobalSymbolsDatabase::addCorePackagesToManagers()
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    if (!lock.isLocked())
        return;
    std::lock_guard<std::recursive_mutex> guard(listenerMutex);
    logCore(QStringLiteral("addCorePackagesToManagers() - %1 managers").arg(packageManagers.size()));
    for (PackageManager* manager : packageManagers)
        attachCorePackages(*manager);
}

// ---- global questions

PackageInfoRef GlobalSymbolsDatabase::getJavaLangPackage()
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    if (!lock.isLocked() || javaLangPackage)
        return javaLangPackage; // after shutdown: the cached value, without waiting
    PackageInfoRef found(coreManager->packageIndex.get(String("java.lang")));
    // Only the warning is limited to one. While the package is missing, the cache stays null and
    // each call searches again, so a later load can still supply it.
    if (!javaLangLookedUp) {
        javaLangLookedUp = true;
        if (!found)
            modelLog(LogCategories::CoreConsistency, LogLevelWarning, QStringLiteral("Package java.lang is not found."));
    }
    javaLangPackage = found;
    return found;
}

// Made on first use with an empty name and then shared; the write lock keeps two first callers
// from each making one.
PackageInfoRef GlobalSymbolsDatabase::getPlaceholderPackage()
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    if (!placeholderPackage) {
        placeholderPackage = PackageInfoRef(new PackageInfo(coreManager.get()));
        placeholderPackage->setName(String::emptyString());
    }
    return placeholderPackage;
}

// Builds, on first use, the one class that stands for arrays: its name is empty and it has a
// single public int field, length. The call to getPlaceholderPackage takes the write lock again,
// so that lock has to allow nesting within a thread.
ClassInfoRef GlobalSymbolsDatabase::getArrayClass()
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    if (!arrayClass) {
        ClassInfoRef cls(new ClassInfo());
        cls->setName(String::emptyString());
        PackageInfoRef package = getPlaceholderPackage();
        cls->package = package.get();
        cls->fields.setParent(&memberIndex());
        cls->methods.setParent(&memberIndex());
        JavaModifiers modifiers;
        modifiers.set(JavaModifiers::Public);
        LSymbolRef length(new FieldInfo(String("length"), modifiers, JavaType(JavaType::Int)));
        length->generation = GenerationDeclared;
        cls->addField(length);
        arrayClass = cls;
    }
    return arrayClass;
}

RefVector<MethodInfo> GlobalSymbolsDatabase::findMainClasses()
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    RefVector<MethodInfo> result = RefVector<MethodInfo>::allocate();
    const JavaType voidType(JavaType::Void);
    auto range = memberIndex().equalRange(String("main"));
    for (auto it = range.first; it != range.second; ++it) {
        LSymbol* symbol = it->second.get();
        // The kind is a bit mask. Testing it first passes over fields and classes named main
        // before modifiers, cast and result type are considered.
        if (!symbol || !(symbol->getKind() & CodeUnit::KindMethod))
            continue;
        const JavaModifiers& modifiers = symbol->getModifiers();
        if (!modifiers.test(JavaModifiers::Public) || !modifiers.test(JavaModifiers::Static))
            continue;
        MethodInfo* method = dynamic_cast<MethodInfo*>(symbol);
        if (method && method->resultType.equals(voidType))
            result.add(MethodInfoRef(method));
    }
    return result;
}

void GlobalSymbolsDatabase::addDeltaListener(DeltaListener* listener)
{
    // Shutdown closes the core manager before it removes the listeners, so a listener that comes
    // after this point is ignored and not left behind.
    if (coreManager->isClosing())
        return;
    ::addDeltaListener(listener);
}

void GlobalSymbolsDatabase::removeDeltaListener(DeltaListener* listener)
{
    ::removeDeltaListener(listener);
}

// ---- boot class path

QString GlobalSymbolsDatabase::listText(const QStringList& list)
{
    // Used for log texts: an empty list gives "(null) ", and the entries a and b give "( a, b)".
    return list.isEmpty() ? QStringLiteral("(null) ") : QStringLiteral("( ") + list.join(QStringLiteral(", ")) + QStringLiteral(")");
}

void GlobalSymbolsDatabase::setBootClassPath(const QStringList& list)
{
    bool changed = false;
    {
        std::lock_guard<std::recursive_mutex> guard(listenerMutex);
        if (bootClassPath != list) {
            bootClassPath = list;
            changed = true;
        }
    }
    // The loader is started after listenerMutex has been released, because starting it can block
    // until a running modification ends. An equal list causes no reload.
    if (changed)
        startBootstrapLoader();
}

QStringList GlobalSymbolsDatabase::getBootClassPath() const
{
    std::lock_guard<std::recursive_mutex> guard(listenerMutex);
    return bootClassPath;
}

void GlobalSymbolsDatabase::startBootstrapLoader()
{
    // The job is counted before the thread exists, so waitForBootstrap sees it as soon as this
    // function returns. Each way out from here on needs exactly one endJob, or waiting for the
    // jobs would not end.
    if (!coreManager->beginJob())
        return;
    // The caller waits for a running modification; the loader thread releases the side.
    if (!getSymbolsLockState().serializeSemaphore().Lock()) {
        coreManager->endJob();
        return;
    }
    try {
        std::thread([this] {
            ThreadPriority::setCurrent(ThreadPriority::BelowNormal);
            runLoggingErrors(LogCategories::AuxiliaryCoreLogic, QStringLiteral("Bootstrap load"), [this] { runBootstrapLoad(); });
            {
                // A load that stops early through an error does not reach its own reset of the
                // flag, so it is cleared here too; otherwise new managers would go on being
                // registered without core packages.
                std::lock_guard<std::recursive_mutex> guard(listenerMutex);
                bootstrapLoading = false;
            }
            coreManager->endJob();
        }).detach();
    } catch (...) {
        // Only the creation of the thread can throw here. No thread then exists to release the
        // semaphore or to end the job, so the caller does both.
        getSymbolsLockState().serializeSemaphore().Unlock();
        coreManager->endJob();
    }
}

void GlobalSymbolsDatabase::runBootstrapLoad()
{
    QStringList list;
    {
        // The path is copied while the semaphore is still held and before the wait for an earlier
        // load. Each load therefore works on the list it found when its thread started, and
        // bootstrapLoadMutex lets one load run at a time.
        std::lock_guard<std::recursive_mutex> guard(listenerMutex);
        list = bootClassPath;
    }
    getSymbolsLockState().serializeSemaphore().Unlock();
    std::lock_guard<std::mutex> loads(bootstrapLoadMutex);
    loadBootClassPath(list);
}

void GlobalSymbolsDatabase::loadBootClassPath(const QStringList& list)
{
    const QString text = listText(list);
    logCore(QStringLiteral("Loading bootstrap classes from path ") + text + QStringLiteral(" ..."));
    {
        std::lock_guard<std::recursive_mutex> guard(listenerMutex);
        // Set before the managers lose their attached state, so that a manager registering in the
        // meantime is not given packages that are about to be replaced.
        bootstrapLoading = true;
    }
    removeCorePackagesFromManagers();
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        std::lock_guard<std::recursive_mutex> guard(listenerMutex);
        // The cached package belongs to the previous class path; without this, getJavaLangPackage
        // would go on returning it after the reload.
        javaLangPackage = nullptr;
    }
    coreManager->keepJarsOpen(true, list);
    coreManager->setClassPathUnlocked(list, PackageManager::ClassPathList);
    {
        std::lock_guard<std::recursive_mutex> guard(listenerMutex);
        bootstrapLoading = false;
    }
    // When shutdown has begun, the managers are left without the core packages and java.lang is
    // not loaded.
    if (shutDown)
        return;
    addCorePackagesToManagers();
    logCore(QStringLiteral("Loading bootstrap classes from path ") + text + QStringLiteral(" done"));
    PackageInfoRef javaLang = getJavaLangPackage();
    // The cast relies on the owner of a package in the core index being a PackageManager.
    if (javaLang && !javaLang->loaded && javaLang->owner)
        static_cast<PackageManager*>(javaLang->owner)->loadPackageNow(javaLang.get());
}

bool GlobalSymbolsDatabase::isBootstrapLoading() const
{
    std::lock_guard<std::recursive_mutex> guard(listenerMutex);
    return bootstrapLoading;
}

// Polls the core manager's job count every 5 ms. The steady clock keeps changes of the system time
// out of the limit. With a timeout of 0 it answers at once: true when no job is counted, otherwise
// false.
bool GlobalSymbolsDatabase::waitForBootstrap(qint64 timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (coreManager->getJobCount() > 0) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void GlobalSymbolsDatabase::shutdownSymbolsDatabase()
{
    // The exchange lets only the first caller through. Since stopLoadersAndWait sets the same
    // flag, a call made after it returns here as well.
    if (shutDown.exchange(true))
        return;
    coreManager->setClosing();
    {
        std::lock_guard<std::recursive_mutex> guard(listenerMutex);
        for (PackageManager* manager : packageManagers)
            manager->setClosing();
    }
    // The managers are told to close before the lock state shuts down, and the listeners are
    // removed before the last delta is published.
    getSymbolsLockState().shutdown();
    removeAllDeltaListeners();
    publishDelta();
}

// Can run twice, from the application's post routine and again at exit, so each step has to bear
// repetition.
void GlobalSymbolsDatabase::stopLoadersAndWait()
{
    // The boot loader ends at its next test of the flag or of its manager's stop.
    shutDown = true;
    coreManager->setClosing();
    std::vector<PackageManager*> managers;
    {
        std::lock_guard<std::recursive_mutex> guard(listenerMutex);
        // The copy holds plain pointers, so a registered manager must stay alive until this
        // function has finished waiting for it. All are told to close before the first wait, which
        // lets their jobs wind down side by side.
        managers.assign(packageManagers.begin(), packageManagers.end());
    }
    for (PackageManager* manager : managers)
        manager->setClosing();
    // Outside the registry's lock, which a loader may still want on its way out.
    coreManager->waitForJobs();
    for (PackageManager* manager : managers)
        manager->waitForJobs();
}

// ---- helpers

QStringList bootClassPathOfJdk(const QString& jdkHome)
{
    // An rt.jar holds the whole class library and is then the only entry. Otherwise the module
    // files under jmods are listed in name order, and a home with neither gives an empty list.
    const QString rt = jdkHome + QStringLiteral("/lib/rt.jar");
    if (QFileInfo::exists(rt))
        return {rt};
    QStringList list;
    QDir jmods(jdkHome + QStringLiteral("/jmods"));
    for (const QString& name : jmods.entryList(QStringList{QStringLiteral("*.jmod")}, QDir::Files, QDir::Name))
        list << jmods.filePath(name);
    return list;
}

// Gives an enum the two static methods that the Java language declares implicitly. For an enum
// Color these are values(), which returns Color[], and valueOf(String), which returns Color.
void addEnumImplicitMembers(ClassInfo& enumClass)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // Added once: repeated typing passes must not pile up copies in the enum and the
    // global member index.
    auto has = [&enumClass](const char* name) {
        auto range = enumClass.methods.equalRange(String(name));
        // A match must be static and have this enum as its parent, so an instance method or
        // another class's method of the same name does not prevent the addition.
        for (auto it = range.first; it != range.second; ++it)
            if (it->second && it->second->parent == &enumClass && it->second->getModifiers().test(JavaModifiers::Static))
                return true;
        return false;
    };
    JavaModifiers modifiers;
    modifiers.set(JavaModifiers::Public);
    modifiers.set(JavaModifiers::Static);
    const QString enumName = enumClass.name.isNull() ? QString() : enumClass.name.toCString();
    if (!has("values")) {
        MethodInfoRef values(new MethodInfo(String("values"), modifiers));
        JavaType arrayType(JavaType::ClassType);
        arrayType.name = QualifiedName(String(enumName));
        arrayType.dimensions = 1;
        values->setResultType(arrayType);
        // The parent is set before the method enters the table, since has() recognises the method
        // by it on the next pass.
        values->parent = &enumClass;
        values->generation = GenerationDeclared;
        enumClass.methods.add(LSymbolRef(values), 0);
    }
    if (!has("valueOf")) {
        MethodInfoRef valueOf(new MethodInfo(String("valueOf"), modifiers));
        JavaType enumType(JavaType::ClassType);
        enumType.name = QualifiedName(String(enumName));
        valueOf->setResultType(enumType);
        // The parameter has no name in any source, so its name is left empty.
        valueOf->newParameter(JavaModifiers(), String::emptyString(), JavaType::fromString(String("java.lang.String")));
        valueOf->parent = &enumClass;
        valueOf->generation = GenerationDeclared;
        enumClass.methods.add(LSymbolRef(valueOf), 0);
    }
}
