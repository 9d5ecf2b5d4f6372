// Package managers over jars and class folders built with this JDK's javac and jar:
// class-path diffs, scans, lazy package loading, malformed classes, lookups and shutdown.

#include "CodeModelFixtures.h"

#include "codemodel/ClassEntry.h"
#include "codemodel/ClassPathScanner.h"
#include "codemodel/JarReader.h"
#include "codemodel/SymbolSearch.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Builds small jars and class folders once, points package managers at them and checks the
// packages, entries and classes that come out. Most tests call setClassPath on a manager of their
// own and then look into its package index. A full package load takes three steps: ensureLoaded on
// the package, startLoadWorkers on the manager, then a wait for the loads. The model and its boot
// packages are shared by the whole process, so tests that shut it down or leave it running at exit
// do so in a child process. This owner merely counts the parse requests a manager sends.
struct RecordingOwner : PackageManagerOwner
{
    void requestBackgroundParse() override { ++parses; }
    int parses = 0;
};

// The built files are shared by all tests of the suite, so a test may add files under new names
// but must leave the existing jars and folders as they are. The JDK is booted before each test
// because lookups reach its packages too.
class PackageManagerTest : public ::testing::Test
{
protected:
    // Compiles the sources into classes/ below the temporary folder and packs each top-level
    // folder into a jar of its own, so a test can add or remove one package by changing one
    // class-path entry.
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir();
        const QString d = dir->path();
        QString messages;
        const bool ok = fixtures::compileSources(d,
                                                 {
                                                     {QStringLiteral("a/b/C.java"), "package a.b; public class C { public static class D {} public int f; }"},
                                                     {QStringLiteral("p/Good.java"), "package p; public class Good { public int g() { return 1; } }"},
                                                     {QStringLiteral("p/Later.java"), "package p; public class Later { public static void main(String[] a) {} }"},
                                                     {QStringLiteral("q/Q.java"), "package q; public class Q { public static int counter; }"},
                                                     {QStringLiteral("com/x/A.java"), "package com.x; public class A { void m() {} }"},
                                                     {QStringLiteral("n/Out.java"), "package n; public class Out { public static class In { public static class Deep {} } }"},
                                                 },
                                                 &messages);
        ASSERT_TRUE(ok) << messages.toStdString();
        const QString classes = d + QStringLiteral("/classes");
        fixtures::writeFile(d + QStringLiteral("/extra/META-INF/notes.txt"), "x");
        ASSERT_TRUE(fixtures::makeJar(d + QStringLiteral("/ab.jar"), classes, {QStringLiteral("a")}));
        ASSERT_TRUE(fixtures::makeJar(d + QStringLiteral("/q.jar"), classes, {QStringLiteral("q")}));
        ASSERT_TRUE(fixtures::makeJar(d + QStringLiteral("/p.jar"), classes, {QStringLiteral("p")}));
        // p/Bad.class is not a class file: it sits between the good ones of its package.
        const QString bad = d + QStringLiteral("/bad");
        // The folder has to exist first: QFile::copy does not create missing parent folders.
        QDir().mkpath(bad + QStringLiteral("/p"));
        QFile::copy(classes + QStringLiteral("/p/Good.class"), bad + QStringLiteral("/p/Good.class"));
        QFile::copy(classes + QStringLiteral("/p/Later.class"), bad + QStringLiteral("/p/Later.class"));
        static const char badBytes[] = "\xCA\xFE\xBA\xBE\x00\x00\x00\x3D\x7F\xFF garbage";
        // The length is passed explicitly because the bytes contain zeros, at which a plain C
        // string would end; the 1 taken off is the literal's closing zero.
        fixtures::writeFile(bad + QStringLiteral("/p/Bad.class"), QByteArray(badBytes, int(sizeof badBytes) - 1));
        ASSERT_TRUE(fixtures::makeJar(d + QStringLiteral("/bad.jar"), bad,
                                      {QStringLiteral("p/Good.class"), QStringLiteral("p/Bad.class"), QStringLiteral("p/Later.class")}));
        // A class folder: com/x/A.class only.
        QDir().mkpath(d + QStringLiteral("/folder/com/x"));
        QFile::copy(classes + QStringLiteral("/com/x/A.class"), d + QStringLiteral("/folder/com/x/A.class"));
        // A jar and a class folder of an outer class with a nest of two levels.
        ASSERT_TRUE(fixtures::makeJar(d + QStringLiteral("/n.jar"), classes, {QStringLiteral("n")}));
        QDir().mkpath(d + QStringLiteral("/nested/n"));
        // Each nested class has a class file of its own (Out, Out$In, Out$In$Deep), so the
        // folder's whole content is copied, not just Out.class.
        for (const QString& name : QDir(classes + QStringLiteral("/n")).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(classes + QStringLiteral("/n/") + name, d + QStringLiteral("/nested/n/") + name));
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the folder and everything built in it.
        delete dir;
        dir = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(fixtures::ensureJdkBooted()); }

    static QString path(const char* name) { return dir->path() + QLatin1Char('/') + QLatin1String(name); }
    // Gives the package only if this manager owns it. The index also answers with packages of the
    // boot class path, so a plain lookup would not prove that the manager made the package itself.
    // It takes the write lock on its own, and callers here take theirs after calling it.
    static PackageInfoRef package(PackageManager& m, const char* name)
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        PackageInfoRef p(m.getPackageIndex()->get(String(name)));
        return p && p->owner == &m ? p : PackageInfoRef();
    }

    static QTemporaryDir* dir;
};
QTemporaryDir* PackageManagerTest::dir = nullptr;

