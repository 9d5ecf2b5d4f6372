// The global symbols database over this JDK's jmods: the boot load, java.lang and
// java.lang.Object, class-name resolution, name search, the array pseudo-class, main
// methods, listeners and the timed caches.

#include "CodeModelFixtures.h"

#include "codemodel/ClassEntry.h"
#include "codemodel/ExpressionType.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/SymbolsLockState.h"
#include "codemodel/SymbolSearch.h"
#include "platform/TickClock.h"

#include <gtest/gtest.h>

namespace {

// Puts queries to one process-wide symbols database and compares the answers by dotted name. The
// fixture makes sure the JDK is booted before each test that uses it; within one run of the
// program those tests share the database, so classes loaded by one are there for the next. Some
// tests make a PackageManager of their own to see how the core packages look from a project. The
// helpers here turn search results into strings such as java.util.HashMap. The timed cache tests
// need no database and judge the cache by its size and by a count of living entries.
QString qualifiedNameOf(const LSymbolRef& symbol)
{
    // A package's name is already complete, for example java.util, so it is returned before the
    // code below could put another package in front of it.
    if (dynamic_cast<PackageInfo*>(symbol.get()))
        return symbol->name.toCString();
    PackageInfo* package = symbol ? symbol->getPackage() : nullptr;
    QString name = symbol->name.toCString();
    // A stub takes the flat name of its class entry; without an entry it keeps its own name.
    if (ClassStub* stub = dynamic_cast<ClassStub*>(symbol.get()))
        name = stub->entry ? stub->entry->getFlatName().toCString() : name;
    // A class whose flat name is not known yet falls back to its own name.
    if (ClassInfo* cls = dynamic_cast<ClassInfo*>(symbol.get()))
        name = cls->knownFlatName().isNull() ? name : cls->knownFlatName().toCString();
    // A class of the unnamed package gets no leading dot; otherwise java.util and HashMap join to
    // java.util.HashMap.
    return package && !package->name.toCString().isEmpty() ? package->name.toCString() + QLatin1Char('.') + name : name;
}

QStringList qualifiedNames(const RefVector<LSymbol>& found)
{
    QStringList names;
    for (const LSymbolRef& symbol : found)
        names << qualifiedNameOf(symbol);
    return names;
}

class GlobalSymbolsTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the bodies can count on a booted
    // JDK.
    void SetUp() override { ASSERT_TRUE(fixtures::ensureJdkBooted()); }
    GlobalSymbolsDatabase& db = getGlobalSymbolsDatabase();
};

TEST_F(GlobalSymbolsTest, BootLoadReadsJavaLangAndObjectDetails)
{
    PackageInfoRef javaLang = db.getJavaLangPackage();
    ASSERT_TRUE(javaLang);
    EXPECT_EQ(javaLang->owner, static_cast<PackageOwner*>(&db.getCoreManager()));
    EXPECT_EQ(javaLang->loaded, 1);
    EXPECT_EQ(javaLang->locationKind, PackageOwner::ArchiveLocation);
    EXPECT_TRUE(javaLang->locationPath.toCString().endsWith(QLatin1String("java.base.jmod")));

    // Held to the end of the test, over both the entry lookup and the reads of the class details.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    ClassEntryRef object = javaLang->findEntry(String("Object"));
    ASSERT_TRUE(object);
    // The loader touches Object at the end of the java.lang batch: its details are present.
    ASSERT_TRUE(object->details);
    EXPECT_TRUE(object->details->methods.get(String("hashCode")));
    EXPECT_TRUE(object->details->methods.get(String("wait")));
    EXPECT_EQ(object->details->qualifiedName.toString().toCString(), QStringLiteral("java.lang.Object"));
    // Module descriptors of the jmods are no classes.
    EXPECT_FALSE(PackageInfoRef(db.getCoreManager().getPackageIndex()->get(String(""))) &&
                 PackageInfoRef(db.getCoreManager().getPackageIndex()->get(String("")))->findEntry(String("module-info")));
}

TEST_F(GlobalSymbolsTest, SameBootClassPathStartsNoLoad)
{
    const QStringList list = bootClassPathOfJdk(fixtures::jdkHome());
    ASSERT_FALSE(list.isEmpty());
    PackageInfoRef before = db.getJavaLangPackage();
    db.setBootClassPath(list);
    EXPECT_FALSE(db.isBootstrapLoading());
    EXPECT_EQ(db.getCoreManager().getJobCount(), 0);
    // The same package object, not merely an equal one, shows that nothing was rebuilt for the
    // repeated list.
    EXPECT_EQ(db.getJavaLangPackage().get(), before.get());
}

