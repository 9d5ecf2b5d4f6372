/*
 * Checks what a source file's symbol model holds after parses of Java text. The tests feed text to
 * a ParsedFile, or straight to SourceFileInfo::parse, then look up classes, members, scopes and
 * nodes and compare them with what the text declares. Several parse a second text on the same
 * object to see which symbols survive, with a DeltaQueue registered around the parse to catch the
 * recorded changes. Others use stop flags, failing owners, threads and the model lock to pin down
 * how a parse ends and what it leaves behind. Tests that read the model while other code could
 * change it take the write lock first, and release it before the next parse needs it.
 */
#include "AnalysisFixtures.h"

#include "analysis/JavaStatement.h"
#include "analysis/JavaTreeParserBase.h"
#include "codemodel/Delta.h"
#include "codemodel/JarReader.h"
#include "foundation/Exception.h"
#include "foundation/KillThreadException.h"
#include "support/ScopedTestClock.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace {

// Gives an empty ref when the file has no class of that name, which several tests use to show that
// a text was not taken in.
ClassInfoRef topClass(SourceFileInfo& file, const char* name)
{
    return ClassInfoRef(file.classes.get(String(name)));
}

// Walks the whole map because get() hands back a single symbol, while overloads share one name.
// The result follows the map's own order, not the order in the source, so callers must not take
// index 0 for the first declaration.
std::vector<MethodInfoRef> methodsNamed(ClassInfo& cls, const char* name)
{
    std::vector<MethodInfoRef> out;
    for (auto& e : cls.methods)
        if (e.second->getSymbolName() == String(name))
            out.push_back(MethodInfoRef(e.second));
    return out;
}

// An archive that does not open and an entry that is not found both give an empty string, so the
// caller can skip its test on a machine without the JDK sources.
std::string javaBaseSource(const char* entry)
{
    JarReader jar(String("/usr/lib/jvm/java-17-openjdk-amd64/lib/src.zip"));
    if (!jar.open() || !jar.locateFile(String(entry)))
        return std::string();
    std::vector<uint8_t> bytes;
    jar.readCurrentEntry(bytes);
    return std::string(bytes.begin(), bytes.end());
}

// Differs from versionTwo by exactly two members, the field gone and the method g. Tests that
// parse one after the other depend on that difference, so change the two texts together.
const char* const versionOne = R"(package p;
class A {
    int kept;
    int gone;
    void f() {}
    void g(int x) {}
    class Inner { void h() {} }
}
)";

const char* const versionTwo = R"(package p;
class A {
    int kept;
    void f() {}
    class Inner { void h() {} }
}
)";

} // namespace

// The refs taken after the first parse keep the old objects alive, so a new object cannot land on
// an old address. Equal pointers therefore prove that the symbol was reused and not rebuilt.
TEST(SourceFileTest, ReparseOfUnchangedTextKeepsEveryObject)
{
    ParsedFile parsed;
    parsed.parseText(versionOne);
    ClassInfoRef a = topClass(*parsed.file, "A");
    ASSERT_TRUE(a);
    LSymbolRef kept = a->fields.get(String("kept"));
    LSymbolRef f = a->methods.get(String("f"));
    LSymbolRef inner = a->innerClasses.get(String("Inner"));
    ASSERT_TRUE(kept && f && inner);
    LSymbolRef h = ClassInfoRef(inner)->methods.get(String("h"));

    parsed.parseText(versionOne);
    ClassInfoRef again = topClass(*parsed.file, "A");
    EXPECT_EQ(a.get(), again.get());
    EXPECT_EQ(kept.get(), again->fields.get(String("kept")).get());
    EXPECT_EQ(f.get(), again->methods.get(String("f")).get());
    EXPECT_EQ(inner.get(), again->innerClasses.get(String("Inner")).get());
    EXPECT_EQ(h.get(), ClassInfoRef(inner)->methods.get(String("h")).get());
    // The reused symbols must carry the declared generation again after the second parse, not some
    // state in between.
    EXPECT_EQ(GenerationDeclared, a->generation);
    EXPECT_EQ(GenerationDeclared, kept->generation);
    EXPECT_EQ(GenerationDeclared, f->generation);
}