TEST(ClassPathDiffTest, DiffTable)
{
    struct Case
    {
        // The expected lists are compared in order as well as content.
        QStringList oldList, newList, added, removed;
        bool orderKept;
    };
    const QString a = QStringLiteral("/l/a.jar"), b = QStringLiteral("/l/b.jar"), c = QStringLiteral("/l/c.jar");
    // Moving c to the front adds and removes nothing and shows only as orderKept being false;
    // dropping b leaves the order kept. A path that changes only in letter case is one removal
    // plus one addition. The last row gives b before a and expects a before b, so added entries
    // come out sorted.
    const Case cases[] = {
        {{a, b}, {a, b, c}, {c}, {}, true},
        {{a, b, c}, {c, a, b}, {}, {}, false},
        {{a, b}, {a}, {}, {b}, true},
        {{QStringLiteral("/L/lib")}, {QStringLiteral("/l/lib")}, {QStringLiteral("/l/lib")}, {QStringLiteral("/L/lib")}, true},
        {{}, {b, a}, {a, b}, {}, true},
    };
    for (const Case& t : cases) {
        const ClassPathDiff diff = diffEntries(t.oldList, t.newList);
        EXPECT_EQ(diff.addedEntries, t.added) << t.newList.join(QLatin1Char(';')).toStdString();
        EXPECT_EQ(diff.removedEntries, t.removed) << t.newList.join(QLatin1Char(';')).toStdString();
        EXPECT_EQ(diff.orderKept, t.orderKept) << t.newList.join(QLatin1Char(';')).toStdString();
    }
    // Entries that differ in letter case are two files here: both stay, the lower-case one first;
    // only the same path given twice is dropped.
    EXPECT_EQ(sortedUnique({QStringLiteral("/C/X.jar"), QStringLiteral("/c/x.jar"), QStringLiteral("/c/x.jar")}),
              (QStringList{QStringLiteral("/c/x.jar"), QStringLiteral("/C/X.jar")}));
}

TEST_F(PackageManagerTest, ClassifyPath)
{
    // Both files are created first, so the NoLocation expected for them cannot come from a missing
    // file, as it does for missing.jar.
    fixtures::writeFile(path("upper.JAR"), "x");
    fixtures::writeFile(path("mixed.Zip"), "x");
    // A folder with a jar's name: being a folder outweighs the suffix.
    QDir().mkpath(path("dir.jar"));
    EXPECT_EQ(classifyPath(path("upper.JAR")), PackageOwner::NoLocation);
    EXPECT_EQ(classifyPath(path("mixed.Zip")), PackageOwner::NoLocation);
    EXPECT_EQ(classifyPath(path("missing.jar")), PackageOwner::NoLocation);
    EXPECT_EQ(classifyPath(path("dir.jar")), PackageOwner::FolderLocation);
    EXPECT_EQ(classifyPath(path("ab.jar")), PackageOwner::ArchiveLocation);
}

