#pragma once

#include "codemodel/ClassInfo.h"
#include "codemodel/NodeReferenceList.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/PackageOwner.h"
#include "codemodel/SymbolsLockState.h"
#include "codemodel/SymbolsTable.h"
#include "platform/ManualResetEvent.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

class JarReader;
class LogCategory;
class TagLibraryRegistry;

// What a package manager needs of the project that owns it. The project model implements
// it; the code model never sees the project's classes.
class PackageManagerOwner
{
public:
    // The class path changed: the owner's sources should be parsed again in the background.
    virtual void requestBackgroundParse() = 0;
    virtual bool isWebProject() const { return false; }
    virtual QString getWebRoot() const { return QString(); }
    // The project's library folder (WEB-INF/lib of a web project).
    virtual QString getLibDir() const { return QString(); }

protected:
    ~PackageManagerOwner() = default;
};

// Result of comparing an old class path with a new one.
struct ClassPathDiff
{
    QStringList addedEntries;   // sorted, unique ignoring case
    QStringList removedEntries; // in the sorted order of the old list
    bool orderKept = true;
};

// Sorts ignoring case then case and drops entries that name the same path as their predecessor.
QStringList sortedUnique(const QStringList& list);
ClassPathDiff diffEntries(const QStringList& oldList, const QStringList& newList);

// What a class-path entry on disk is: missing or unusable, a folder, or an archive (".jar",
// ".zip" or ".jmod", lower case).
PackageOwner::LocationKind classifyPath(const QString& path);

// Loads and indexes the packages of one class path: one per project, the core one of the
// symbols database for the boot class path, and one for class files opened directly.
class PackageManager : public PackageOwner
{
public:
    enum ListKind { ClassPathList = 0, SourcePathList = 1, ClassesFolderList = 2 };

    explicit PackageManager(PackageManagerOwner* owner);
    virtual ~PackageManager();
    PackageManager(const PackageManager&) = delete;
    PackageManager& operator=(const PackageManager&) = delete;

    // ---- PackageOwner
    int classPathRank(const String& path) const override;
    PackageInfo* findOrCreatePackage(const String& dottedName) override;
    SymbolsTable* getPackageIndex() override { return &packageIndex; }
    bool isCoreManager() const override { return core; }
    bool hasSourcesFor(const String& packageName) const override;
    void queuePackageLoad(PackageInfo* package) override { enqueuePackage(package); }
    void startLoaders() override { startLoadWorkers(); }
    void removePackageFromModel(PackageInfo* package) override { unregisterPackage(package, nullptr); }
    JarReader* openJar(const String& path) override;
    void releaseJar(JarReader* reader) override;
    void addToSupertypeIndex(ClassInfo* cls) override { addSubtypeLinks(cls); }
    void removeFromSupertypeIndex(ClassInfo* cls) override { removeSubtypeLinks(cls); }
    void noteSourceClassesChanged() override { ++m_sourceClassesGeneration; }
    uint32_t sourceClassesGeneration() const override { return m_sourceClassesGeneration.load(); }

    // ---- packages
    PackageInfoRef findOrCreatePackage(const QString& name, SymbolsTable& table);
    PackageInfoRef registerSourcePackage(const QString& name, const QString& rootFolder);
    void unregisterPackage(PackageInfo* package, SymbolsTable* table);
    void clear();
    // Source files are listed by source analysis; it tells which packages have some.
    void setPackageHasSources(const QString& packageName, bool has);

    // ---- lists and order
    QStringList getList(int kind) const;
    void setList(const QStringList& list, int kind);
    void setClassesFolder(const QString& folder);
    void rebuildEntryOrder();
    int compareEntryOrder(const QString& a, const QString& b) const;

    // ---- class-path changes
    void setClassPath(const QStringList& list, int kind);
    void setClassPathUnlocked(const QStringList& list, int kind);
    void refreshClassPath(int kind);
    void scanEntries(const QStringList& list, int kind);
    void excludeEntries(const QStringList& list);
    SymbolsTable* getLocationTable(const QString& path, bool create);
    // How many times each entry was scanned since the manager was made (diagnostics).
    int scanCount(const QString& entry) const;

    // ---- open-archive cache (kept by the core manager for all)
    bool keepJarOpen(const QString& path, bool keep);
    void keepJarsOpen(bool keep, const QStringList& list);

