// Scope lookup and the expression type record over a small model built the way source
// analysis declares it, with the JDK's classes on the boot class path.

#include "CodeModelFixtures.h"

#include "codemodel/ClassEntry.h"
#include "codemodel/ExpressionType.h"
#include "codemodel/LookupMemo.h"
#include "codemodel/ScopeLookup.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

JavaModifiers mods(std::initializer_list<int> codes)
{
    JavaModifiers m;
    for (int code : codes)
        m.set(code);
    return m;
}

class ScopeLookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fixtures::ensureJdkBooted());
        manager = std::make_unique<PackageManager>(nullptr);
        lock = std::make_unique<SymbolsLockState::WriteLock>(getSymbolsLockState());
        package = manager->registerSourcePackage(QStringLiteral("s"), QStringLiteral("/nowhere/src"));
        a = makeClass("A", nullptr, false);
        b = makeClass("B", "A", false);
        // class A { int x; static int S; int early = later; static int laterStatic; int later;
        //           static void sm() {} void im() {} void im(int i) {} static void im(String s) {} A() {} }
        x = field(a, "x", 3, 9, false);
        staticS = field(a, "S", 4, 16, true);
        early = field(a, "early", 5, 9, false);
        field(a, "later", 6, 9, false);
        field(a, "laterStatic", 7, 16, true);
        sm = method(a, "sm", true, {});
        im = method(a, "im", false, {});
        method(a, "im", false, {"int"});
        method(a, "im", true, {"String"});
        method(a, "<init>", false, {});
        // class B extends A { int y; void im() {} void bm(int x) {} }
        field(b, "y", 12, 9, false);
        method(b, "im", false, {});
        bm = method(b, "bm", false, {});
        parameter = FieldInfoRef(new FieldInfo(String("x"), JavaModifiers(), JavaType(JavaType::Int)));
        bm->addParameter(parameter, true);
    }
    void TearDown() override
    {
        lock.reset();
        manager.reset();
    }

    ClassInfoRef makeClass(const char* name, const char* superName, bool isEnum)
    {
        ClassInfoRef cls(isEnum ? new EnumInfo() : new ClassInfo());
        cls->setName(String(name));
        cls->fromClassFile = 0;
        cls->setQualifiedName(QualifiedName(String(QStringLiteral("s.") + QLatin1String(name))));
        if (superName)
            cls->setSuperclassName(QualifiedName(String(superName)));
        return package->registerSourceClass(cls);
    }
    FieldInfoRef field(const ClassInfoRef& cls, const char* name, int line, int column, bool isStatic)
    {
        FieldInfoRef f(new FieldInfo(String(name), isStatic ? mods({JavaModifiers::Static}) : JavaModifiers(), JavaType(JavaType::Int)));
        f->line = line;
        f->column = column;
        f->generation = GenerationDeclared;
        return FieldInfoRef(cls->addField(LSymbolRef(f)));
    }
    MethodInfoRef method(const ClassInfoRef& cls, const char* name, bool isStatic, std::initializer_list<const char*> parameterTypes)
    {
        MethodInfoRef m(new MethodInfo(String(name), isStatic ? mods({JavaModifiers::Static}) : JavaModifiers()));
        m->setResultType(JavaType(JavaType::Void));
        for (const char* type : parameterTypes)
            m->newParameter(JavaModifiers(), String("p"), JavaType::fromString(String(type)));
        m->generation = GenerationDeclared;
        return MethodInfoRef(cls->addMethod(LSymbolRef(m)));
    }
    LSymbolRef find(CodeUnit* from, const char* name, int kinds, bool walkOut = true, int line = 0, int column = 0, int mode = 0)
    {
        LSymbolRef out;
        return lookupIdentifier(mode, out, nullptr, from, line, column, String(name), kinds, walkOut);
    }

    std::unique_ptr<PackageManager> manager;
    std::unique_ptr<SymbolsLockState::WriteLock> lock;
    PackageInfoRef package;
    ClassInfoRef a, b;
    FieldInfoRef x, early, staticS, parameter;
    MethodInfoRef sm, im, bm;
};