TEST_F(GlobalSymbolsTest, ResolvesMapAndMapEntry)
{
    PackageInfoRef javaUtil(db.getCoreManager().getPackageIndex()->get(String("java.util")));
    ASSERT_TRUE(javaUtil);
    struct Case
    {
        CodeUnit* from;
        const char* name;
        const char* expected;
    };
    PackageInfoRef unnamed(db.getCoreManager().getPackageIndex()->get(String("")));
    ASSERT_TRUE(unnamed);
    // The first two names start inside java.util and need no package; the others start from the
    // unnamed package and are written in full. Both ways must also reach a nested class through
    // its outer one.
    const Case cases[] = {
        {javaUtil.get(), "Map", "java.util.Map"},
        {javaUtil.get(), "Map.Entry", "java.util.Map.Entry"},
        {unnamed.get(), "java.util.Map", "java.util.Map"},
        {unnamed.get(), "java.util.Map.Entry", "java.util.Map.Entry"},
        {unnamed.get(), "java.util.concurrent.ConcurrentHashMap", "java.util.concurrent.ConcurrentHashMap"},
    };
    for (const Case& c : cases) {
        ClassInfoRef cls = resolveClassName(c.from, QualifiedName(String(c.name)), nullptr);
        ASSERT_TRUE(cls) << c.name;
        EXPECT_EQ(cls->qualifiedName.toString().toCString(), QString::fromLatin1(c.expected)) << c.name;
    }
    // Map resolves, but the missing last part must make the whole result null instead of giving
    // Map.
    EXPECT_FALSE(resolveClassName(javaUtil.get(), QualifiedName(String("Map.NoSuchEntry")), nullptr));
}

TEST_F(GlobalSymbolsTest, NameSearchExactAndContains)
{
    // The third argument limits the search to the given manager's own symbols, the fourth makes
    // the comparison case-sensitive.
    const QStringList exact = qualifiedNames(findSymbolsNamed(String("HashMap"), nullptr, false, true));
    EXPECT_TRUE(exact.contains(QStringLiteral("java.util.HashMap"))) << exact.join(QLatin1Char(' ')).toStdString();
    // The names compared here carry their package, so an exact match can only be checked at the
    // end of the string.
    for (const QString& name : exact)
        EXPECT_TRUE(name.endsWith(QLatin1String("HashMap"))) << name.toStdString();

    const QStringList wrongCase = qualifiedNames(findSymbolsNamed(String("hashmap"), nullptr, false, true));
    EXPECT_TRUE(wrongCase.isEmpty());
    const QStringList caseless = qualifiedNames(findSymbolsNamed(String("hashmap"), nullptr, false, false));
    EXPECT_TRUE(caseless.contains(QStringLiteral("java.util.HashMap")));

    // The pattern's case is mixed on purpose: it matches in the middle of ConcurrentHashMap only
    // when case is ignored.
    const QStringList contains = qualifiedNames(findSymbolsContaining(String("aShMaP"), nullptr, false, false));
    EXPECT_TRUE(contains.contains(QStringLiteral("java.util.HashMap")));
    EXPECT_TRUE(contains.contains(QStringLiteral("java.util.concurrent.ConcurrentHashMap")));
    EXPECT_TRUE(contains.contains(QStringLiteral("java.util.LinkedHashMap")));
    for (const QString& name : contains)
        EXPECT_TRUE(name.contains(QLatin1String("ashmap"), Qt::CaseInsensitive)) << name.toStdString();

    const QStringList prefix = qualifiedNames(findSymbolsStartingWith(String("HashM"), nullptr, false, true));
    EXPECT_TRUE(prefix.contains(QStringLiteral("java.util.HashMap")));
    // LinkedHashMap contains HashM but does not start with it, which tells this search from the
    // one above.
    EXPECT_FALSE(prefix.contains(QStringLiteral("java.util.LinkedHashMap")));
}

TEST_F(GlobalSymbolsTest, EmptyPatternRules)
{
    PackageManager manager(nullptr);
    // The total is taken from the indexes themselves, this manager's packages plus the global
    // members, so it holds for whatever JDK is loaded.
    const int all = manager.getPackageIndex()->getCount() + getGlobalMemberIndex().getCount();
    // The two searches treat an empty pattern in opposite ways: by prefix it gives nothing when
    // case counts and everything when it does not, while the containing search does the reverse.
    EXPECT_EQ(findSymbolsStartingWith(String(""), &manager, false, true).size(), 0);
    EXPECT_EQ(findSymbolsStartingWith(String(""), &manager, false, false).size(), all);
    EXPECT_EQ(findSymbolsContaining(String(""), &manager, false, true).size(), all);
    EXPECT_EQ(findSymbolsContaining(String(""), &manager, false, false).size(), 0);
}

