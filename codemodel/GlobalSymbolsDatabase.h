#pragma once

#include "codemodel/ClassInfo.h"
#include "codemodel/Delta.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsTable.h"
#include "codemodel/TimedCache.h"
#include "foundation/RefVector.h"

#include <QStringList>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>

// The one global object of the code model: the two global indexes, the core package
// manager of the boot class path, the registry of the other managers, the delta
// listeners, two idle-purged caches and the boot class-path loader.
class GlobalSymbolsDatabase
{
public:
    GlobalSymbolsDatabase();
    ~GlobalSymbolsDatabase();
    GlobalSymbolsDatabase(const GlobalSymbolsDatabase&) = delete;
    GlobalSymbolsDatabase& operator=(const GlobalSymbolsDatabase&) = delete;

    SymbolsTable& memberIndex() { return getGlobalMemberIndex(); }
    SymbolsTable& classIndex() { return getGlobalClassIndex(); }
    PackageManager& getCoreManager() { return *coreManager; }

    void addPackageManager(PackageManager* manager);
    void removePackageManager(PackageManager* manager);
    bool isRegistered(PackageManager* manager) const;
    void removeCorePackagesFromManagers();
    void addCorePackagesToManagers();
    void attachCorePackages(PackageManager& manager);
    void detachCorePackages(PackageManager& manager);

    PackageInfoRef getJavaLangPackage();
    PackageInfoRef getPlaceholderPackage();
    ClassInfoRef getArrayClass();
    RefVector<MethodInfo> findMainClasses();

    void addDeltaListener(DeltaListener* listener);
    void removeDeltaListener(DeltaListener* listener);

    // Starts a load on a thread of its own when the list differs from the last one.
    void setBootClassPath(const QStringList& list);
    QStringList getBootClassPath() const;
    void startBootstrapLoader();
    bool isBootstrapLoading() const;
    // Waits until no boot class-path load runs (tests, tools); false on timeout.
    bool waitForBootstrap(qint64 timeoutMs);

    void shutdownSymbolsDatabase();
    bool isShutDown() const { return shutDown.load(); }
    // Tells the boot loader and every manager's loaders to stop and waits until no manager
    // counts a job: the end of a process, before the model's statics go.
    void stopLoadersAndWait();

    TimedCache& tagLibraryCache() { return tagLibraries; }
    TimedCache& scriptIncludeCache() { return scriptIncludes; }
    std::map<std::string, std::string>& tagAttributeTable() { return tagAttributes; }
    std::map<std::string, std::string>& scriptNameTable() { return scriptNames; }

    // Text of a class-path list in the loader's log lines.
    static QString listText(const QStringList& list);

private:
    void runBootstrapLoad();
    void loadBootClassPath(const QStringList& list);

    std::map<std::string, std::string> tagAttributes;
    std::map<std::string, std::string> scriptNames;
    std::set<PackageManager*> packageManagers;
    mutable std::recursive_mutex listenerMutex;
    std::unique_ptr<PackageManager> coreManager;
    PackageInfoRef javaLangPackage;
    PackageInfoRef placeholderPackage;
    ClassInfoRef arrayClass;
    bool bootstrapLoading = false;
    std::atomic<bool> shutDown{false};
    QStringList bootClassPath;
    TimedCache tagLibraries;
    TimedCache scriptIncludes;
    std::mutex bootstrapLoadMutex;
    bool javaLangLookedUp = false;
};

// The database, built on first use and kept to the end of the process (symbols released
// during static destruction still take themselves out of its indexes).
GlobalSymbolsDatabase& getGlobalSymbolsDatabase();
// True once the database's constructor has finished.
bool isSymbolsDatabaseReady();

// The boot class path of a JDK home: lib/rt.jar when present, else its jmods/*.jmod.
QStringList bootClassPathOfJdk(const QString& jdkHome);

// Members of enums that the compiler makes: values() and valueOf(String); added once.
void addEnumImplicitMembers(ClassInfo& enumClass);