TEST_F(ScopeLookupTest, StaticContextHidesInstanceMembers)
{
    EXPECT_FALSE(find(sm.get(), "x", CodeUnit::KindField));
    EXPECT_TRUE(find(sm.get(), "S", CodeUnit::KindField));
    EXPECT_EQ(find(im.get(), "x", CodeUnit::KindField).get(), x.get());

    // With a result table the instance overloads are left out and the static one answers.
    SymbolsTable results;
    LSymbolRef out;
    lookupIdentifier(0, out, &results, sm.get(), 0, 0, String("im"), CodeUnit::KindMethod, true);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->isStatic());
    EXPECT_EQ(results.getCount(), 1);

    // From an instance method every overload of the hierarchy, each signature once.
    SymbolsTable all;
    lookupIdentifier(0, out, &all, bm.get(), 0, 0, String("im"), CodeUnit::KindMethod, true);
    EXPECT_EQ(all.getCount(), 3);
}

TEST_F(ScopeLookupTest, InheritanceAndTheOutwardWalk)
{
    // A class adds its supertypes before its parent: inherited members need no outward walk.
    EXPECT_EQ(find(b.get(), "x", CodeUnit::KindField, false).get(), x.get());
    // java.lang is reached only with the outward walk, and only for classes.
    EXPECT_FALSE(find(b.get(), "String", CodeUnit::KindClass, false));
    LSymbolRef string = find(b.get(), "String", CodeUnit::KindClass, true);
    ASSERT_TRUE(string);
    EXPECT_EQ(ClassInfoRef(string)->qualifiedName.toString().toCString(), QStringLiteral("java.lang.String"));
    EXPECT_FALSE(find(b.get(), "String", CodeUnit::KindField, true));
    // Member lookup (mode 5) only from the class itself.
    EXPECT_TRUE(find(b.get(), "y", CodeUnit::KindField, true, 0, 0, 5));
    EXPECT_FALSE(find(bm.get(), "y", CodeUnit::KindField, true, 0, 0, 5));
}

TEST_F(ScopeLookupTest, InnerDeclarationWins)
{
    // The parameter x of bm hides A's field x (smaller scope order).
    LSymbolRef found = find(bm.get(), "x", CodeUnit::KindField);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->parent, static_cast<CodeUnit*>(bm.get()));
}

TEST_F(ScopeLookupTest, ACommonNameFindsWhatARareOneWould)
{
    // Hundreds of unrelated classes share the names: a lookup then takes the listed scopes'
    // entries from the index instead of walking all of the name's, and must answer alike.
    for (int i = 0; i < 300; ++i) {
        const QByteArray name = "N" + QByteArray::number(i);
        ClassInfoRef noise = makeClass(name.constData(), nullptr, false);
        field(noise, "x", 2, 9, i % 2 == 0);
        method(noise, "im", i % 3 == 0, {});
        method(noise, "sm", true, {});
    }
    EXPECT_EQ(find(bm.get(), "x", CodeUnit::KindField)->parent, static_cast<CodeUnit*>(bm.get())) << "the parameter";
    EXPECT_EQ(find(im.get(), "x", CodeUnit::KindField).get(), x.get());
    EXPECT_EQ(find(b.get(), "x", CodeUnit::KindField, false).get(), x.get());
    EXPECT_FALSE(find(sm.get(), "x", CodeUnit::KindField));
    EXPECT_EQ(find(b.get(), "sm", CodeUnit::KindMethod).get(), sm.get());

    SymbolsTable statics;
    LSymbolRef out;
    lookupIdentifier(0, out, &statics, sm.get(), 0, 0, String("im"), CodeUnit::KindMethod, true);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->isStatic());
    EXPECT_EQ(out->parent, static_cast<CodeUnit*>(a.get()));
    EXPECT_EQ(statics.getCount(), 1);
    SymbolsTable all;
    lookupIdentifier(0, out, &all, bm.get(), 0, 0, String("im"), CodeUnit::KindMethod, true);
    EXPECT_EQ(all.getCount(), 3);
    for (const auto& entry : all)
        EXPECT_TRUE(entry.second->parent == a.get() || entry.second->parent == b.get());
    // B's own im() comes before A's: the class adds itself before its supertypes.
    EXPECT_EQ(out->parent, static_cast<CodeUnit*>(b.get()));
}

TEST_F(ScopeLookupTest, ForwardReferencesOfFieldInitialisers)
{
    // "int early = later;" on line 5 does not see later (line 6), but sees laterStatic.
    EXPECT_FALSE(find(early.get(), "later", CodeUnit::KindField, true, 5, 21));
    EXPECT_TRUE(find(early.get(), "laterStatic", CodeUnit::KindField, true, 5, 21));
    EXPECT_TRUE(find(early.get(), "later", CodeUnit::KindField, true, 0, 0));
    EXPECT_TRUE(find(early.get(), "x", CodeUnit::KindField, true, 5, 21));
}