TEST_F(PackageManagerTest, NewManagerHoldsUnnamedPackageAndEntryOrder)
{
    PackageManager m(nullptr);
    // The helper checks the owner, so this shows that the manager has an unnamed package of its
    // own before any path is set.
    EXPECT_TRUE(package(m, ""));
    m.setList({QStringLiteral("/x.jar"), QStringLiteral("/y.jar")}, PackageManager::ClassPathList);
    m.setList({QStringLiteral("/src")}, PackageManager::SourcePathList);
    // The result is 1 when the first path ranks ahead, -1 when the second does and 0 when neither
    // is listed. A listed path ranks ahead of an unlisted one. The paths need not exist, since
    // setList is given nothing but names here.
    EXPECT_EQ(m.compareEntryOrder(QStringLiteral("/none"), QStringLiteral("/other")), 0);
    EXPECT_EQ(m.compareEntryOrder(QStringLiteral("/x.jar"), QStringLiteral("/none")), 1);
    EXPECT_EQ(m.compareEntryOrder(QStringLiteral("/y.jar"), QStringLiteral("/x.jar")), -1);
    EXPECT_EQ(m.compareEntryOrder(QStringLiteral("/src"), QStringLiteral("/none")), 1);
    m.setClassesFolder(QStringLiteral("/out"));
    // Once a classes folder is set, the source path no longer counts in the order: /src drops from
    // 1 to 0 against an unlisted path. The next check puts the class-path entry /y.jar ahead of
    // /out.
    EXPECT_EQ(m.compareEntryOrder(QStringLiteral("/src"), QStringLiteral("/none")), 0);
    EXPECT_EQ(m.compareEntryOrder(QStringLiteral("/out"), QStringLiteral("/y.jar")), -1);
}

// The reference index: a node indexed twice is listed once, lists come in one order whatever
// the order of indexing, and removing a node (or one never indexed) leaves the others.
TEST_F(PackageManagerTest, ReferenceIndexAddsAndRemovesNodes)
{
    PackageManager m(nullptr);
    // Only the addresses matter. Elements of one array have rising addresses, so n0 to n3 is also
    // the order in which the lists must come back.
    const int nodes[4] = {};
    const void* n0 = &nodes[0];
    const void* n1 = &nodes[1];
    const void* n2 = &nodes[2];
    const void* n3 = &nodes[3];
    const QString x = QStringLiteral("x");
    for (const void* n : {n2, n0, n3, n0, n1})
        m.addReference(x, n);
    m.addReference(QStringLiteral("y"), n1);
    EXPECT_EQ(m.getReferences(x), (std::vector<const void*>{n0, n1, n2, n3}));
    m.removeReference(x, n1);
    // The second removal of n1, and the removal under a name that has no list, must both change
    // nothing.
    m.removeReference(x, n1);
    m.removeReference(QStringLiteral("z"), n0);
    EXPECT_EQ(m.getReferences(x), (std::vector<const void*>{n0, n2, n3}));
    EXPECT_FALSE(m.hasReference(x, n1));
    EXPECT_TRUE(m.hasReference(x, n3));
    // n1 left the list of x only; each name keeps its own nodes.
    EXPECT_TRUE(m.hasReference(QStringLiteral("y"), n1));
    for (const void* n : {n0, n2, n3})
        m.removeReference(x, n);
    // A name whose last node is gone answers with an empty list, and asking it for a node is still
    // allowed.
    EXPECT_TRUE(m.getReferences(x).empty());
    EXPECT_FALSE(m.hasReference(x, n0));
}