TEST(SourceFileTest, RemovedMembersAreRecordedInTheDelta)
{
    ParsedFile parsed;
    parsed.parseText(versionOne);
    ClassInfoRef a = topClass(*parsed.file, "A");
    LSymbolRef gone = a->fields.get(String("gone"));
    LSymbolRef g = a->methods.get(String("g"));
    LSymbolRef f = a->methods.get(String("f"));

    // Registered only after the first parse, so the queue hears of the change from versionOne to
    // versionTwo and not of the first build. The queue is a local object, so it must be taken off
    // the listeners before it goes out of scope.
    DeltaQueue queue;
    addDeltaListener(&queue);
    parsed.parseText(versionTwo);
    removeDeltaListener(&queue);
    DeltaRef delta = queue.pop();
    ASSERT_TRUE(delta);
    EXPECT_TRUE(delta->removed.count(gone));
    EXPECT_TRUE(delta->removed.count(g));
    EXPECT_FALSE(delta->removed.count(f));
    // The ref a dates from the first parse. Looking through it shows that the members were taken
    // out of the same class object, not merely left out of a new one.
    EXPECT_FALSE(a->fields.get(String("gone")));
    EXPECT_FALSE(a->methods.get(String("g")));
    EXPECT_EQ(f.get(), a->methods.get(String("f")).get());
}

TEST(SourceFileTest, StopBeforeTheLocksStillRecordsTheCleanUpInTheDelta)
{
    ParsedFile parsed;
    parsed.parseText(versionOne);
    LSymbolRef a(topClass(*parsed.file, "A"));
    ASSERT_TRUE(a);

    DeltaQueue queue;
    addDeltaListener(&queue);
    // The flag is already up when parse is called, so the new text is never taken in. The model of
    // the earlier parse is still cleared.
    std::atomic<bool> stop{true};
    SourceFileInfo::StopFlags stops{&stop};
    parsed.file->parse(SourceParseInput::fromText(QStringLiteral("Test.java"), TextSnapshot(versionTwo, 4), stops));
    removeDeltaListener(&queue);

    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // Empty although versionTwo declares A too: a stopped parse leaves the file without classes,
    // not with its old ones.
    EXPECT_TRUE(parsed.file->classes.isEmpty());
    DeltaRef delta = queue.pop();
    ASSERT_TRUE(delta);
    EXPECT_TRUE(delta->removed.count(a));
}

TEST(SourceFileTest, VariableArityParameterIsOneMoreDimension)
{
    ParsedFile parsed;
    parsed.parseText("class V { void f() {} void f(String... a) {} void g(int[]... m) {} }");
    ClassInfoRef v = topClass(*parsed.file, "V");
    ASSERT_TRUE(v);
    auto fs = methodsNamed(*v, "f");
    ASSERT_EQ(2u, fs.size());
    // The two overloads may come in either order. If fs[0] has one parameter the index is 0,
    // otherwise 1, and 1 - withParameter then picks the overload without parameters.
    int withParameter = fs[0]->getParameterCount() == 1 ? 0 : 1;
    EXPECT_EQ(0, fs[1 - withParameter]->getParameterCount());
    const JavaType& t = fs[withParameter]->getParameterType(0);
    EXPECT_EQ(1, t.dimensions);
    EXPECT_EQ("String[]", t.toString().toStdString(65001));
    auto gs = methodsNamed(*v, "g");
    ASSERT_EQ(1u, gs.size());
    // The written brackets count first and the ellipsis adds one: String... gives 1, int[]...
    // gives 1 + 1 = 2.
    EXPECT_EQ(2, gs[0]->getParameterType(0).dimensions);
}

// The if has no braces and so no block of its own to hold L. The class must land in the scope of
// the method body, with that body as its parent, and must not be lost.
TEST(SourceFileTest, UnbracedLocalClassGoesToTheEnclosingBlock)
{
    ParsedFile parsed;
    parsed.parseText("class U { void m(boolean c) { int x; if (c) class L { int y; } int z; } }");
    ClassInfoRef u = topClass(*parsed.file, "U");
    ASSERT_TRUE(u);
    MethodInfoRef m(u->methods.get(String("m")));
    ASSERT_TRUE(m);
    JavaStatementBlockRef body(m->getBody());
    ASSERT_TRUE(body);
    ASSERT_TRUE(body->scope);
    ASSERT_EQ(1, body->scope->localClassOrder.size());
    ClassInfoRef l(body->scope->localClassOrder.get(0));
    EXPECT_EQ("L", l->getSymbolName().toStdString(65001));
    EXPECT_EQ(body.get(), l->parent);
    EXPECT_TRUE(l->fields.get(String("y")));
    // The walk went on after the class: the later local is there.
    EXPECT_TRUE(body->scope->localVariables.get(String("z")));
}

