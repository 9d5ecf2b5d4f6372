// Imports and the file scope over small projects parsed against this JDK: import
// resolution, pending imports, name lookups through imports, completion classes, the
// locals of a code range, the identifier index and the missing-imports search.

#include "JdkProjectFixture.h"

#include "analysis/MissingImports.h"
#include "codemodel/ClassEntry.h"
#include "codemodel/ScopeLookup.h"
#include "codemodel/SimplePackageOwner.h"
#include "foundation/Log.h"

#include "JavaTokenTypes.hpp"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using jdkproject::JdkProject;

// QUENDRAIL_TEST_DATA has to be a string literal, because it is joined with "/imports/" at compile
// time. The name is then appended as UTF-8, so fixture("lookup") gives the folder and
// fixture("missing/app/Uses.java") a single file below it.
QString fixture(const char* name)
{
    return QStringLiteral(QUENDRAIL_TEST_DATA "/imports/") + QString::fromUtf8(name);
}

// A file that cannot be opened gives an empty string, the same as an empty file. The callers get
// no other signal, so a missing fixture shows up only in their later checks.
std::string readFixture(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Null and empty names both become "", so an expectation on the result cannot tell the two apart.
std::string text(const String& s)
{
    return s.isNull() ? std::string() : s.toUtf8();
}

// "java.util.Map" for a class, "java.lang.Math.max" for a member.
std::string qualifiedNameOf(const LSymbolRef& symbol)
{
    // A failed lookup becomes a readable value, so a comparison prints a mismatch and does not
    // dereference null.
    if (!symbol)
        return "(none)";
    // Classes are tried first because they carry their whole dotted name themselves. A nested
    // class would otherwise be put together from its parent like a member.
    if (ClassInfoRef cls = ClassInfoRef(symbol))
        return text(cls->qualifiedName.toString());
    ClassInfo* owner = dynamic_cast<ClassInfo*>(symbol->parent);
    // Only a parent that is a class adds a prefix. A symbol whose parent is something else, or
    // null, gives its bare name.
    return (owner ? text(owner->qualifiedName.toString()) + "." : std::string()) + text(symbol->name);
}

// The keys come in the container's own iteration order, and the tests compare them as vectors, so
// order and number both count.
std::vector<std::string> keysOf(const ImportStatements::ImportedEntries& entries)
{
    std::vector<std::string> keys;
    for (const auto& item : entries)
        keys.push_back(item.first.toStdString());
    return keys;
}

// The "static " prefix keeps a static import apart from a class import with the same dotted name:
// "import static lib.Util.helper;" is listed as "static lib.Util.helper". The callers hold the
// symbols lock while the list is read.
std::vector<std::string> pendingNames(const SourceFileInfo& file)
{
    std::vector<std::string> names;
    for (const auto& declaration : file.pendingImports)
        names.push_back((declaration->isStatic ? "static " : "") + declaration->getName().toStdString());
    return names;
}

// A set is used because one static import can bring several overloads: the methods named max in
// java.lang.Math collapse to the single name "max", and the order of the table does not matter.
std::set<std::string> classImportNames(const SourceFileInfo& file)
{
    std::set<std::string> names;
    for (const LSymbolRef& symbol : file.classImports)
        names.insert(text(symbol->name));
    return names;
}

// A vector keeps repeats, so an expectation of one "java.util" also fails when the package was
// entered twice.
std::vector<std::string> onDemandNames(const SourceFileInfo& file)
{
    std::vector<std::string> names;
    for (const PackageInfoRef& package : file.onDemandPackages)
        names.push_back(text(package->name));
    return names;
}

// One mask covers fields, methods and classes, so the same helper answers for "Map" and for "max".
// The result is a null reference when the name is not visible from the unit.
LSymbolRef lookup(CodeUnit* unit, const char* name)
{
    LSymbolRef out;
    return lookupSymbol(CodeUnit::KindField | CodeUnit::KindMethod | CodeUnit::KindClass, out, unit, 0, 0, 0, true, String(name));
}

bool compileFiles(const QStringList& files, const QStringList& classPath, QString* messages)
{
    QTemporaryDir out;
    QStringList arguments = files;
    if (!classPath.isEmpty())
        arguments = QStringList{QStringLiteral("-cp"), classPath.join(QLatin1Char(':'))} + arguments;
    return javatools::compile(arguments, out.path(), messages);
}

// ---------------------------------------------------------------------------------------
// Use counts of the held class entries

struct UseCountCase
{
    const char* name;
    // Decides whether the entry is given a file name before it goes into the package, which is
    // what sets a real class apart from a mere placeholder.
    bool withClassFile;
    // Whether the package should still find the entry once the import that held it has been
    // released.
    bool keptInPackage;
};

// Takes an entry through its life in an import table: enter it, assign the set onto itself,
// release it. The use count has to drop in both cases, but only the entry without a class file may
// vanish from its package along with it.
TEST(ImportUseCountTest, PlaceholderLeavesItsPackageWhenTheLastImportGoes)
{
    const UseCountCase cases[] = {
        {"Ghost", false, false}, // nothing but the import knew it
        {"Real", true, true},    // a class file still backs it
    };
    for (const UseCountCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimplePackageOwner owner;
        PackageInfo* package = owner.findOrCreatePackage(String("p"));
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        ClassEntryRef entry(new ClassEntry(package, String(c.name)));
        if (c.withClassFile)
            entry->setFileName(String(std::string(c.name) + ".class", 65001));
        package->classes.add(LSymbolRef(entry));

        // The set is keyed by the entry's full name, while the table it is assigned into is keyed
        // by the import name. For these top-level classes both read alike, for example "p.Ghost".
        ImportStatements::ClassEntrySet held{{ImportStatements::fullNameOf(*entry), entry}};
        ImportStatements::ImportedEntries imports;
        // The subscript creates an empty slot under the import name, and assignEntries fills it
        // and marks the entries as used. Filling the slot by plain assignment would bypass that
        // count.
        ImportStatements::assignEntries(held, imports["p." + QString::fromUtf8(c.name)]);
        EXPECT_TRUE(entry->isInUse());
        // Assigning a set onto itself keeps the count and the entry.
        ImportStatements::assignEntries(imports.begin()->second, imports.begin()->second);
        EXPECT_TRUE(entry->isInUse());
        EXPECT_TRUE(package->findEntry(String(c.name)));

        // One release has to be enough to end the use, which also shows that the self-assignment
        // above did not count the entry a second time.
        ImportStatements::releaseEntries(imports);
        EXPECT_FALSE(entry->isInUse());
        // The local reference still keeps the entry object alive here, so the package's table is
        // asked, not the object.
        EXPECT_EQ(c.keptInPackage, bool(package->findEntry(String(c.name))));
        package->classes.clear();
    }
}

// Two spellings exist for one nested class: the full name keeps the '$' of the flat name, the
// import key uses a dot as Java source does. An entry of the unnamed package gives its class name
// alone, without a leading dot.
TEST(ImportUseCountTest, KeysAndFullNamesOfNestedAndUnnamedPackageEntries)
{
    SimplePackageOwner owner;
    PackageInfo* named = owner.findOrCreatePackage(String("p.q"));
    PackageInfo* unnamed = owner.findOrCreatePackage(String(""));
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    ClassEntryRef nested(new ClassEntry(named, String("Outer$Inner")));
    ClassEntryRef top(new ClassEntry(unnamed, String("Top")));
    EXPECT_EQ(QStringLiteral("p.q.Outer$Inner"), ImportStatements::fullNameOf(*nested));
    EXPECT_EQ(QStringLiteral("p.q.Outer.Inner"), ImportStatements::importKeyOf(*nested));
    EXPECT_EQ(QStringLiteral("Top"), ImportStatements::importKeyOf(*top));
}

// ---------------------------------------------------------------------------------------
// Resolution of single imports

struct ResolutionCase
{
    const char* importLine;
    // What the Java compiler must say about the project. It is checked separately from the model,
    // so a row cannot claim that a line is valid Java when it is not.
    bool validJava;
    std::vector<std::string> onDemand;
    std::vector<std::string> keys;
    // Imports that must still wait for a later resolution, in the form pendingNames gives them.
    std::vector<std::string> pending;
    // Names that must be present, though others may be there too: Math.* brings far more than the
    // five listed. An empty list is stricter and means that no member import may exist at all.
    std::vector<std::string> classImportsInclude;
    // Names that must not come in, such as hashCode, which is no static member, and Math, the
    // class itself.
    std::vector<std::string> classImportsExclude;
};

class ImportResolutionTest : public ::testing::TestWithParam<ResolutionCase>
{
};

// Each row gets a project of its own with p.Outer and a class in package a that holds the import
// line. The line is judged first by the compiler and then by the model, where an import may end up
// as an on-demand package, a held class entry, a member import or a pending one.
TEST_P(ImportResolutionTest, EntersWhatTheImportNames)
{
    const ResolutionCase& c = GetParam();
    JdkProject project;
    ASSERT_TRUE(project.isJdkBooted());
    project.write(QStringLiteral("p/Outer.java"), "package p;\n\npublic class Outer {\n    public static class Inner {\n    }\n}\n");
    project.write(QStringLiteral("a/A.java"), std::string("package a;\n\n") + c.importLine + "\n\nclass A {\n}\n");
    QString messages;
    EXPECT_EQ(c.validJava, project.compile(&messages)) << messages.toStdString();
    project.parseAll();
    SourceFileInfo* file = project.file(QStringLiteral("a/A.java"));
    ASSERT_TRUE(file);
    // a/A.java is parsed before p/Outer.java declares its classes: what it could not
    // resolve then, the next resolution takes.
    file->resolveImports(SourceFileInfo::StopFlags{});

    // Taken only after resolveImports has returned; the tests here call that method without
    // holding this lock. From here on the file's tables are read under it.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    EXPECT_EQ(c.onDemand, onDemandNames(*file));
    EXPECT_EQ(c.keys, keysOf(file->importedClassEntries));
    EXPECT_EQ(c.pending, pendingNames(*file));
    const std::set<std::string> members = classImportNames(*file);
    for (const std::string& name : c.classImportsInclude)
        EXPECT_TRUE(members.count(name)) << name;
    for (const std::string& name : c.classImportsExclude)
        EXPECT_FALSE(members.count(name)) << name;
    // Without this check a row with an empty list would pass even if the import had wrongly
    // entered members.
    if (c.classImportsInclude.empty())
        EXPECT_TRUE(members.empty());
    // An entry in the table has to be counted as used, since an entry without a class file leaves
    // its package when its last use ends.
    for (const auto& item : file->importedClassEntries)
        for (const auto& element : item.second)
            EXPECT_TRUE(element.second->isInUse()) << item.first.toStdString();
}

// The last two rows mark a difference. When the class of a static import is unknown, the import
// stays pending because the class may still arrive. When the class is known but has no such
// member, the import is neither pending nor entered. Nested classes also part ways: "import
// p.Outer.Inner;" is held as a class entry, whereas "import static java.util.Map.Entry;" becomes a
// member import.
INSTANTIATE_TEST_SUITE_P(
    Imports, ImportResolutionTest,
    ::testing::Values(
        ResolutionCase{"import java.util.*;", true, {"java.util"}, {}, {}, {}, {}},
        ResolutionCase{"import static java.lang.Math.*;", true, {}, {}, {}, {"max", "min", "abs", "PI", "E"}, {"hashCode", "Math"}},
        ResolutionCase{"import p.Outer.Inner;", true, {}, {"p.Outer.Inner"}, {}, {}, {}},
        ResolutionCase{"import java.util.Map.*;", true, {}, {"java.util.Map.Entry"}, {}, {}, {}},
        ResolutionCase{"import p.Outer.*;", true, {}, {"p.Outer.Inner"}, {}, {}, {}},
        ResolutionCase{"import java.util.List;", true, {}, {"java.util.List"}, {}, {}, {}},
        ResolutionCase{"import static java.lang.Math.max;", true, {}, {}, {}, {"max"}, {}},
        ResolutionCase{"import static java.util.Map.Entry;", true, {}, {}, {}, {"Entry"}, {}},
        ResolutionCase{"import nowhere.Thing;", false, {}, {}, {"nowhere.Thing"}, {}, {}},
        ResolutionCase{"import java.util.NoSuchThing;", false, {}, {}, {"java.util.NoSuchThing"}, {}, {}},
        ResolutionCase{"import static nowhere.Util.helper;", false, {}, {}, {"static nowhere.Util.helper"}, {}, {}},
        ResolutionCase{"import static java.lang.Math.noSuchMember;", false, {}, {}, {}, {}, {}}));

// ---------------------------------------------------------------------------------------
// Pending imports and a growing class path

TEST(PendingImportsTest, ResolveAfterTheClassPathGrows)
{
    // Follows one file through three states: no library on the class path, library present but
    // resolution stopped, and resolution completed. The file is not parsed again in between, so
    // the later results come from the pending list alone.
    JdkProject project;
    ASSERT_TRUE(project.isJdkBooted());
    // The three imports cover a single class, a static member and a whole package, so each kind
    // has to wait and later reach its own table.
    project.write(QStringLiteral("app/Client.java"),
                  "package app;\n\nimport lib.Util;\nimport static lib.Util.helper;\nimport lib.*;\n\n"
                  "public class Client {\n    Util util;\n    int value = helper();\n}\n");
    project.parseAll();
    SourceFileInfo* file = project.file(QStringLiteral("app/Client.java"));
    ASSERT_TRUE(file);
    // In the order of the source. The stopped run below is compared with the same list, so it may
    // neither drop nor reorder an import.
    const std::vector<std::string> allPending{"lib.Util", "static lib.Util.helper", "lib.*"};
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        EXPECT_EQ(allPending, pendingNames(*file));
        EXPECT_TRUE(file->importedClassEntries.empty());
    }

    // The library arrives as a class folder on the class path.
    QTemporaryDir library;
    QString messages;
    ASSERT_TRUE(fixtures::compileSources(library.path(),
                                         {{QStringLiteral("lib/Util.java"),
                                           "package lib;\n\npublic class Util {\n    public static int helper() {\n        return 1;\n    }\n}\n"}},
                                         &messages))
        << messages.toStdString();
    // The compiled classes lie in the "classes" folder below the library's directory, and that
    // folder is the root that holds lib/Util.class.
    project.setClassPath({library.path() + QStringLiteral("/classes")});
    EXPECT_TRUE(project.compile(&messages)) << messages.toStdString();

    // A stop seen first leaves every import pending.
    std::atomic<bool> stop{true};
    // The flag is already set when the call begins, so this run checks that the stop is seen
    // before the first import is taken off the list.
    file->resolveImports(SourceFileInfo::StopFlags{&stop});
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        EXPECT_EQ(allPending, pendingNames(*file));
    }

    file->resolveImports(SourceFileInfo::StopFlags{});
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // The three imports have now split up: lib.Util into the class entries, lib.* into the
    // on-demand packages and helper into the member imports.
    EXPECT_TRUE(pendingNames(*file).empty());
    EXPECT_EQ(std::vector<std::string>{"lib.Util"}, keysOf(file->importedClassEntries));
    EXPECT_EQ(std::vector<std::string>{"lib"}, onDemandNames(*file));
    EXPECT_EQ(std::set<std::string>{"helper"}, classImportNames(*file));
    ClassInfoRef client(file->classes.get(String("Client")));
    ASSERT_TRUE(client);
    // Filled tables alone do not show that lookups use them, so a type name and a static method
    // are also looked up from inside Client.
    EXPECT_EQ("lib.Util", qualifiedNameOf(lookup(client.get(), "Util")));
    EXPECT_EQ("lib.Util.helper", qualifiedNameOf(lookup(client.get(), "helper")));
}