TEST_F(ScopeLookupTest, RememberedScopesAnswerAsFreshOnes)
{
    // A check remembers lookup scopes: a variable's are its own entry over its parent's
    // remembered ones. Asked in this order, the instance field's question remembers A's
    // scopes before the static field asks (from a static context, which must not borrow
    // them), and the parameter asks over bm's.
    struct Case
    {
        const char* what;
        CodeUnit* from;
        const char* name;
        int kinds;
        int line, column;
        LSymbol* expected;
    };
    const Case cases[] = {
        {"instance field sees a field", early.get(), "x", CodeUnit::KindField, 5, 21, x.get()},
        {"not a later one", early.get(), "later", CodeUnit::KindField, 5, 21, nullptr},
        {"a static method", early.get(), "sm", CodeUnit::KindMethod, 0, 0, sm.get()},
        {"static field, instance field", staticS.get(), "x", CodeUnit::KindField, 4, 20, nullptr},
        {"static field, static method", staticS.get(), "sm", CodeUnit::KindMethod, 4, 20, sm.get()},
        {"parameter shadows the field", parameter.get(), "x", CodeUnit::KindField, 0, 0, parameter.get()},
        {"instance field, again", early.get(), "x", CodeUnit::KindField, 5, 21, x.get()},
    };
    LSymbolRef string = find(early.get(), "String", CodeUnit::KindClass);
    ASSERT_TRUE(string) << "java.lang after the file's scopes";
    auto askAll = [&](const char* round) {
        SCOPED_TRACE(round);
        {
            LookupMemo memo;
            for (const Case& c : cases) {
                SCOPED_TRACE(c.what);
                EXPECT_EQ(find(c.from, c.name, c.kinds, true, c.line, c.column).get(), c.expected);
            }
            EXPECT_EQ(find(parameter.get(), "String", CodeUnit::KindClass).get(), string.get());
            EXPECT_FALSE(memo.isEmpty());
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(find(c.from, c.name, c.kinds, true, c.line, c.column).get(), c.expected) << "without a memo";
        }
    };
    askAll("rare names");
    // Common names go through the listed scopes' entries of the index, the layers' together.
    for (int i = 0; i < 300; ++i) {
        ClassInfoRef noise = makeClass(("M" + QByteArray::number(i)).constData(), nullptr, false);
        field(noise, "x", 2, 9, i % 2 == 0);
        method(noise, "sm", true, {});
    }
    askAll("common names");
}

TEST_F(ScopeLookupTest, InheritedMembersOfSupertypesStillToLoad)
{
    // Each class extends a library class whose own superclass declares the name and is read
    // on first use: until a lookup lists the supertypes, no member of that name is in the
    // member index, and the first lookup must find it all the same. A second unit of the
    // class asks over the class's remembered part. The class-path library is new to this
    // process; the JDK's classes are unread in a process of their own (as ctest runs tests).
    QTemporaryDir library;
    QString messages;
    ASSERT_TRUE(fixtures::compileSources(library.path(),
                                         {
                                             {QStringLiteral("lazy/Base.java"), "package lazy; public class Base { public int inheritedOnlyHere() { return 1; } }"},
                                             {QStringLiteral("lazy/Mid.java"), "package lazy; public class Mid extends Base { }"},
                                         },
                                         &messages))
        << messages.toStdString();
    const QString jar = library.path() + QStringLiteral("/lazy.jar");
    ASSERT_TRUE(fixtures::makeJar(jar, library.path() + QStringLiteral("/classes"), {QStringLiteral("lazy")}));
    lock.reset();
    manager->setClassPath({jar}, PackageManager::ClassPathList);
    fixtures::waitForLoads(*manager);
    lock = std::make_unique<SymbolsLockState::WriteLock>(getSymbolsLockState());

    struct Case
    {
        const char* what;
        const char* superName;
        const char* name;
        const char* owner;
        bool remembered;
        int mode;
        bool newToProcess;
    };
    const Case cases[] = {
        {"class path, from methods, remembered", "lazy.Mid", "inheritedOnlyHere", "lazy.Base", true, 0, true},
        {"class path, members of the class", "lazy.Mid", "inheritedOnlyHere", "lazy.Base", true, LookupMembers, false},
        {"JDK, from methods, remembered", "java.util.logging.ConsoleHandler", "getErrorManager", "java.util.logging.Handler", true, 0, false},
        {"JDK, from methods, fresh", "java.sql.Timestamp", "getTimezoneOffset", "java.util.Date", false, 0, false},
        {"JDK, members of the class, remembered", "java.util.jar.JarOutputStream", "closeEntry", "java.util.zip.ZipOutputStream", true,
         LookupMembers, false},
    };
    int classes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.newToProcess) {
            ASSERT_FALSE(getGlobalMemberIndex().get(String(c.name))) << "the declaring class is read already";
        }
        ClassInfoRef cls = makeClass(("H" + QByteArray::number(++classes)).constData(), c.superName, false);
        MethodInfoRef first = method(cls, "first", false, {});
        MethodInfoRef second = method(cls, "second", false, {"int"});
        std::unique_ptr<LookupMemo> memo = c.remembered ? std::make_unique<LookupMemo>() : nullptr;
        const std::vector<CodeUnit*> from = c.mode == LookupMembers ? std::vector<CodeUnit*>{cls.get(), cls.get()}
                                                                    : std::vector<CodeUnit*>{first.get(), second.get()};
        for (CodeUnit* unit : from) {
            LSymbolRef found = find(unit, c.name, CodeUnit::KindMethod, true, 0, 0, c.mode);
            ASSERT_TRUE(found);
            ClassInfo* owner = found->getEnclosingClass();
            ASSERT_TRUE(owner);
            EXPECT_EQ(owner->qualifiedName.toString().toCString().toStdString(), c.owner);
        }
    }
}