// Many nodes of one name leave in one call: exactly those given (in any order, repeated or
// never indexed), the other names untouched.
TEST_F(PackageManagerTest, ReferenceIndexRemovesManyNodesOfANameAtOnce)
{
    PackageManager m(nullptr);
    const int nodes[6] = {};
    // Filled in array order, so this vector is already in address order and can be compared with
    // getReferences directly.
    std::vector<const void*> all;
    for (const int& n : nodes)
        all.push_back(&n);
    const QString x = QStringLiteral("x");
    const QString y = QStringLiteral("y");
    for (const void* n : all) {
        m.addReference(x, n);
        m.addReference(y, n);
    }
    // Out of order, with one repeat and one stranger: of the indices 0 to 5, exactly 1 and 4
    // leave, so 0, 2, 3 and 5 remain.
    std::vector<const void*> some = {all[4], all[1], all[4], &all}; // &all: never indexed
    m.removeReferences(x, some);
    EXPECT_EQ(m.getReferences(x), (std::vector<const void*>{all[0], all[2], all[3], all[5]}));
    EXPECT_EQ(m.getReferences(y), all);
    // An empty request, and one for a name without a list, must be harmless; y still holds all six
    // nodes afterwards.
    std::vector<const void*> none;
    m.removeReferences(y, none);
    std::vector<const void*> unknownName = {all[0]};
    m.removeReferences(QStringLiteral("z"), unknownName);
    EXPECT_EQ(m.getReferences(y), all);
    std::vector<const void*> rest = {all[5], all[3], all[2], all[0]};
    m.removeReferences(x, rest);
    EXPECT_TRUE(m.getReferences(x).empty());
    m.addReference(x, all[2]); // a fresh list for the name
    EXPECT_EQ(m.getReferences(x), (std::vector<const void*>{all[2]}));
}

TEST_F(PackageManagerTest, JarScanMakesPackagesFromClassEntriesOnly)
{
    PackageManager m(nullptr);
    m.setClassPath({path("ab.jar")}, PackageManager::ClassPathList);
    PackageInfoRef ab = package(m, "a.b");
    ASSERT_TRUE(ab);
    // Folder a holds only the folder b, and META-INF holds no classes, so neither becomes a
    // package.
    EXPECT_FALSE(package(m, "a"));
    EXPECT_FALSE(package(m, "META-INF"));
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // A nested class counts as an entry of its package under its flat name, so C and C$D make two.
    EXPECT_EQ(ab->classes.getCount(), 2);
    EXPECT_TRUE(ab->findEntry(String("C")));
    EXPECT_TRUE(ab->findEntry(String("C$D")));
    EXPECT_EQ(ab->locationKind, PackageOwner::ArchiveLocation);
    EXPECT_EQ(ab->locationPath.toCString(), path("ab.jar"));
}

TEST_F(PackageManagerTest, FolderScanKeepsOnlyFoldersWithClasses)
{
    PackageManager m(nullptr);
    m.setClassPath({path("folder")}, PackageManager::ClassPathList);
    PackageInfoRef x = package(m, "com.x");
    ASSERT_TRUE(x);
    // com contains only the folder x and no class file of its own.
    EXPECT_FALSE(package(m, "com"));
    // The test has not asked for a load, yet the package already counts as loaded once the folder
    // is scanned.
    EXPECT_EQ(x->loaded, 1);
    ClassInfoRef a = m.findClassByName(QStringLiteral("com.x.A"));
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->methods.get(String("m")));
}

TEST_F(PackageManagerTest, ClassPathDiffScansOnlyWhatChanged)
{
    // The parse count goes 1, 2, 2, 3 over the four class paths below: one request for each change
    // that adds or removes entries, however many entries it covers, and none for a change of
    // order.
    RecordingOwner owner;
    PackageManager m(&owner);
    const QString ab = path("ab.jar"), q = path("q.jar"), p = path("p.jar");
    m.setClassPath({ab, q}, PackageManager::ClassPathList);
    EXPECT_EQ(m.scanCount(ab), 1);
    EXPECT_EQ(m.scanCount(q), 1);
    EXPECT_EQ(owner.parses, 1);

    m.setClassPath({ab, q, p}, PackageManager::ClassPathList);
    // The earlier entries stay at one scan; only the added jar is read.
    EXPECT_EQ(m.scanCount(ab), 1);
    EXPECT_EQ(m.scanCount(q), 1);
    EXPECT_EQ(m.scanCount(p), 1);
    EXPECT_TRUE(package(m, "p"));
    EXPECT_EQ(owner.parses, 2);

    // Only the order changed: everything is scanned again, nothing to re-parse.
    m.setClassPath({p, ab, q}, PackageManager::ClassPathList);
    EXPECT_EQ(m.scanCount(ab), 2);
    EXPECT_EQ(m.scanCount(q), 2);
    EXPECT_EQ(m.scanCount(p), 2);
    EXPECT_EQ(owner.parses, 2);

    // A removal scans nothing and takes the entry's packages out.
    m.setClassPath({p, ab}, PackageManager::ClassPathList);
    EXPECT_EQ(m.scanCount(ab), 2);
    EXPECT_EQ(m.scanCount(p), 2);
    EXPECT_FALSE(package(m, "q"));
    // With false as the second argument, the lookup gives null for a removed entry, which shows
    // that its table went along with its packages.
    EXPECT_EQ(m.getLocationTable(q, false), nullptr);
    EXPECT_TRUE(package(m, "a.b"));
    EXPECT_EQ(owner.parses, 3);
}