// The import can never be resolved, so both parses leave it pending. The second parse must replace
// the first one's list; appending to it would give "nowhere.Thing" twice.
TEST(PendingImportsTest, ReparseDoesNotPileUpPendingImports)
{
    JdkProject project;
    ASSERT_TRUE(project.isJdkBooted());
    project.write(QStringLiteral("app/Lone.java"), "package app;\n\nimport nowhere.Thing;\n\nclass Lone {\n}\n");
    project.parseAll();
    project.parseAll();
    SourceFileInfo* file = project.file(QStringLiteral("app/Lone.java"));
    ASSERT_TRUE(file);
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    EXPECT_EQ(std::vector<std::string>{"nowhere.Thing"}, pendingNames(*file));
}

// ---------------------------------------------------------------------------------------
// Lookups through the file scope

class FileScopeTest : public ::testing::Test
{
protected:
    // Fatal assertions are used because GoogleTest skips the test body after a fatal failure in
    // SetUp. The tests can therefore use file and main without checking them again.
    void SetUp() override
    {
        ASSERT_TRUE(project.isJdkBooted());
        project.copyTree(fixture("lookup"));
        QString messages;
        ASSERT_TRUE(project.compile(&messages)) << messages.toStdString();
        project.parseAll();
        file = project.file(QStringLiteral("p/Main.java"));
        ASSERT_TRUE(file);
        // p/Main.java is parsed before the classes of q are declared.
        file->resolveImports(SourceFileInfo::StopFlags{});
        main = ClassInfoRef(file->classes.get(String("Main")));
        ASSERT_TRUE(main);
    }