TEST_F(GlobalSymbolsTest, OnlyThisManagerLeavesTheJdkOut)
{
    PackageManager manager(nullptr);
    ASSERT_TRUE(manager.isCoreAttached());
    EXPECT_TRUE(manager.getCoreReadyEvent().isSet());
    // The core packages are attached: a project's search lists java.util once, from its index.
    const QStringList withCore = qualifiedNames(findSymbolsNamed(String("java.util"), &manager, false, true));
    EXPECT_EQ(withCore.count(QStringLiteral("java.util")), 1);
    // With the third argument set, even the core packages attached to this manager are left out,
    // as they are not its own.
    EXPECT_TRUE(findSymbolsNamed(String("java.util"), &manager, true, true).isEmpty());
    EXPECT_TRUE(findSymbolsNamed(String("HashMap"), &manager, true, true).isEmpty());
}

TEST_F(GlobalSymbolsTest, JavaUtilListIsPackagePrefixThenClass)
{
    PackageManager manager(nullptr);
    PackageInfoRef unnamed(manager.getPackageIndex()->get(String("")));
    ASSERT_TRUE(unnamed);
    ExpressionType e;
    e.origin = CodeUnitRef(unnamed.get());
    e.setContext(unnamed.get(), ExpressionType::OrdinaryAccess);
    e.flags |= ExpressionType::Untyped;
    // The text java.util.List is fed in one name at a time: applySelector takes a name, and
    // enterMemberScope has to come between two names, as the dot does in the source.
    e.applySelector(String("java"));
    EXPECT_EQ(e.state, ExpressionType::PackagePrefix);
    e.enterMemberScope();
    e.applySelector(String("util"));
    EXPECT_EQ(e.state, ExpressionType::PackagePrefix);
    // The second selector extends the prefix instead of replacing it, so the type name now holds
    // both parts.
    EXPECT_EQ(e.type.name.toString().toCString(), QStringLiteral("java.util"));
    e.enterMemberScope();
    e.applySelector(String("List"));
    // With List the path stops being a prefix and denotes a class; the fatal check comes before
    // the reference is made from it.
    ASSERT_TRUE(e.denoted);
    ClassInfoRef list(e.denoted);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->qualifiedName.toString().toCString(), QStringLiteral("java.util.List"));
    // Then a member of the interface, through the class name (static access).
    e.enterMemberScope();
    EXPECT_EQ(e.lookupOptions, ExpressionType::StaticAccess);
}

TEST_F(GlobalSymbolsTest, ArrayClassHasOnlyLength)
{
    ClassInfoRef a = db.getArrayClass();
    ASSERT_TRUE(a);
    // A second call gives the same object, so the array class may be compared by address.
    EXPECT_EQ(a.get(), db.getArrayClass().get());
    EXPECT_EQ(a->fields.getCount(), 1);
    EXPECT_EQ(a->methods.getCount(), 0);
    LSymbolRef length = a->fields.get(String("length"));
    ASSERT_TRUE(length);
    EXPECT_TRUE(length->getModifiers().test(JavaModifiers::Public));
    EXPECT_EQ(dynamic_cast<FieldInfo*>(length.get())->type.kind, JavaType::Int);
}