TEST(SourceFileTest, BrokenMemberDoesNotRemoveTheMembersAfterIt)
{
    ParsedFile parsed;
    // The initializer of x is missing, which is a syntax error in the middle of the class. One
    // member stands before it and two after it; nothing is asked about x itself, as only recovery
    // matters here.
    parsed.parseText("class B { void f() {} int x = ; void g() {} int y; }");
    ClassInfoRef b = topClass(*parsed.file, "B");
    ASSERT_TRUE(b);
    EXPECT_FALSE(parsed.file->getErrorLists().syntax().empty());
    EXPECT_TRUE(b->methods.get(String("f")));
    EXPECT_TRUE(b->methods.get(String("g")));
    EXPECT_TRUE(b->fields.get(String("y")));
}

// Locals are visible from the position after their declaration only, in the innermost
// statement that declares them.
TEST(SourceFileTest, LocalsAreVisibleAfterTheirDeclaration)
{
    const std::string text = "class S {\n"
                             "  void m(int p) {\n"
                             "    int a = 1;\n"
                             "    for (int i = 0; i < 3; i++) {\n"
                             "      int b = i;\n"
                             "    }\n"
                             "    int c = a;\n"
                             "  }\n"
                             "}\n";
    ParsedFile parsed;
    parsed.parseText(text);
    struct Case
    {
        int line, column;
        std::vector<std::string> visible;
    };
    const std::vector<Case> cases = {
        {3, 5, {}},              // before "int a"
        {4, 5, {"a"}},           // after a, before the for
        {5, 7, {"a", "i"}},      // in the loop body before b (the for holds i)
        {5, 16, {"a", "b", "i"}},
        {7, 5, {"a"}},           // after the loop, before c
        {7, 15, {"a", "c"}},
    };
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    for (const Case& c : cases) {
        std::set<std::string> seen;
        // Goes from the innermost unit at the position out through its parents. Only statements
        // are asked, so the method and the class are passed over, and no expected set names the
        // parameter p.
        for (CodeUnit* unit = parsed.file->findCodeUnitAt(c.line, c.column); unit; unit = unit->parent) {
            if (!dynamic_cast<JavaStatement*>(unit))
                continue;
            // Each statement fills a fresh table, and the names are merged in a set, so a name
            // reported by more than one level counts once.
            SymbolsTable table;
            CodeUnit::VisitedSet visited;
            CodeUnit::VisitedMap map;
            unit->collectSymbols(table, visited, map, c.line, c.column, CodeUnit::KindField, 0, false, 0);
            for (auto& e : table)
                seen.insert(e.second->getSymbolName().toStdString(65001));
        }
        EXPECT_EQ(std::set<std::string>(c.visible.begin(), c.visible.end()), seen) << c.line << ":" << c.column;
    }
}

TEST(SourceFileTest, TabWidthDecidesColumns)
{
    for (int tab : {4, 8}) {
        ParsedFile parsed;
        parsed.parseText("class T {\n\tint f;\n}\n", tab);
        ClassInfoRef t = topClass(*parsed.file, "T");
        ASSERT_TRUE(t);
        FieldInfoRef f(t->fields.get(String("f")));
        ASSERT_TRUE(f);
        // The tab takes the text to column tab + 1 and "int " adds four more: f is at 4 + 1 + 4 =
        // 9 with a width of 4, and at 8 + 1 + 4 = 13 with a width of 8.
        EXPECT_EQ(tab + 1 + 4, f->column) << "tab " << tab;
    }
}

TEST(SourceFileTest, DeclarationKindsGetTheirFlagsAndSupertypes)
{
    ParsedFile parsed;
    parsed.parseText("interface I {} enum E { A } @interface N {} class C extends p.q.B<String> implements I, java.util.List<C> {}");
    ClassInfoRef i = topClass(*parsed.file, "I"), e = topClass(*parsed.file, "E"), n = topClass(*parsed.file, "N"),
                 c = topClass(*parsed.file, "C");
    ASSERT_TRUE(i && e && n && c);
    EXPECT_TRUE(i->modifiers.test(JavaModifiers::Interface));
    EXPECT_EQ("java.lang.Object", i->superclass.toString().toStdString(65001));
    EXPECT_TRUE(e->modifiers.test(JavaModifiers::Enum));
    EXPECT_EQ("java.lang.Enum", e->superclass.toString().toStdString(65001));
    EXPECT_TRUE(isEnumClass(e));
    EXPECT_FALSE(isEnumClass(c));
    // An empty ref is a valid argument and counts as no enum, so callers need not test for it
    // first.
    EXPECT_FALSE(isEnumClass(ClassInfoRef()));
    EXPECT_TRUE(n->modifiers.test(JavaModifiers::Annotation));
    // The type argument is not part of the printed name: B<String> reads as p.q.B, and List<C>
    // below as java.util.List.
    EXPECT_EQ("p.q.B", c->superclass.toString().toStdString(65001));
    ASSERT_EQ(2u, c->interfaces.size());
    EXPECT_EQ("I", c->interfaces[0].toString().toStdString(65001));
    EXPECT_EQ("java.util.List", c->interfaces[1].toString().toStdString(65001));
    // An enum constant is kept as a field of its enum, public and static without the words in the
    // source, and typed by the enum itself.
    FieldInfoRef a(e->fields.get(String("A")));
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->modifiers.test(JavaModifiers::Public) && a->modifiers.test(JavaModifiers::Static));
    EXPECT_EQ("E", a->type.toString().toStdString(65001));
}