    // Declared first so that it is destroyed last: main is released before the project goes, and
    // file is a plain pointer obtained from it.
    JdkProject project;
    SourceFileInfo* file = nullptr;
    ClassInfoRef main;
};

// Each row stands for one step in the order of precedence. List exists in java.awt and java.util,
// and Timer in p and java.util, so those two rows fail if on-demand imports are asked too early.
TEST_F(FileScopeTest, SimpleNamesResolveThroughImportsPackageAndJavaLang)
{
    const std::pair<const char*, const char*> cases[] = {
        {"List", "java.awt.List"},       // a single-type import wins over java.util.*
        {"Map", "java.util.Map"},        // on demand
        {"String", "java.lang.String"},  // java.lang without import
        {"Helper", "q.Helper"},          // single-type import of another package of the project
        {"Inner", "q.Outer.Inner"},      // import of a nested class
        {"Timer", "p.Timer"},            // the own package wins over java.util.*
        {"Sibling", "p.Sibling"},        // the own package
        {"max", "java.lang.Math.max"},   // single static import
        {"emptyList", "java.util.Collections.emptyList"}, // static import on demand
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, qualifiedNameOf(lookup(main.get(), c.first))) << c.first;
    // A name that nothing declares must give a null reference.
    EXPECT_FALSE(lookup(main.get(), "Vectorish"));
}