TEST_F(ScopeLookupTest, AnotherHoldBetweenForgetsTheSharedClassScopes)
{
    // class C { int z; } becomes B's superclass while another thread holds the model (as a
    // re-parse re-walks a class): the memo, kept over breaks nobody else came into, must
    // list B's scopes anew after this one.
    ClassInfoRef c = makeClass("C", nullptr, false);
    FieldInfoRef z = field(c, "z", 2, 9, false);
    LookupMemo memo;
    EXPECT_FALSE(find(bm.get(), "z", CodeUnit::KindField));
    EXPECT_EQ(find(bm.get(), "S", CodeUnit::KindField).get(), staticS.get());
    auto pause = [&](const std::function<void()>& elsewhere) {
        memo.noteRelease();
        lock.reset();
        std::thread other([&] {
            if (elsewhere) {
                SymbolsLockState::WriteLock hold(getSymbolsLockState());
                elsewhere();
            }
        });
        other.join();
        lock = std::make_unique<SymbolsLockState::WriteLock>(getSymbolsLockState());
        memo.noteRetake();
    };
    pause(nullptr);
    EXPECT_FALSE(memo.isEmpty()) << "a break nobody came into keeps what is remembered";
    pause([&] { b->setSuperclassName(QualifiedName(String("C"))); });
    EXPECT_TRUE(memo.isEmpty());
    EXPECT_EQ(find(bm.get(), "z", CodeUnit::KindField).get(), z.get());
    EXPECT_FALSE(find(bm.get(), "S", CodeUnit::KindField));
    EXPECT_EQ(find(bm.get(), "x", CodeUnit::KindField).get(), parameter.get());
}

TEST_F(ScopeLookupTest, KindTestTable)
{
    struct Case
    {
        int symbolKind, wanted;
        bool resolved, expected;
    };
    const Case cases[] = {
        {CodeUnit::KindField, 7, true, true},
        {CodeUnit::KindMethod, 1, true, false},
        {CodeUnit::KindClass | CodeUnit::KindInterface, 4, true, true},
        {CodeUnit::KindClass | CodeUnit::KindInterface, 4 | 0x10, true, true},
        {CodeUnit::KindClass, 4 | 0x10, true, false},
        {CodeUnit::KindClass | CodeUnit::KindInterface, 4 | 0x10 | 8, true, false}, // inverted: no interfaces
        {CodeUnit::KindClass, 4 | 0x10 | 8, true, true},
        {CodeUnit::KindClass, 4 | 0x40, false, true}, // an unloaded stub passes as a class
    };
    for (const Case& c : cases)
        EXPECT_EQ(kindMatches(c.symbolKind, c.wanted, c.resolved), c.expected) << c.symbolKind << " " << c.wanted;
}