    // ---- lazy loading
    void enqueuePackage(PackageInfo* package);
    void startLoadWorkers();
    void loadPackages(const std::vector<PackageInfoRef>& list);
    void loadPackageNow(PackageInfo* package);
    void waitForJobs();
    int getJobCount() const;
    // Stops this manager's scans and loads at their next test (the destructor and the
    // database's shutdown set it).
    void setClosing();
    bool isClosing() const;

    // ---- indexes kept for other parts
    void addSubtypeLinks(ClassInfo* cls);
    void removeSubtypeLinks(ClassInfo* cls);
    std::vector<ClassInfoRef> getSubtypes(const QString& typeName) const;
    void addReference(QStringView name, const void* node);
    void removeReference(QStringView name, const void* node);
    // Removes many nodes of one name in one pass over its list (nodes in any order; those
    // never indexed are ignored): a file's release takes thousands of nodes out of lists
    // that hold those of every file.
    void removeReferences(QStringView name, std::vector<const void*>& nodes);
    bool hasReference(QStringView name, const void* node) const;
    // The AST nodes indexed under a name; empty when the name occurs nowhere.
    std::vector<const void*> getReferences(QStringView name) const;

    // ---- lookups
    LSymbolRef resolveQualifiedIdentifier(const QString& text);
    ClassInfoRef findClassByName(const QString& dottedName);

    // ---- tag libraries of a web project
    TagLibraryRegistry* getTagLibraryRegistry();
    void scanWebInf(const QString& folder);
    void readWebXmlTaglibs();
    void scanTldFile(const QString& path);
    void scanJarForTlds(const QString& archivePath);
    void onWebFileChanged(const QString& path);
    void onWebFileRemoved(const QString& path);

    PackageManagerOwner* getOwner() const { return ownerProject; }
    ManualResetEvent& getCoreReadyEvent() { return coreReady; }
    bool isCoreAttached() const { return coreAttached; }

    // The core manager of the symbols database (built by it only).
    struct CoreTag
    {
    };
    PackageManager(PackageManagerOwner* owner, CoreTag);

private:
    std::atomic<uint32_t> m_sourceClassesGeneration{0};
    friend class GlobalSymbolsDatabase;
    friend class ClassPathScanner;
    void init();
    PackageManager& coreManager();
    void loadWorker();
    void processLoadQueue();
    bool beginJob();
    void endJob();
    bool stopRequested() const;

    std::map<QString, std::unique_ptr<SymbolsTable>> locationTables;
    std::set<QString> packagesWithSources;
    SymbolsTable packageIndex;
    // Names hash by their text, so a name is found from a view of it without a string of its
    // own; each entry keeps its hash (a look-up compares hashes before texts).
    struct NameHash
    {
        using is_transparent = void;
        size_t operator()(QStringView name) const { return size_t(qHash(name)); }
    };
    // Nodes by name, each list sorted: a tree set would spend a heap block on every reference.
    // Found by hash: every identifier of a parse is entered, and a name is never walked in order.
    std::unordered_map<QString, NodeReferenceList, NameHash, std::equal_to<>> referenceIndex;
    std::map<QString, std::vector<ClassInfoRef>> subtypeIndex;
    std::atomic<bool> closing{false};
    bool coreAttached = false;
    std::atomic<int> jobCount{0};
    PackageManagerOwner* ownerProject = nullptr;
    const bool core = false;
    QStringList classPath;
    QStringList sourcePath;
    QString classesFolder;
    std::map<QString, int> entryOrder;
    std::map<QString, JarReader*> openJars;
    std::vector<PackageInfoRef> loadQueue;
    mutable std::mutex managerMutex;
    ManualResetEvent coreReady;
    std::unique_ptr<TagLibraryRegistry> tagLibraryRegistry;
    qint64 webXmlTime = 0;
    std::map<QString, int> scans;
};

// Runs background work of the model; an error that leaves it is logged in the category,
// never ends the program. False when it was stopped by an error.
bool runLoggingErrors(const LogCategory& category, const QString& what, const std::function<void()>& work);

// One mutex for the process: one thread at a time reads an archive of the model.
std::recursive_mutex& jarAccessMutex();

// The manager of class files opened directly from disk.
PackageManager& getLooseClassManager();