// Checks the list of scopes that a lookup would walk, not the lookup's result. Repeated imports
// must not add a scope twice, and each scope must carry the right filter and flags.
TEST_F(FileScopeTest, LookupScopesFilterSingleImportsAndListRepeatedOnesOnce)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    CodeUnit::LookupScopeList scopes;
    CodeUnit::VisitedMap visited;
    int counter = 0;
    file->collectLookupScopes(scopes, counter, visited, false);
    int order = 0;
    std::map<std::string, int> filtered;
    int javaUtilOnDemand = 0;
    for (const CodeUnit::LookupScope& scope : scopes) {
        // The scopes are numbered from 0 without gaps in list order, and the counter passed in
        // ends up as their number.
        EXPECT_EQ(order++, scope.order);
        // A scope with names stands for a single import and answers only for the one name it
        // lists. A scope without names answers for whatever its unit holds, as an on-demand import
        // does.
        if (scope.names) {
            ASSERT_EQ(1u, scope.names->size());
            ++filtered[text(scope.names->front())];
            // The scope's unit is the whole package java.awt; only the filter keeps its other
            // classes out. It accepts classes only and is not static.
            if (text(scope.names->front()) == "List") {
                EXPECT_EQ("java.awt", text(scope.unit->getName()));
                EXPECT_TRUE(scope.classesOnly);
                EXPECT_FALSE(scope.staticContext);
            }
            // Both Math and Collections supply a max, so a count under the bare name would mix
            // them. They are counted again under the owner's name, for example
            // "java.util.Collections.max".
            if (text(scope.names->front()) == "max") {
                // Math.max and, from Collections.*, the two Collections.max methods.
                ++filtered[qualifiedNameOf(LSymbolRef(dynamic_cast<LSymbol*>(scope.unit))) + ".max"];
                EXPECT_TRUE(scope.staticContext);
            }
        } else if (text(scope.unit->getName()) == "java.util") {
            ++javaUtilOnDemand;
            EXPECT_TRUE(scope.classesOnly);
        }
    }
    EXPECT_EQ(counter, order);
    EXPECT_EQ(1, filtered["List"]);
    EXPECT_EQ(1, filtered["java.lang.Math.max"]) << "two imports of one member give one scope";
    // Overloads are different members, so unlike a repeated import they keep a scope each.
    EXPECT_EQ(2, filtered["java.util.Collections.max"]);
    EXPECT_EQ(1, filtered["Helper"]);
    EXPECT_EQ(1, filtered["Inner"]);
    EXPECT_EQ(1, javaUtilOnDemand) << "two on-demand imports of one package give one scope";
}