TEST_F(PackageManagerTest, MalformedClassDoesNotStopLoading)
{
    PackageManager m(nullptr);
    m.setClassPath({path("bad.jar")}, PackageManager::ClassPathList);
    PackageInfoRef p = package(m, "p");
    ASSERT_TRUE(p);
    {
        // The lock's scope ends before the wait further down: a loader that needs this lock could
        // not get it from a thread that waits while holding it.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        // The broken file is counted too, so an entry exists before its class has been read
        // successfully.
        EXPECT_EQ(p->classes.getCount(), 3);
        p->ensureLoaded();
    }
    m.startLoadWorkers();
    fixtures::waitForLoads(m);
    EXPECT_EQ(m.getJobCount(), 0);
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // The package counts as loaded although one of its classes failed. Later has its details as
    // well, so the failure did not end the loop over the package, and Bad keeps its entry but has
    // no details.
    EXPECT_EQ(p->loaded, 1);
    EXPECT_TRUE(p->findEntry(String("Good"))->details);
    EXPECT_TRUE(p->findEntry(String("Later"))->details);
    EXPECT_FALSE(p->findEntry(String("Bad"))->details);
    // The single-class read of the broken one also gives no class, without throwing.
    EXPECT_FALSE(p->findEntry(String("Bad"))->getClassInfo());
}