TEST(GlobalSymbolsListTest, ListTextOfTheLoaderLog)
{
    // An empty list has its own text with a space after the bracket; otherwise a space stands
    // before each element and a comma between two.
    EXPECT_EQ(GlobalSymbolsDatabase::listText({}), QStringLiteral("(null) "));
    EXPECT_EQ(GlobalSymbolsDatabase::listText({QStringLiteral("a")}), QStringLiteral("( a)"));
    EXPECT_EQ(GlobalSymbolsDatabase::listText({QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("( a, b)"));
}

// Counts its living instances in an int outside the cache, so a test can see a deletion without
// touching the deleted entry.
struct CountingEntry : TimedCacheEntry
{
    // Inside the body, alive is the parameter, not the field; both point to the same counter.
    explicit CountingEntry(int* alive) : alive(alive) { ++*alive; }
    ~CountingEntry() override { --*alive; }
    int* alive;
};

TEST(TimedCacheTest, PurgeKeepsRecentAndUsedEntries)
{
    qint64 now = 1000000;
    // The clock reads now through a reference, so the source has to be reset before this function
    // returns and now is gone.
    TickClock::setSource([&now] { return now; });
    int alive = 0;
    {
        // The inner block destroys the cache while the counter and the replaced clock still exist.
        TimedCache cache;
        auto* recent = new CountingEntry(&alive);
        auto* old = new CountingEntry(&alive);
        auto* used = new CountingEntry(&alive);
        cache.insert(QStringLiteral("/w/recent"), recent);
        cache.insert(QStringLiteral("/w/old"), old);
        cache.insert(QStringLiteral("/w/used"), used);
        // With a limit of 60000 the ages lie on both sides of the edge: 59999 stays, exactly 60000
        // goes. The third is far older but stays because it is acquired below.
        recent->lastUse = now - 59999;
        old->lastUse = now - 60000;
        used->lastUse = now - 900000;
        ASSERT_EQ(cache.acquire(QStringLiteral("/w/used")), used);
        cache.purgeIdle(60000);
        EXPECT_EQ(cache.size(), 2u);
        EXPECT_EQ(alive, 2);
        // Removal of an entry in use waits for its last release.
        cache.removeUnder(QStringLiteral("/w"));
        EXPECT_EQ(cache.size(), 0u);
        // The cache no longer lists the used entry, yet the object lives: recent was deleted at
        // once, used is still held.
        EXPECT_EQ(alive, 1);
        cache.release(used);
        EXPECT_EQ(alive, 0);
    }
    TickClock::resetSource();
}

TEST(TimedCacheTest, RemoveUnderExactKeyRemovesOnlyItself)
{
    int alive = 0;
    TimedCache cache;
    cache.insert(QStringLiteral("/a/x.jar"), new CountingEntry(&alive));
    cache.insert(QStringLiteral("/a/x.jar/META-INF/c.tld"), new CountingEntry(&alive));
    // This path is itself a key, so only that entry goes and the one below it stays. In the test
    // above, /w is no key and everything under it was removed.
    cache.removeUnder(QStringLiteral("/a/x.jar"));
    EXPECT_EQ(cache.size(), 1u);
    // The trailing slash makes this no key, so it takes what is left under /a.
    cache.removeUnder(QStringLiteral("/a/"));
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(alive, 0);
}

} // namespace

namespace {

// Every class entry of every jmod gives its class, the first entry of each archive too
// (the first entry was once missing from the archive's name index and never loaded).
TEST_F(GlobalSymbolsTest, EveryClassEntryOfTheJmodsLoads)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // The entries are gathered before any of them is loaded, so loading cannot disturb the maps
    // being walked.
    std::vector<ClassEntryRef> entries;
    for (const auto& package : *db.getCoreManager().getPackageIndex())
        if (auto* info = dynamic_cast<PackageInfo*>(package.second.get()))
            for (const auto& entry : info->classes)
                if (auto* classEntry = dynamic_cast<ClassEntry*>(entry.second.get()))
                    entries.push_back(ClassEntryRef(classEntry));
    // Without this floor a walk that found few entries or none would pass.
    ASSERT_GT(entries.size(), 20000u) << "the jmods of the JDK are all on the boot class path";
    QStringList failures;
    // getClassInfo stands first in the condition, so each entry is still loaded after twenty
    // failures; only the list of messages stops growing.
    for (const ClassEntryRef& entry : entries)
        if (!entry->getClassInfo() && failures.size() < 20)
            failures << entry->packageName.toCString() + QLatin1Char('/') + entry->name.toCString() + QStringLiteral(": ") + entry->lastLoadError;
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    const std::pair<const char*, const char*> firstEntries[] = {{"java.awt.datatransfer", "Clipboard"},
                                                                  {"java.sql", "Array"},
                                                                  {"java.util.logging", "ConsoleHandler"},
                                                                  {"javax.annotation.processing", "AbstractProcessor"}};
    for (const auto& [packageName, className] : firstEntries) {
        PackageInfoRef package(db.getCoreManager().getPackageIndex()->get(String(packageName)));
        ASSERT_TRUE(package) << packageName;
        ClassEntryRef entry = package->findEntry(String(className));
        ASSERT_TRUE(entry) << className;
        ClassInfoRef cls = entry->getClassInfo();
        ASSERT_TRUE(cls) << className;
        // A class with methods shows that its contents were read, not just its name.
        EXPECT_FALSE(cls->methods.isEmpty()) << className;
    }
}

} // namespace