// Only single-type imports give a qualified name. Map is visible through java.util.* alone, so it
// yields an empty text just like a name nobody knows.
TEST_F(FileScopeTest, QualifiesImportedNames)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    const std::pair<const char*, const char*> cases[] = {
        {"List", "java.awt.List"}, {"Helper", "q.Helper"}, {"Inner", "q.Outer.Inner"}, {"Map", ""}, {"Nothing", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, file->qualifyImportedName(String(c.first))) << c.first;
}

TEST_F(FileScopeTest, OwnScopeAnswersOwnClassesAndThePackageTheRest)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // The third argument decides how far the question goes: with 1 only the file's own classes
    // answer, with 0 the package does as well. Sibling is therefore missing in the next check and
    // found with 0.
    EXPECT_EQ("p.Main", qualifiedNameOf(file->lookupIdentifierInTheSameScope(String("Main"), CodeUnit::KindClass, 1, true)));
    EXPECT_FALSE(file->lookupIdentifierInTheSameScope(String("Sibling"), CodeUnit::KindClass, 1, true));
    // The name exists but the kind does not match, so a class must not be returned where a field
    // is asked for.
    EXPECT_FALSE(file->lookupIdentifierInTheSameScope(String("Main"), CodeUnit::KindField, 1, true));
    EXPECT_EQ("p.Sibling", qualifiedNameOf(file->lookupIdentifierInTheSameScope(String("Sibling"), CodeUnit::KindClass, 0, true)));

    SymbolsTable own;
    SymbolsTable all;
    CodeUnit::VisitedSet visited;
    CodeUnit::VisitedMap visitedMap;
    // The two calls differ in one flag: true collects the file's own classes, false adds those of
    // the package. They share the visited sets, and the second call is still expected to deliver
    // Main.
    file->collectSymbols(own, visited, visitedMap, 0, 0, CodeUnit::KindClass, 0, true, 0);
    file->collectSymbols(all, visited, visitedMap, 0, 0, CodeUnit::KindClass, 0, false, 0);
    EXPECT_TRUE(own.get(String("Main")));
    EXPECT_FALSE(own.get(String("Sibling")));
    EXPECT_TRUE(all.get(String("Main")));
    EXPECT_TRUE(all.get(String("Sibling")));
    EXPECT_TRUE(all.get(String("Timer")));

    // A file that has no package yet answers nothing.
    SourceFileInfoRef bare(new SourceFileInfo(&project.packageManager(), nullptr, PackageInfoRef()));
    EXPECT_FALSE(bare->lookupIdentifierInTheSameScope(String("Main"), CodeUnit::KindClass, 0, true));
    EXPECT_FALSE(bare->lookupIdentifierInTheSameScope(String("Main"), CodeUnit::KindClass, 1, true));
}

// Completion differs from a lookup in that a name may have several answers. List must be offered
// from java.awt and from java.util, although a lookup of List settles on java.awt.
TEST_F(FileScopeTest, VisibleClassesForCompletion)
{
    SymbolsTable visible;
    file->collectVisibleClasses(visible);
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // Collects the full names of the symbols stored under one simple name. equalRange is needed
    // because the table can hold several symbols with equal names.
    auto qualified = [&](const char* name) {
        std::set<std::string> names;
        auto range = visible.equalRange(String(name));
        for (auto it = range.first; it != range.second; ++it) {
            LSymbolRef symbol = it->second;
            // The table may hold a stub in place of the class, and it has to be resolved before
            // its qualified name can be asked for.
            if (ClassStub* stub = dynamic_cast<ClassStub*>(symbol.get()))
                symbol = stub->resolve();
            names.insert(qualifiedNameOf(symbol));
        }
        return names;
    };
    EXPECT_TRUE(qualified("List").count("java.awt.List"));
    EXPECT_TRUE(qualified("List").count("java.util.List")); // java.util.* offers it too
    EXPECT_TRUE(qualified("Helper").count("q.Helper"));
    EXPECT_TRUE(qualified("Inner").count("q.Outer.Inner"));
    EXPECT_TRUE(qualified("HashMap").count("java.util.HashMap"));
    EXPECT_TRUE(qualified("Integer").count("java.lang.Integer"));
    EXPECT_TRUE(qualified("Color").empty()) << "java.awt is not imported on demand";
}