TEST(SourceFileTest, DefaultPackageWithoutPackageClause)
{
    ParsedFile parsed;
    parsed.parseText("class D {}");
    // A file without a package clause still gets a package object, one with an empty name. The
    // class name then has no leading dot: D, not .D.
    ASSERT_TRUE(parsed.file->package);
    EXPECT_EQ("", parsed.file->package->getQualifiedName().toString().toStdString(65001));
    EXPECT_EQ("D", topClass(*parsed.file, "D")->qualifiedName.toString().toStdString(65001));
}

// Every class of a file, nested, local or anonymous, is named by its package and the classes
// around it, also after a parse that moves the file to another package.
TEST(SourceFileTest, QualifiedNamesOfNestedLocalAndAnonymousClasses)
{
    const char* const text = R"(package %1;
class Outer {
    class A { class B { interface C {} } }
    void m() {
        class Local { class InLocal {} }
        Runnable r = new Runnable() { public void run() { class InAnonymous {} } };
    }
}
class Second { enum E { X } }
)";
    ParsedFile parsed;
    // The same file moves from p.q to r and back. Names kept from the round before would show up
    // as a wrong prefix in the second or third round.
    for (const char* package : {"p.q", "r", "p.q"}) {
        parsed.parseText(QString::fromLatin1(text).arg(QLatin1String(package)).toStdString());
        QStringList names;
        // Taken after the parse and let go at the end of each round, so that the next parse, which
        // needs this lock itself, finds it free.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        auto check = [&](const ClassInfoRef& cls) {
            const QualifiedName& name = cls->qualifiedName;
            // Rebuilds the name from its printed form. Stored parts and parsed parts must agree in
            // number and text, so a part that itself held a dot would be noticed.
            const QualifiedName written(name.toString());
            EXPECT_TRUE(name == written) << name.toString().toStdString(65001);
            // An ASSERT leaves only the lambda here, not the test. The class would then be missing
            // from names, and the comparison at the end of the round would fail as well.
            ASSERT_EQ(name.size(), written.size());
            for (int i = 0; i < name.size(); ++i)
                EXPECT_EQ(name.at(i).toStdString(65001), written.at(i).toStdString(65001));
            EXPECT_EQ(name.last().toStdString(65001), cls->getSymbolName().toStdString(65001));
            names << name.toString().toCString();
        };
        for (const auto& e : parsed.file->classes)
            check(ClassInfoRef(e.second));
        for (const ClassInfoRef& cls : parsed.file->anonymousClasses)
            check(cls);
        names.sort();
        // A local class is named by the class around its method, without the method: Outer.Local,
        // not Outer.m.Local. The anonymous class has the text of its creation as its name, and
        // classes within it are built on that.
        QStringList expected{"Outer", "Outer.A", "Outer.A.B", "Outer.A.B.C", "Outer.Local", "Outer.Local.InLocal",
                             "Outer.new Runnable()", "Outer.new Runnable().InAnonymous", "Second", "Second.E"};
        for (QString& name : expected)
            name.prepend(QLatin1String(package) + QLatin1Char('.'));
        expected.sort();
        EXPECT_EQ(names.join(QLatin1String(", ")).toStdString(), expected.join(QLatin1String(", ")).toStdString());
    }
}

TEST(SourceFileTest, ParseCountersReportEachParseOnce)
{
    ParsedFile parsed;
    EXPECT_FALSE(parsed.file->hasNewParseResult());
    parsed.file->getParseState().setOpenInEditor(true);
    parsed.file->getParseState().setStandalone(true);
    parsed.parseText("class C {}");
    // Asking uses the result up: the first call after a parse answers true, the next one false
    // until another parse has finished.
    EXPECT_TRUE(parsed.file->hasNewParseResult());
    EXPECT_FALSE(parsed.file->hasNewParseResult());
    // A tick later than the last start can be claimed, but only once. The second claim of the same
    // tick is refused, so two requests for one tick cannot both lead to a parse.
    const uint32_t tick = parsed.file->getParseState().lastParseStartTick() + 100;
    EXPECT_TRUE(parsed.file->claimParseTick(tick));
    EXPECT_FALSE(parsed.file->claimParseTick(tick));
    parsed.file->resetParseCounters();
    EXPECT_EQ(0u, parsed.file->getParseState().lastParseStartTick());
    EXPECT_EQ(0, parsed.file->getParseState().lastParseStartTime());
    // Only the tick and time fields are reset.
    EXPECT_TRUE(parsed.file->getParseState().isOpenInEditor());
    EXPECT_TRUE(parsed.file->getParseState().isStandalone());
    EXPECT_FALSE(SourceFileInfo::isAnyStopFlagSet({}));
}