TEST_F(PackageManagerTest, ResolveQualifiedIdentifier)
{
    PackageManager m(nullptr);
    m.setClassPath({path("q.jar"), path("p.jar")}, PackageManager::ClassPathList);
    LSymbolRef field = m.resolveQualifiedIdentifier(QStringLiteral("q.Q.counter"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->name.toCString(), QStringLiteral("counter"));
    // g is declared without parameters and is still found, so the parameter list in the text does
    // not have to match the declaration.
    LSymbolRef method = m.resolveQualifiedIdentifier(QStringLiteral("p.Good.g(int x)"));
    ASSERT_TRUE(method);
    EXPECT_EQ(method->getKind(), CodeUnit::KindMethod);
    // java.util is not on this manager's class path; the name resolves through the JDK's packages,
    // and the result is the package itself.
    LSymbolRef pkg = m.resolveQualifiedIdentifier(QStringLiteral("java.util"));
    ASSERT_TRUE(pkg);
    EXPECT_TRUE(dynamic_cast<PackageInfo*>(pkg.get()));
    // A missing member gives null, not the class Q that the rest of the name would match.
    EXPECT_FALSE(m.resolveQualifiedIdentifier(QStringLiteral("q.Q.nothing")));
}

TEST_F(PackageManagerTest, MainMethodsOfTheClassPath)
{
    PackageManager m(nullptr);
    m.setClassPath({path("p.jar")}, PackageManager::ClassPathList);
    ASSERT_TRUE(m.findClassByName(QStringLiteral("p.Later")));
    bool found = false;
    // The search takes no manager and covers the whole database, so its result may hold main
    // classes from elsewhere; only one from package p counts here.
    for (const MethodInfoRef& main : getGlobalSymbolsDatabase().findMainClasses())
        if (main->getPackage() && main->getPackage()->name.toCString() == QLatin1String("p"))
            found = true;
    EXPECT_TRUE(found);
}

// One class file gives one class, whichever road reaches it first and in whatever order the
// others follow: the package's entry, the enclosing class's member lookup, the background
// load of the whole package; after the class's own details are dropped (its file changed),
// all roads agree on the class read again.
TEST_F(PackageManagerTest, NestedClassFileGivesOneClassWhateverTheOrderOfItsRoads)
{
    // One nested class to reach by two names: the flat one for the package's entry and the dotted
    // one for the lookup through the enclosing classes. The three sources cover the JDK, a jar and
    // a class folder.
    struct Source
    {
        const char* classPath; // below the fixture folder; none: the JDK
        const char* package;
        const char* flatName;
        const char* qualifiedName;
    };
    const Source sources[] = {
        {nullptr, "java.util", "Map$Entry", "Map.Entry"},
        {"n.jar", "n", "Out$In$Deep", "Out.In.Deep"},
        {"nested", "n", "Out$In$Deep", "Out.In.Deep"},
    };
    // E: the package's entry; M: the name through its enclosing class; L: the package loaded
    // in the background; D: the class's own details dropped.
    const char* const orders[] = {"EML", "MEL", "LEM", "LME", "ELM", "MLE", "EDME", "MDEM", "ELDMLE"};
    for (const Source& source : sources) {
        PackageManager m(nullptr);
        if (source.classPath)
            m.setClassPath({path(source.classPath)}, PackageManager::ClassPathList);
        PackageInfoRef p;
        {
            SymbolsLockState::WriteLock lock(getSymbolsLockState());
            // The index is asked directly because java.util belongs to the core manager, and the
            // fixture's package() would turn it down.
            p = PackageInfoRef(m.getPackageIndex()->get(String(source.package)));
        }
        ASSERT_TRUE(p) << source.package;
        for (const char* order : orders) {
            SCOPED_TRACE(std::string(source.classPath ? source.classPath : "JDK") + " " + order);
            // Loads left from the previous order must end before the reset, or a late loader could
            // fill in classes again after it.
            fixtures::waitForLoads(m);
            {
                SymbolsLockState::WriteLock lock(getSymbolsLockState());
                p->resetLoadedClasses();
            }
            // The class each later step has to return, compared by address: an equal but separate
            // object would be a failure.
            ClassInfoRef first; // of the roads taken since the last drop
            for (const char* step = order; *step; ++step) {
                if (*step == 'L') {
                    {
                        SymbolsLockState::WriteLock lock(getSymbolsLockState());
                        p->ensureLoaded();
                    }
                    m.startLoadWorkers();
                    fixtures::waitForLoads(m);
                    // A load returns no class to compare. Its effect shows at the next E or M
                    // step, or in the checks after the loop.
                    continue;
                }
                SymbolsLockState::WriteLock lock(getSymbolsLockState());
                ClassEntryRef entry = p->findEntry(String(source.flatName));
                ASSERT_TRUE(entry);
                if (*step == 'D') {
                    entry->dropBinaryDetails();
                    // A class read after the drop may be a new object, so the comparison starts
                    // afresh. In EDME, E sets the first class, D clears it, M sets the new one and
                    // the last E must return that same object.
                    first = nullptr;
                    continue;
                }
                const ClassInfoRef cls = *step == 'E' ? entry->getClassInfo()
                                                      : resolveClassName(p.get(), QualifiedName(String(source.qualifiedName)), nullptr);
                ASSERT_TRUE(cls) << *step;
                if (!first)
                    first = cls;
                // The difference of the two pointers is the position of the step in the order
                // string.
                EXPECT_EQ(first.get(), cls.get()) << "step " << int(step - order) << " " << *step;
            }
            SymbolsLockState::WriteLock lock(getSymbolsLockState());
            // Orders such as EML end with a load, which no step in the loop checks afterwards;
            // here both roads are asked once more.
            EXPECT_EQ(first.get(), p->findEntry(String(source.flatName))->getClassInfo().get());
            EXPECT_EQ(first.get(), resolveClassName(p.get(), QualifiedName(String(source.qualifiedName)), nullptr).get());
        }
    }
}

TEST_F(PackageManagerTest, DestroyingAManagerWaitsForItsWorkers)
{
    // Held by pointer so that the destructor runs at a chosen point, right after the workers are
    // started.
    auto m = std::make_unique<PackageManager>(nullptr);
    m->setClassPath({path("p.jar"), path("q.jar"), path("ab.jar")}, PackageManager::ClassPathList);
    for (const char* name : {"p", "q", "a.b"})
        package(*m, name)->ensureLoaded();
    m->startLoadWorkers();
    m.reset(); // returns only after the workers ended
    // There is no value to check: the test passes by getting here without a crash or an endless
    // wait.
    SUCCEED();
}

// The shutdown makes the model lock fail for good, so it runs in a child process.
class ShutdownThreadDeathTest : public ::testing::Test
{
protected:
    // In this style the child runs the test binary anew instead of going on from a fork, which
    // matters because threads may already be running in the parent.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Runs in the child process. It sets the boot class path directly and shuts down right after,
// without waiting for the boot to finish. The clock starts after setBootClassPath, so only the
// shutdown and the wait for the jobs count. The exit code is 0 below 1000 ms and 1 otherwise.
void shutdownDuringBootLoad()
{
    GlobalSymbolsDatabase& db = getGlobalSymbolsDatabase();
    db.setBootClassPath(bootClassPathOfJdk(fixtures::jdkHome()));
    QElapsedTimer timer;
    timer.start();
    db.shutdownSymbolsDatabase();
    db.getCoreManager().waitForJobs();
    // _Exit ends the process without running exit handlers or destroying statics, so only the
    // measured part decides the result.
    std::_Exit(timer.elapsed() < 1000 ? 0 : 1);
}

void shutdownDuringPackageLoads()
{
    GlobalSymbolsDatabase& db = getGlobalSymbolsDatabase();
    // Here the boot must be complete, since the loads below need its packages. Code 2 tells a
    // failed boot from a slow shutdown, which gives 1.
    if (!fixtures::ensureJdkBooted())
        std::_Exit(2);
    PackageManager m(nullptr);
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        for (const char* name : {"javax.swing", "java.awt", "java.util", "java.util.concurrent", "javax.swing.text"})
            if (PackageInfoRef p = PackageInfoRef(m.getPackageIndex()->get(String(name))))
                p->ensureLoaded();
    }
    m.startLoadWorkers();
    QElapsedTimer timer;
    timer.start();
    db.shutdownSymbolsDatabase();
    // Both managers are waited for: the packages come from the boot class path, while the workers
    // were started through m.
    db.getCoreManager().waitForJobs();
    m.waitForJobs();
    std::_Exit(timer.elapsed() < 1000 ? 0 : 1);
}

// A process that ends while loaders run, without shutting the model down: the loaders stop
// and are waited for before the model's statics (its lock first) are destroyed. The check is
// registered before the model's first static is made, so it runs after the last one is gone.
PackageManager* leftManager = nullptr;

void exitDuringPackageLoads()
{
    // atexit takes a plain function, so the lambda cannot capture anything and reaches the manager
    // through the global leftManager.
    std::atexit([] {
        GlobalSymbolsDatabase& db = getGlobalSymbolsDatabase(); // never destroyed
        // A job still counted at this point means a loader outlived the model's statics. _Exit is
        // used because calling std::exit again while the process is exiting is undefined.
        if (db.getCoreManager().getJobCount() != 0 || leftManager->getJobCount() != 0)
            std::_Exit(3);
    });
    if (!fixtures::ensureJdkBooted())
        std::_Exit(2);
    // Left to the end of the process, like the loose-class manager.
    PackageManager* m = leftManager = new PackageManager(nullptr);
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        for (const char* name : {"javax.swing", "java.awt", "java.util", "java.util.concurrent", "javax.swing.text"})
            if (PackageInfoRef p = PackageInfoRef(m->getPackageIndex()->get(String(name))))
                p->ensureLoaded();
    }
    m->startLoadWorkers();
    if (m->getJobCount() + getGlobalSymbolsDatabase().getCoreManager().getJobCount() == 0)
        std::_Exit(4); // nothing left running: the check below would prove nothing
    // std::exit, not _Exit: the exit handlers and the destruction of statics are what this child
    // has to go through while the loaders run.
    std::exit(0);
}