// The manager's index refers to syntax nodes by address, so a cleanup has to take them out again.
// The test notes the nodes while they are registered, cleans the file up, and then asks for the
// same nodes.
TEST_F(FileScopeTest, IdentifierNodesEnterAndLeaveTheMemberNameIndex)
{
    PackageManager& manager = project.packageManager();
    // The counted references keep the nodes alive past the cleanup, so the addresses asked for
    // afterwards cannot have been reused by other nodes.
    std::vector<antlr::RefAST> identifiers;
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        for (const auto& line : file->identifierNodes)
            for (const antlr::RefAST& node : line.second)
                if (node->getType() == JavaTokenTypes::IDENT)
                    identifiers.push_back(node);
        // With no identifiers the loops here and below would pass without checking anything.
        ASSERT_FALSE(identifiers.empty());
        for (const antlr::RefAST& node : identifiers)
            EXPECT_TRUE(manager.hasReference(QString::fromStdString(node->getText()), node.get())) << node->getText();
    }
    // Called after the inner block has given back the symbols lock, which is taken again only to
    // inspect the result.
    file->cleanUpSerialized();
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    for (const antlr::RefAST& node : identifiers)
        EXPECT_FALSE(manager.hasReference(QString::fromStdString(node->getText()), node.get())) << node->getText();
    EXPECT_TRUE(file->importedClassEntries.empty());
    EXPECT_TRUE(file->classImports.isEmpty());
    EXPECT_TRUE(file->onDemandPackages.isEmpty());
}

// ---------------------------------------------------------------------------------------
// Locals that a range of code uses (Extract Method)

struct LocalsCase
{
    const char* what;
    int startLine, startColumn, endLine, endColumn;
    // Expected names in the order of their first use in the range, each listed once.
    std::vector<std::string> parameters;
};

TEST(LocalsBeforeTest, ParametersForTheLocalsDeclaredBeforeTheRange)
{
    JdkProject project;
    ASSERT_TRUE(project.isJdkBooted());
    project.copyTree(fixture("locals"));
    QString messages;
    ASSERT_TRUE(project.compile(&messages)) << messages.toStdString();
    project.parseAll();
    SourceFileInfo* file = project.file(QStringLiteral("x/Extract.java"));
    ASSERT_TRUE(file);
    // Lines 9-11 of the fixture:
    //         int sum = a + param;
    //         int local = sum + a + field;
    //         sum = local + b + a;
    const LocalsCase cases[] = {
        {"three statements", 9, 9, 11, 30, {"a", "param", "b"}},
        {"from the second", 10, 9, 11, 30, {"sum", "a", "b"}},
        {"end column cuts", 11, 9, 11, 22, {"sum", "local"}},
        {"start column 0", 9, 0, 11, 30, {}},
    };
    for (const LocalsCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh method for each case, because the collected locals are added to it as parameters
        // and would otherwise pile up from case to case.
        MethodInfo method(String("extracted"), JavaModifiers());
        file->collectLocalsBefore(c.startLine, c.startColumn, c.endLine, c.endColumn, method);
        std::vector<std::string> names;
        for (int i = 0; i < method.getParameterCount(); ++i)
            names.push_back(text(method.getParameterName(i)));
        EXPECT_EQ(c.parameters, names);
        // Parameter 0 exists only if the case expects any, so the type is not asked for in the
        // empty one.
        if (!c.parameters.empty())
            EXPECT_EQ("int", text(method.getParameterType(0).toString()));
    }
}

// ---------------------------------------------------------------------------------------
// Missing imports

TEST(MissingImportsTest, CandidatesTextsAndFlagsForUsedClassNames)
{
    JdkProject project;
    ASSERT_TRUE(project.isJdkBooted());
    project.write(QStringLiteral("app/Uses.java"), readFixture(fixture("missing/app/Uses.java")));
    // Without imports the file cannot compile: exactly the four names are unknown.
    QString messages;
    EXPECT_FALSE(project.compile(&messages));
    for (const char* name : {"class List", "class ArrayList", "class Map", "class Foo"})
        EXPECT_TRUE(messages.contains(QLatin1String(name))) << name << "\n" << messages.toStdString();
    // The exact count shows that the fixture has no unknown symbol beyond the four names checked
    // above, so the expected import lines cover what is missing.
    EXPECT_EQ(4, messages.count(QLatin1String("cannot find symbol"))) << messages.toStdString();
    project.parseAll();
    SourceFileInfo* file = project.file(QStringLiteral("app/Uses.java"));
    ASSERT_TRUE(file);

    QTemporaryDir logDir;
    // The log goes to a folder of its own, so the counts below see only what is logged from here
    // on. It is opened before the search and read before it is closed.
    LogOpenIn(logDir.path());
    // A non-empty start value shows that the search replaces the text and does not append to it.
    std::string out = "left over";
    const int flags = file->findMissingImports(out);
    QFile log(LogFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    log.close();
    LogClose();

    // Every class of that simple name the project can import, in full-name order; the
    // package-private javax.swing.text.html.Map, the private java.util.Arrays.ArrayList and
    // com.sun.tools.javac.util.List, whose package its module does not export, are left out.
    EXPECT_EQ("import java.awt.List;\n"
              "  import java.util.List;\n"
              "import java.util.ArrayList;\n"
              "import java.util.Map;\n",
              out);
    // The flags of the single names are combined: List has two candidates and is ambiguous, while
    // Foo has none and is not found. ArrayList and Map have one candidate each and add no flag.
    EXPECT_EQ(ImportNameAmbiguous | ImportNameNotFound, flags);
    EXPECT_EQ(1, logged.count("ProjectMaintenance: MISSING: Foo")) << logged.toStdString();
    EXPECT_EQ(0, logged.count("MISSING: List"));

    // The suggestions are only text. The file's own import tables must stay empty after the
    // search.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    EXPECT_TRUE(file->importedClassEntries.empty());
    EXPECT_TRUE(file->onDemandPackages.isEmpty());
}

// The search also works on a file whose imports are complete. It then returns one single-type
// import for each imported class in use, so java.util.* is replaced by lines for List and Map.
TEST(MissingImportsTest, ImportsAlreadyThereAreKeptOnePerUsedClass)
{
    JdkProject project;
    ASSERT_TRUE(project.isJdkBooted());
    project.write(QStringLiteral("app/Kept.java"), readFixture(fixture("missing/app/Kept.java")));
    QString messages;
    ASSERT_TRUE(project.compile(&messages)) << messages.toStdString();
    project.parseAll();
    SourceFileInfo* file = project.file(QStringLiteral("app/Kept.java"));
    ASSERT_TRUE(file);
    ClassEntryRef color;
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        // Checked before the subscript below, which would otherwise insert an empty set for a
        // missing key and leave begin() with nothing to point at.
        ASSERT_EQ(1u, file->importedClassEntries.count(QStringLiteral("java.awt.Color")));
        // Keeps a reference of its own, so the use count can still be asked for after the file has
        // dropped the entry.
        color = file->importedClassEntries[QStringLiteral("java.awt.Color")].begin()->second;
        EXPECT_TRUE(color->isInUse());
    }
    std::string out;
    // The file's own class is used too (flag 4), and the first parts of the dotted import
    // names ("java") are no class names (flag 2); the imported names are found through the
    // single-type import and through java.util.*.
    EXPECT_EQ(ImportNameIsOwnClass | ImportNameSkipped, file->findMissingImports(out));
    EXPECT_EQ("import java.awt.Color;\nimport java.util.List;\nimport java.util.Map;\n", out);
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    EXPECT_FALSE(color->isInUse()) << "the use counts of the old imports are given back";
    EXPECT_TRUE(file->importedClassEntries.empty());

    // The lines replace the file's imports as valid Java.
    std::string source = readFixture(fixture("missing/app/Kept.java"));
    // The range runs from the first "import" to the line break before "public". That line break
    // stays and the new text ends with one too, so a blank line remains between the imports and
    // the class.
    const size_t from = source.find("import");
    const size_t to = source.find("\npublic");
    source.replace(from, to - from, out);
    project.write(QStringLiteral("app/Kept.java"), source);
    EXPECT_TRUE(project.compile(&messages)) << messages.toStdString() << source;
}