TEST(SourceFileTest, SecondDocumentParseWithTheSameTickIsStale)
{
    ParsedFile parsed;
    parsed.file->parse(SourceParseInput::fromText(QStringLiteral("A.java"), TextSnapshot("class A {}", 4, 0xFFFFFF00u)));
    // This call also clears the mark of the first parse, so the same question further down speaks
    // only of the second one.
    ASSERT_TRUE(parsed.file->hasNewParseResult());
    // The tick is read back from the state, so the second snapshot matches exactly what the first
    // parse recorded. Its text has an extra field, whose absence shows that the text was dropped.
    const uint32_t sameTick = parsed.file->getParseState().lastParseStartTick();
    parsed.file->parse(
        SourceParseInput::fromText(QStringLiteral("A.java"), TextSnapshot("class A { int more; }", 4, sameTick)));
    EXPECT_FALSE(parsed.file->hasNewParseResult());
    EXPECT_FALSE(topClass(*parsed.file, "A")->fields.get(String("more")));
}

// The editor asks whether the model holds its latest text. A project worker's parse of the file
// on disk that began before the editor took the file over, and ended after it, at the same
// tick (the clock stands still in the tests; on a machine, within one millisecond), read the
// disk's text: it must not pass for the editor's parse, or the editor's own text never gets in.
TEST(SourceFileTest, AParseOfTheFileOnDiskNeverPassesForTheEditorsText)
{
    ScopedTestClock clock(5000);
    const std::string path = std::string(QUENDRAIL_BIN_DIR) + "/../disk-race.java";
    std::ofstream(path, std::ios::binary) << "class D { int onDisk; }";
    ParsedFile parsed(path);
    SourceParseState& state = parsed.file->getParseState();
    std::thread worker;
    {
        // The worker's parse has begun and waits for the model lock when the editor opens.
        SymbolsLockState::WriteLock model(getSymbolsLockState());
        // The worker uses parsed and path by reference, so it has to be joined before either goes
        // out of scope.
        worker = std::thread([&parsed, &path] { parsed.file->parse(SourceParseInput::fromFile(QString::fromStdString(path), 4)); });
        // A parse counts itself as pending before it gets the model lock. Once the count is above
        // zero the worker is inside parse and cannot finish, because this thread holds the lock,
        // so the editor takes over in the middle of the parse.
        while (state.pendingParses() == 0)
            std::this_thread::yield();
        state.setOwnedByEditor(true);
    }
    worker.join();
    const uint32_t editorOpened = uint32_t(clock.now());
    // Two ticks are kept apart: when the last parse began, and how recent the text was that it
    // read. Only the second may answer whether the editor's text is in the model.
    EXPECT_GE(state.lastParseStartTick(), editorOpened) << "the disk parse began at the editor's tick";
    EXPECT_LT(state.lastParsedTextTick(), editorOpened) << "but it did not read the editor's text";
    ASSERT_TRUE(topClass(*parsed.file, "D"));
    EXPECT_TRUE(topClass(*parsed.file, "D")->fields.get(String("onDisk")));

    // A request for the editor's text is not covered by the disk parse either.
    state.setOwnedByEditor(false);
    // Ownership is lifted just before, since a file owned by the editor turns this kind of parse
    // away. The snapshot carries the editor's tick, so now the text tick does reach it.
    parsed.file->parse(SourceParseInput::fromText(QStringLiteral("D.java"), TextSnapshot("class D { int inEditor; }", 4, editorOpened)));
    EXPECT_EQ(state.lastParsedTextTick(), editorOpened);
    EXPECT_TRUE(topClass(*parsed.file, "D")->fields.get(String("inEditor")));

    // An edit stamped after the last parse began is newer than the text that parse read, even
    // when the text's tick ran ahead of the standing clock.
    parsed.file->parse(SourceParseInput::fromText(QStringLiteral("D.java"), TextSnapshot("class D {}", 4, editorOpened + 700)));
    EXPECT_EQ(state.lastParsedTextTick(), editorOpened + 700);
    // The clock still reads 5000 while the last text was stamped 5700. Taking the larger of the
    // clock and the start tick plus one puts the next edit after 5700; the clock alone would make
    // it look older.
    const uint32_t nextEdit = std::max(uint32_t(clock.now()), state.lastParseStartTick() + 1);
    EXPECT_LT(state.lastParsedTextTick(), nextEdit);

    // A reloaded document forgets what was parsed.
    parsed.file->resetParseCounters();
    EXPECT_EQ(state.lastParsedTextTick(), 0u);
    std::remove(path.c_str());
}