TEST_F(ScopeLookupTest, VisibleSymbols)
{
    SymbolsTable visible;
    collectVisibleSymbols(b.get(), visible, 0, 0, 7, 0, false, 2);
    EXPECT_TRUE(visible.get(String("x")));
    EXPECT_TRUE(visible.get(String("y")));
    EXPECT_TRUE(visible.get(String("bm")));
    EXPECT_FALSE(visible.get(String("<init>")));
    // im() of B overrides im() of A: one entry per signature; the two other overloads stay.
    int ims = 0;
    auto range = visible.equalRange(String("im"));
    for (auto it = range.first; it != range.second; ++it)
        ++ims;
    EXPECT_EQ(ims, 3);
}

TEST_F(ScopeLookupTest, ExpressionTypeSelections)
{
    // "abc".length
    ExpressionType e;
    e.origin = CodeUnitRef(im.get());
    e.setContext(im.get(), ExpressionType::OrdinaryAccess);
    e.typeStringLiteral();
    EXPECT_EQ(e.state, ExpressionType::ClassValue);
    ASSERT_TRUE(ClassInfoRef(e.denoted));
    e.enterMemberScope();
    EXPECT_EQ(e.lookupOptions, ExpressionType::ValueAccess);
    e.applySelector(String("length"));
    ASSERT_TRUE(e.denoted);
    EXPECT_EQ(e.denoted->getKind(), CodeUnit::KindMethod);

    // Math.abs: Math is a class name, so static access.
    ExpressionType m;
    m.origin = CodeUnitRef(im.get());
    m.setContext(im.get(), ExpressionType::OrdinaryAccess);
    m.applySelector(String("Math"));
    ASSERT_TRUE(ClassInfoRef(m.denoted));
    m.enterMemberScope();
    EXPECT_EQ(m.lookupOptions, ExpressionType::StaticAccess);
    m.applySelector(String("abs"));
    ASSERT_TRUE(m.denoted);

    // this in a static method gives no class; in an instance method the enclosing class.
    ExpressionType t;
    t.setContext(sm.get(), ExpressionType::OrdinaryAccess);
    t.typeThisOrSuper(ExpressionType::This);
    EXPECT_FALSE(t.denoted);
    ExpressionType u;
    u.setContext(bm.get(), ExpressionType::OrdinaryAccess);
    u.typeThisOrSuper(ExpressionType::Super);
    EXPECT_EQ(u.denoted.get(), static_cast<LSymbol*>(b.get()));
    u.enterMemberScope(); // super: members of A
    EXPECT_EQ(u.context.get(), static_cast<CodeUnit*>(a.get()));
}

TEST_F(ScopeLookupTest, ArraysAndIndexing)
{
    ExpressionType e;
    JavaType ints(JavaType::Int);
    ints.dimensions = 1;
    e.setType(ints, im.get());
    e.enterMemberScope();
    e.applySelector(String("length"));
    ASSERT_TRUE(e.denoted);
    EXPECT_EQ(e.denoted.get(), getGlobalSymbolsDatabase().getArrayClass()->fields.get(String("length")).get());

    ExpressionType i;
    i.setType(ints, im.get());
    i.applyIndex();
    EXPECT_EQ(i.type.kind, JavaType::Int);
    EXPECT_EQ(i.type.dimensions, 0);
    EXPECT_TRUE(i.hasFlag(ExpressionType::HasType));
    i.applyIndex();
    EXPECT_FALSE(i.hasFlag(ExpressionType::HasType));
}

TEST_F(ScopeLookupTest, EnumMembersAreAddedOnce)
{
    ClassInfoRef e = makeClass("E", nullptr, true);
    ASSERT_TRUE(dynamic_cast<EnumInfo*>(e.get()));
    for (int pass = 0; pass < 3; ++pass) {
        ExpressionType t;
        t.setContext(im.get(), ExpressionType::OrdinaryAccess);
        t.setSymbol(LSymbolRef(e));
        t.enterMemberScope();
    }
    auto count = [](SymbolsTable& table, const char* name) {
        auto range = table.equalRange(String(name));
        return int(std::distance(range.first, range.second));
    };
    EXPECT_EQ(count(e->methods, "values"), 1);
    EXPECT_EQ(count(e->methods, "valueOf"), 1);
    LSymbolRef values = e->methods.get(String("values"));
    EXPECT_EQ(dynamic_cast<MethodInfo*>(values.get())->resultType.dimensions, 1);
}

} // namespace