TEST(MissingImportsTest, CandidateSearchSkipsNamesThatAreNoClassNames)
{
    JdkProject project;
    ASSERT_TRUE(project.isJdkBooted());
    project.write(QStringLiteral("app/Own.java"), "package app;\n\nclass Own {\n}\n");
    project.write(QStringLiteral("app/Other.java"), "package app;\n\nclass Other {\n}\n");
    project.parseAll();
    SourceFileInfo* file = project.file(QStringLiteral("app/Own.java"));
    ASSERT_TRUE(file);
    const std::pair<const char*, int> cases[] = {
        {"list", ImportNameSkipped},          {"\xc3\x89lan", ImportNameSkipped}, // starts with a non-ASCII capital
        {"_Name", ImportNameSkipped},         {"", ImportNameSkipped},
        {"Own", ImportNameIsOwnClass},        {"Other", ImportNameIsOwnClass},    // the same package
        {"String", 0},                        {"NoSuchClassAnywhere", ImportNameNotFound},
        {"HashMap", 0},                       {"HashMap", 0},                     // a name seen before
    };
    // findImportCandidates is called with the symbols lock held, while findMissingImports is
    // called without it throughout these tests.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // The rows share this one table, so the second HashMap meets an entry that is already there.
    // It must return 0 again and add no second key.
    ImportStatements::ImportedEntries candidates;
    for (const auto& c : cases)
        EXPECT_EQ(c.second, findImportCandidates(*file, String::fromStdString(c.first), candidates)) << c.first;
    // String also returns 0 but leaves no candidate, since java.lang needs no import. A result of
    // 0 therefore does not mean that an import line follows.
    EXPECT_EQ(std::vector<std::string>{"java.util.HashMap"}, keysOf(candidates));
    ImportStatements::releaseEntries(file->importedClassEntries);
    file->importedClassEntries.clear();
}

// A file that was never parsed has no identifiers and no package. The search must cope with both,
// return no flags and still clear the old text.
TEST(MissingImportsTest, NothingToDoWithoutIdentifiers)
{
    SimplePackageOwner owner;
    SourceFileInfoRef file(new SourceFileInfo(&owner, nullptr, PackageInfoRef()));
    std::string out = "stale";
    EXPECT_EQ(0, file->findMissingImports(out));
    EXPECT_EQ("", out);
}

// ---------------------------------------------------------------------------------------
// Classes of a package by flat name and by qualified name

struct ClassLookupCase
{
    const char* package;
    // The binary name without the package: '$' separates nested classes, and a local class carries
    // a number, as in Outer$1Local.
    const char* flatName;
    const char* qualifiedName; // dotted, from the package; empty: a local class, found by flat name only
    // The last part of the name as written in the source. For Odd$Top it is the whole name,
    // because that '$' belongs to the name and separates nothing.
    const char* simpleName;
    bool fromSource;
};