TEST(SourceFileTest, EditorOwnedFileIgnoresFullParses)
{
    ParsedFile parsed;
    parsed.file->getParseState().setOwnedByEditor(true);
    parsed.parseText("class O {}");
    EXPECT_FALSE(topClass(*parsed.file, "O"));
    // The parse is refused before it is recorded as begun, so the start tick stays 0.
    EXPECT_EQ(0u, parsed.file->getParseState().lastParseStartTick());
}

TEST(SourceFileTest, Utf16FileIsNotParsed)
{
    const std::string path = std::string(QUENDRAIL_BIN_DIR) + "/../utf16-h7.java";
    // The two bytes are the little-endian UTF-16 byte order mark, but the text after them is plain
    // ASCII. Only the mark keeps X out of the model, so the test fails if the mark is ignored.
    std::ofstream(path, std::ios::binary) << std::string("\xFF\xFE", 2) << "class X {}";
    ParsedFile parsed(path);
    parsed.parseFromDisk();
    EXPECT_FALSE(topClass(*parsed.file, "X"));
    EXPECT_EQ(0u, parsed.file->getParseState().lastParseStartTick());
    std::remove(path.c_str());
}

namespace {

// A package owner that fails while the walk files the package, in one of the ways model
// code fails: a C string, a heap exception, a standard exception.
class FailingOwner : public SimplePackageOwner
{
public:
    explicit FailingOwner(int how) : how(how) {}
    // The three throws have unrelated types: a C string, a pointer to an Exception and an object
    // derived from std::exception. No single typed handler catches them all, so each value of how
    // exercises a different one.
    PackageInfo* findOrCreatePackage(const String& dottedName) override
    {
        if (how == 0)
            throw "Error: accessing uninitialized String";
        if (how == 1)
            throw new Exception(String("heap failure"));
        throw std::runtime_error("standard failure");
    }
    int how;
};

} // namespace

TEST(SourceFileTest, EveryFailureEndsWithParseDone)
{
    for (int how : {0, 1, 2}) {
        // Declared before the file, so it outlives the file, which is given its address.
        FailingOwner owner(how);
        SourceFileInfoRef file(new SourceFileInfo(&owner, nullptr, PackageInfoRef()));
        // There is no try block here: an exception that got out of parse would fail the test. The
        // package clause matters, because filing the package is what calls the owner.
        file->parse(SourceParseInput::fromText(QStringLiteral("A.java"), TextSnapshot("package p; class A {}", 4)));
        EXPECT_TRUE(file->getParseState().doneEvent().isSet()) << how;
        EXPECT_EQ(0, file->getParseState().pendingParses()) << how;
        EXPECT_NE(0u, file->getParseState().lastParseStartTick()) << how;
        // The model lock was given back.
        SymbolsLockState::WriteLock lock(getSymbolsLockState(), 1000);
        EXPECT_TRUE(lock.isLocked());
        // Let go by hand, because the lock object would otherwise keep it until the end of the
        // loop body, through cleanUpSerialized.
        lock.unlock();
        file->cleanUpSerialized();
    }
}

TEST(SourceFileTest, ParseNoticesGoToTheSinkHandedIn)
{
    // Stands before parsed, so it is destroyed after it and the file never holds the address of a
    // dead sink.
    class RecordingSink : public ParseNotificationSink
    {
    public:
        void parseStarted() override { notices.push_back("started"); }
        void parseEnded() override { notices.push_back("ended"); }
        std::vector<std::string> notices;
    } sink;
    ParsedFile parsed;
    parsed.file->setParseNotificationSink(&sink);
    parsed.file->getParseState().setOpenInEditor(true);
    parsed.parseText("class N {}");
    // Only a file open in an editor announces its start; every parse announces its end.
    parsed.file->getParseState().setOpenInEditor(false);
    parsed.parseText("class N {}");
    // Without a sink the notices go nowhere.
    parsed.file->setParseNotificationSink(nullptr);
    parsed.parseText("class N {}");
    // The open file gives two notices, the closed one only its end, and the parse without a sink
    // none, which makes three.
    EXPECT_EQ((std::vector<std::string>{"started", "ended", "ended"}), sink.notices);
}