TEST_F(ShutdownThreadDeathTest, AnExitDuringPackageLoadsWaitsForTheLoadersBeforeTheModelGoes)
{
    // Code 0 is reached only if no check on the way ended the child earlier: 2 is a failed boot, 3
    // a loader left over, 4 no load running at the exit.
    EXPECT_EXIT(exitDuringPackageLoads(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ShutdownThreadDeathTest, ShutdownDuringBootLoadReturnsWithinASecond)
{
    EXPECT_EXIT(shutdownDuringBootLoad(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ShutdownThreadDeathTest, ShutdownDuringPackageLoadsReturnsWithinASecond)
{
    EXPECT_EXIT(shutdownDuringPackageLoads(), ::testing::ExitedWithCode(0), "");
}

} // namespace

namespace {

// Lookups and searches on this thread while load workers read packages of the JDK and of a
// project jar: the model stays consistent and every worker counts itself out.
TEST(PackageManagerThreadTest, LookupsDuringBackgroundLoads)
{
    ASSERT_TRUE(fixtures::ensureJdkBooted());
    PackageManager m(nullptr);
    std::vector<PackageInfoRef> packages;
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        for (const char* name : {"java.util.concurrent", "java.util.function", "java.text", "java.net"})
            if (PackageInfoRef p = PackageInfoRef(m.getPackageIndex()->get(String(name)))) {
                p->ensureLoaded();
                packages.push_back(p);
            }
    }
    // A name missing from the index is skipped above, so the count makes sure all four packages
    // were really asked to load.
    ASSERT_EQ(packages.size(), 4u);
    m.startLoadWorkers();
    PackageInfoRef javaUtil;
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        // java.util is not among the four packages being loaded, so Map.Entry is looked up in a
        // package other than those the workers were given.
        javaUtil = PackageInfoRef(m.getPackageIndex()->get(String("java.util")));
    }
    for (int i = 0; i < 20; ++i) {
        ClassInfoRef entry = resolveClassName(javaUtil.get(), QualifiedName(String("Map.Entry")), nullptr);
        ASSERT_TRUE(entry);
        // ConcurrentHashMap lives in java.util.concurrent, one of the packages being loaded: it
        // must be found in every round, however far the load has got.
        EXPECT_FALSE(findSymbolsNamed(String("ConcurrentHashMap"), &m, false, true).isEmpty());
    }
    fixtures::waitForLoads(m);
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    for (const PackageInfoRef& p : packages) {
        EXPECT_EQ(p->loaded, 1) << p->name.toUtf8();
        EXPECT_TRUE(p->classes.getCount() > 0);
    }
    // The packages come from the boot class path, so the core manager's own count has to be back
    // at zero as well.
    EXPECT_EQ(getGlobalSymbolsDatabase().getCoreManager().getJobCount(), 0);
}

// Two threads reading the same cached archive take turns on it.
TEST(PackageManagerThreadTest, ArchiveReadsTakeTurns)
{
    ASSERT_TRUE(fixtures::ensureJdkBooted());
    PackageManager& core = getGlobalSymbolsDatabase().getCoreManager();
    const QString javaBase = fixtures::jdkHome() + QStringLiteral("/jmods/java.base.jmod");
    // Counts the threads between openJar and releaseJar. fetch_add returns the value before the
    // addition: 0 for a thread that is alone, 1 when the other one is still inside, which counts
    // as an overlap.
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    auto reader = [&] {
        for (int i = 0; i < 20; ++i) {
            JarReader* jar = core.openJar(String(javaBase));
            ASSERT_TRUE(jar);
            if (inside.fetch_add(1) != 0)
                ++overlaps;
            EXPECT_TRUE(jar->locateFile(String("classes/java/lang/String.class")));
            // Counted out before the release. The other way round, the second thread could get the
            // archive while this one still counted as inside, and a false overlap would be noted.
            inside.fetch_sub(1);
            core.releaseJar(jar);
        }
    };
    // The same loop runs on a second thread and on this one, 20 rounds each, and the result is
    // read only after the join.
    std::thread other(reader);
    reader();
    other.join();
    EXPECT_EQ(overlaps.load(), 0);
}

} // namespace