// Nested source classes, a local one, a top-level class whose own name holds '$' and its
// member, and nested classes read from the JDK's class files: each found by its flat name,
// by its name as written, and its entry found again from the class. The package's table
// walks its entries in the order of their flat names' code units, however they are kept: a
// top-level class whose name starts like a nested class's flat name, names beyond Latin-1
// and beyond the 16-bit range.
TEST(ClassLookupTest, NestedClassesAnswerByFlatAndQualifiedName)
{
    JdkProject project;
    ASSERT_TRUE(project.isJdkBooted());
    project.write(QStringLiteral("p/Outer.java"),
                  "package p;\n\npublic class Outer {\n    public static class Inner {\n        public class Deep {\n        }\n    }\n"
                  "    void m() {\n        class Local {\n        }\n    }\n"
                  "    class \xc3\x9c {\n    }\n    class \xf0\x9d\x94\x98 {\n        class \xef\xbd\x95 {\n        }\n    }\n}\n");
    // Chosen for the order of the walk: '$' sorts before '0', so Outer$Inner$Deep comes before
    // Outer$Inner0, although both start with Outer$Inner.
    project.write(QStringLiteral("p/Outer$Inner0.java"), "package p;\n\npublic class Outer$Inner0 {\n}\n");
    // Cutting a flat name at each '$' would go wrong here: Odd$Top$In has to be read as
    // Odd$Top.In, not as Odd.Top.In.
    project.write(QStringLiteral("p/Odd$Top.java"), "package p;\n\npublic class Odd$Top {\n    public static class In {\n    }\n}\n");
    QString messages;
    ASSERT_TRUE(project.compile(&messages)) << messages.toStdString();
    project.parseAll();

    const ClassLookupCase cases[] = {
        {"p", "Outer", "Outer", "Outer", true},
        {"p", "Outer$Inner", "Outer.Inner", "Inner", true},
        {"p", "Outer$Inner$Deep", "Outer.Inner.Deep", "Deep", true},
        {"p", "Outer$1Local", "", "Local", true},
        {"p", "Odd$Top", "Odd$Top", "Odd$Top", true},
        {"p", "Odd$Top$In", "Odd$Top.In", "In", true},
        {"p", "Outer$Inner0", "Outer$Inner0", "Outer$Inner0", true},
        {"p", "Outer$\xc3\x9c", "Outer.\xc3\x9c", "\xc3\x9c", true},
        {"p", "Outer$\xf0\x9d\x94\x98", "Outer.\xf0\x9d\x94\x98", "\xf0\x9d\x94\x98", true},
        {"p", "Outer$\xf0\x9d\x94\x98$\xef\xbd\x95", "Outer.\xf0\x9d\x94\x98.\xef\xbd\x95", "\xef\xbd\x95", true},
        {"java.util", "Map$Entry", "Map.Entry", "Entry", false},
        {"java.util", "AbstractMap$SimpleEntry", "AbstractMap.SimpleEntry", "SimpleEntry", false},
    };
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    for (const ClassLookupCase& c : cases) {
        SCOPED_TRACE(c.flatName);
        PackageInfo* package = project.packageManager().findOrCreatePackage(String(c.package));
        ASSERT_TRUE(package);
        ClassEntryRef entry = package->findEntry(String(c.flatName));
        ASSERT_TRUE(entry);
        ClassInfoRef cls = entry->getClassInfo();
        ASSERT_TRUE(cls);
        EXPECT_EQ(c.simpleName, text(cls->name));
        EXPECT_EQ(c.fromSource, cls->getSourceFile() != nullptr);
        // The way back: from the class to its flat name, and in the next check from the class to
        // the very same entry object.
        EXPECT_EQ(c.flatName, text(cls->getFlatName(&package->classes)));
        EXPECT_EQ(entry.get(), package->findEntryOfClass(cls).get());
        // A local class has no qualified name by which other code could reach it, so the lookup by
        // dotted name is skipped for it.
        if (*c.qualifiedName) {
            EXPECT_EQ(std::string(c.package) + "." + c.qualifiedName, text(cls->qualifiedName.toString()));
            EXPECT_EQ(cls.get(), resolveClassName(package, QualifiedName(String(c.qualifiedName)), nullptr).get());
        }
    }
    PackageInfo* p = project.packageManager().findOrCreatePackage(String("p"));
    // Held as UTF-16 strings because their comparison goes by code units, which is the order the
    // table is expected to keep.
    std::vector<std::u16string> walked;
    for (const auto& entry : p->classes) {
        ClassEntryRef classEntry(entry.second);
        ASSERT_TRUE(classEntry);
        const QString flat = classEntry->getFlatName().toCString();
        walked.push_back(flat.toStdU16String());
        // The key under which the entry is stored has to spell the same flat name that the entry
        // reports.
        EXPECT_TRUE(entry.first.sameText(flat)) << flat.toStdString();
    }
    EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end()));
    // A sorted sequence may still contain repeats. Equal names would stand next to each other, so
    // this rules out an entry that is walked twice.
    EXPECT_EQ(std::adjacent_find(walked.begin(), walked.end()), walked.end());
    // Order and uniqueness would also hold for a walk that leaves entries out, so the flat names
    // expected in p are looked for one by one.
    for (const ClassLookupCase& c : cases)
        if (std::string_view(c.package) == "p")
            EXPECT_NE(std::find(walked.begin(), walked.end(), QString::fromUtf8(c.flatName).toStdU16String()), walked.end()) << c.flatName;
}

} // namespace