TEST(SourceFileThreadTest, StopFlagEndsALargeParsePromptly)
{
    const std::string text = javaBaseSource("java.base/java/lang/Character.java");
    if (text.empty())
        GTEST_SKIP() << "no JDK source archive";
    ParsedFile parsed;
    // Gives the model a class and a package first, so that the checks at the end show that the
    // stopped parse cleared them and not that they were never there.
    parsed.parseText("package java.lang; public final class Character {}");
    ASSERT_TRUE(topClass(*parsed.file, "Character"));

    std::atomic<bool> stop{false};
    // Holds the address of stop, not its value. The flag can so be raised while the parse runs,
    // and it must live until the worker is joined.
    SourceFileInfo::StopFlags flags{&stop};
    std::thread worker([&] {
        parsed.file->parse(SourceParseInput::fromText(QStringLiteral("Character.java"), TextSnapshot(text, 4), flags));
    });
    // Stop as soon as the parse has announced itself.
    QElapsedTimer timer;
    timer.start();
    auto pending = [&] { return parsed.file->getParseState().pendingParses(); };
    // Waits for the parse to count itself as pending, so that the flag goes up after the parse has
    // begun. The time limit keeps a parse that never starts from hanging the test.
    while (pending() == 0 && timer.elapsed() < 30000)
        std::this_thread::yield();
    stop = true;
    EXPECT_TRUE(parsed.file->getParseState().doneEvent().wait(60000));
    worker.join();
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    EXPECT_EQ(0, parsed.file->classes.getCount());
    EXPECT_FALSE(parsed.file->package);
    EXPECT_EQ(0, parsed.file->getParseState().pendingParses());
}

namespace {

// The references a tree node has, not counting the probe's own.
unsigned referencesTo(const antlr::RefAST& node)
{
    // getRef raises the count for the pointer it returns, hence the minus one, and decrement takes
    // that reference back. The caller's own reference keeps the count above zero, so decrement
    // cannot be the one that should free the node.
    antlr::ASTRef* ref = antlr::ASTRef::getRef(node.get());
    const unsigned count = ref->count - 1;
    ref->decrement();
    return count;
}

} // namespace

TEST(SourceFileThreadTest, AParseLeavesItsTreeToTheModelBeforeTheLockIsFree)
{
    // A tree's reference counts are not atomic. Once a parse gives the model lock back only
    // the model may hold its nodes: a reference the parse still held would be dropped while
    // the next parse of the file, on another thread, clears the node index.
    class CountingSink : public ParseNotificationSink
    {
    public:
        explicit CountingSink(SourceFileInfo& file) : file(file) {}
        void parseStarted() override {}
        // Zero stands for a parse that left no tree, so the test can tell that case from a real
        // count.
        void parseEnded() override { atEnd = file.astRoots.empty() ? 0 : referencesTo(file.astRoots.front()); }
        SourceFileInfo& file;
        unsigned atEnd = 0;
    };
    ParsedFile parsed;
    CountingSink sink(*parsed.file);
    parsed.file->setParseNotificationSink(&sink);
    parsed.parseText("package p;\nclass A { int f; void m() { f = 1; } }\n");
    // This sink is declared after parsed and dies before it, so it has to be detached while it
    // still exists.
    parsed.file->setParseNotificationSink(nullptr);
    ASSERT_FALSE(parsed.file->astRoots.empty());
    EXPECT_NE(0u, sink.atEnd);
    // The same count must hold at the end notice and after parse has returned. One reference still
    // held by the parse at the notice would make atEnd larger by one.
    EXPECT_EQ(referencesTo(parsed.file->astRoots.front()), sink.atEnd);
}

TEST(SourceFileThreadTest, AMethodThatOutlivesTheModelsReferenceGoesUnderTheModelLock)
{
    // A window or task that still holds a method when a parse removes it drops the last
    // reference on its own thread. Its parameters leave the member index, which loaders and
    // parses share, and its nodes (whose counts are not atomic) go: both under the model lock.
    // Here another thread holds the lock while the method goes; the index must not change
    // before that thread lets the lock go.
    ParsedFile parsed;
    parsed.parseText("class A {\n  void g(int y) { y = 1; }\n}\n");
    LSymbolRef method;
    {
        // Held only in this inner block, so that the lock is free again for the parse that
        // follows.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        for (const auto& entry : parsed.file->classes)
            if (auto* cls = dynamic_cast<ClassInfo*>(entry.second.get()))
                for (const LSymbolRef& member : cls->getMethods())
                    if (member->name.toCString() == QLatin1String("g"))
                        method = member;
    }
    ASSERT_TRUE(method);
    parsed.parseText("class A {\n  void h(int y) { y = 1; }\n}\n");
    // The local ref must be the last one. Otherwise clearing it below would destroy nothing, and
    // the index would stay the same for the wrong reason.
    ASSERT_EQ(1, method.useCount()); // the model let it go
    const SymbolsTable& index = getGlobalMemberIndex();
    std::atomic<bool> held{false};
    std::atomic<bool> dropping{false};
    int countAtStart = 0;
    int countAtEnd = 0;
    std::thread holder([&] {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        countAtStart = index.getCount();
        held = true;
        while (!dropping)
            std::this_thread::yield();
        // Gives the main thread time to drop the method while the lock is still held. A removal
        // that did not wait for the lock would show up as a different countAtEnd.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        countAtEnd = index.getCount();
    });
    while (!held)
        std::this_thread::yield();
    // Must come before the ref is cleared. Clearing waits for the lock, and the holder gives the
    // lock up only after it has seen this flag, so the other order would leave both threads
    // waiting for each other.
    dropping = true;
    method = LSymbolRef();
    holder.join();
    EXPECT_EQ(countAtStart, countAtEnd);
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    EXPECT_LT(index.getCount(), countAtStart); // the parameter did leave the index
}

TEST(SourceFileTest, NodeIndexFindsIdentifiersByLineAndColumn)
{
    ParsedFile parsed;
    parsed.parseText("class F {\n  int value;\n  void m() { value = value + 1; }\n}\n");
    // The letters of value fill columns 7 to 11. Column 12, right behind the last letter, still
    // finds it, as a caret there would expect, while column 6 in front of it does not.
    for (int column = 7; column <= 12; ++column) {
        antlr::RefAST node = parsed.file->findAstNodeAt(2, column, true);
        ASSERT_TRUE(node) << column;
        EXPECT_EQ("value", node->getText());
    }
    EXPECT_FALSE(parsed.file->findAstNodeAt(2, 6, true));
    EXPECT_FALSE(parsed.file->findAstNodeAt(9, 1, true));
    // Two identifiers on one line: the one whose span holds the column.
    antlr::RefAST second = parsed.file->findAstNodeAt(3, 22, true);
    ASSERT_TRUE(second);
    EXPECT_EQ(22, asTNode(second)->getColumn());
    EXPECT_FALSE(parsed.file->assignmentNodes.empty());
}

TEST(SourceFileTest, LongOperatorChainIsWalkedWithoutDeepRecursion)
{
    std::string expression = "\"s\"";
    // Each + takes the expression so far as its left operand, so the tree gets 5000 levels deep on
    // one side. A walk with one call per level would need as many stack frames.
    for (int i = 0; i < 5000; ++i)
        expression += " + x";
    ParsedFile parsed;
    parsed.parseText("class L { int x; String s = " + expression + "; void after() {} }");
    ClassInfoRef l = topClass(*parsed.file, "L");
    ASSERT_TRUE(l);
    // The method stands behind the long initializer, so finding it shows that the walk came back
    // out and went on.
    EXPECT_TRUE(l->methods.get(String("after")));
    // Every operand reached the node index.
    size_t identifiers = 0;
    for (const auto& entry : parsed.file->identifierNodes)
        identifiers += entry.second.size();
    // At least, not exactly: the index may hold other identifiers of the class besides the 5000
    // uses of x.
    EXPECT_GE(identifiers, 5000u);
}

TEST(SourceFileTest, DeltasTellOfMembersNotOfLocalVariables)
{
    ParsedFile parsed;
    DeltaQueue queue;
    addDeltaListener(&queue);
    parsed.parseText("class L {\n    int count;\n    void f() {\n        String s = \"x\";\n        int n = s.length();\n    }\n}\n");
    parsed.parseText("class L {\n    int count;\n    void f() {\n        String s = \"y\";\n    }\n    void g() {}\n}\n");
    removeDeltaListener(&queue);
    DeltaRef delta = queue.pop();
    ASSERT_TRUE(delta);
    QStringList added;
    // Despite its name, the list takes in all three sets. The test asks only whether a symbol is
    // mentioned at all: s stays with a new value and n disappears, yet neither may show up.
    for (const Delta::SymbolSet* set : {&delta->added, &delta->changed, &delta->removed})
        for (const LSymbolRef& symbol : *set)
            added << symbol->getSymbolName().toCString();
    EXPECT_TRUE(added.contains(QStringLiteral("count")));
    EXPECT_TRUE(added.contains(QStringLiteral("g")));
    EXPECT_FALSE(added.contains(QStringLiteral("s")));
    EXPECT_FALSE(added.contains(QStringLiteral("n")));
}
