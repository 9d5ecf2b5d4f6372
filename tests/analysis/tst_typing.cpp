// Expression typing and the symbol at a node over a small fixture project parsed against
// this JDK: locals, parameters, this.x, chains, static calls, overloads, constructors,
// super(...), package prefixes, class literals and JDK classes.

#include "JdkProjectFixture.h"
#include "TypingTestSupport.h"

#include "analysis/ExpressionTyping.h"
#include "analysis/SymbolAtNode.h"

#include "JavaTokenTypes.hpp"

#include <gtest/gtest.h>

namespace {

using typingtest::describe;

// Tries the project fixture itself on two small files, from writing through compiling and parsing
// to finding marked nodes, since the suites below build on the same steps.
TEST(JdkProjectFixtureTest, ParsesCompilesAndFindsMarkedNodes)
{
    jdkproject::JdkProject project;
    ASSERT_TRUE(project.isJdkBooted());
    project.write(QStringLiteral("p/A.java"), "package p;\n\npublic class A {\n    int x;\n    String s = String.valueOf(x);\n}\n");
    // B extends a class of another package, so compilation succeeds only if both files are
    // compiled together and A is public.
    project.write(QStringLiteral("q/B.java"), "package q;\n\nclass B extends p.A {\n}\n");
    QString messages;
    ASSERT_TRUE(project.compile(&messages)) << messages.toStdString();
    project.parseAll();
    SourceFileInfo* a = project.file(QStringLiteral("p/A.java"));
    ASSERT_TRUE(a);
    // Line and column count from 1. In "    String s = String.valueOf(x);" the second String takes
    // columns 16 to 21 and the dot 22, so valueOf starts at 23.
    EXPECT_EQ(std::make_pair(5, 23), project.position(QStringLiteral("p/A.java"), "String.|valueOf"));
    antlr::RefAST node = project.node(QStringLiteral("p/A.java"), "String.|valueOf");
    ASSERT_TRUE(node);
    EXPECT_EQ("valueOf", node->getText());
    EXPECT_EQ("x", project.node(QStringLiteral("p/A.java"), "int |x")->getText());
    // Text that does not occur in the file gives an empty node, which is why the tables below
    // assert the node before using it.
    EXPECT_FALSE(project.node(QStringLiteral("p/A.java"), "absent"));

    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    ASSERT_TRUE(a->package);
    EXPECT_EQ(QStringLiteral("p"), a->package->getQualifiedName().toString().toCString());
    EXPECT_TRUE(a->classes.get(String("A")));
    // Project classes and JDK classes are found through the same package manager, by their
    // qualified names.
    EXPECT_TRUE(project.packageManager().findClassByName(QStringLiteral("p.A")));
    EXPECT_TRUE(project.packageManager().findClassByName(QStringLiteral("q.B")));
    EXPECT_TRUE(project.packageManager().findClassByName(QStringLiteral("java.util.ArrayList")));
}

// One project for the whole suite: the JDK boot and the parse are the slow part.
struct TypingTestData
{
    static QString folder() { return QStringLiteral(QUENDRAIL_TEST_DATA "/typing/resolution"); }
};

// The project is shared by the tests of the suite, so a test here should read it and leave it
// unchanged.
class TypingTest : public jdkproject::ProjectSuite<TypingTestData>
{
protected:
    // Finds the node at the '|' of a marked piece of source. The mark is not part of the source
    // text; the characters around it are.
    static antlr::RefAST at(const char* marked, const char* file = "p/Foo.java")
    {
        return project->node(QString::fromLatin1(file), marked);
    }
};

// One query and its answer. The expected text "null" stands for no symbol, which can go together
// with isPackage being true, as for the leading "java" of java.util.List.
struct ResolutionCase
{
    const char* marked; // the node is at '|'
    const char* expected;
    bool isPackage = false;
};

TEST_F(TypingTest, ReferencedSymbolsOfTheResolutionTable)
{
    // Arguments need not match a parameter exactly: f(1) resolves to f(long) and g('a') to g(int).
    // The same choice decides what follows a call, so pick(1) leads to a field of Foo and
    // pick("a") to a method of String.
    const ResolutionCase cases[] = {
        // locals and parameters
        {"int local = |param", "var param:int"},
        {"return picked + |local + chain", "var local:int"},
        {"int local = param + |x;", "p.Foo.x"},
        // this.x, chains a.b.c, inherited and static fields
        {"this.|x;\n        int viaBase", "p.Foo.x"},
        {"other.|next.next.x", "p.Foo.next"},
        {"other.next.|next.x", "p.Foo.next"},
        {"other.next.next.|x", "p.Foo.x"},
        {"|other.next", "var other:Foo"},
        {"int viaBase = |baseField", "p.Base.baseField"},
        {"Foo.|COUNT", "p.Foo.COUNT"},
        // static calls through the class name, a member of the call's result
        {"int s = |Foo.make", "p.Foo"},
        {"Foo.|make(3)", "p.Foo.make(int)"},
        {"Foo.make(3).|x", "p.Foo.x"},
        {"        |inherited();", "p.Base.inherited()"},
        // overloads chosen by the arguments (byte, short and char widen as in Java)
        {"|f(1)", "p.Foo.f(long)"},
        {"|g('a')", "p.Foo.g(int)"},
        {"|m(b + local)", "p.Foo.m(int)"},
        {"|k(local | 1)", "p.Foo.k(int)"},
        {"|g(b)", "p.Foo.g(int)"},
        // members of an overloaded call's result: the call's arguments choose the overload
        {"pick(1).|x", "p.Foo.x"},
        {"pick(\"a\").|length()", "java.lang.String.length()"},
        {"String.valueOf(local).|length()", "java.lang.String.length()"},
        {"|pick(\"a\")", "p.Foo.pick(String)"},
        // a method's name in its own declaration
        {"int |use(int param)", "p.Foo.use(int)"},
        // constructors: the class's own, this(...) and super(...)
        {"new |Foo(2)", "p.Foo.<init>(int)"},
        {"return new |Foo(v)", "p.Foo.<init>(int)"},
        {"super|(1);", "p.Base.<init>(int)"},
        {"super|();\n        name", "p.Base.<init>()"},
        {"this|();", "p.Foo.<init>()"},
        // package prefixes and fully qualified JDK classes
        {"|java.util.List<String> list", "null", true}, // a prefix, but no package "java" of its own
        {"java.|util.List<String> list", "package java.util", true},
        {"java.util.|List<String> list", "java.util.List"},
        {"new java.util.|ArrayList", "java.util.ArrayList.<init>()"},
        {"list.|size()", "java.util.List.size()"},
        {"String.|valueOf(1)", "java.lang.String.valueOf(int)"},
        {"v.|length()", "java.lang.String.length()"},
        {"Class<?> c = |Foo.class", "p.Foo"},
        // the package statement and the imports are typed in the file's scope
        {"package |p;", "package p", true},
        {"import java.|util.ArrayList;", "package java.util", true},
        {"import java.util.|ArrayList;", "java.util.ArrayList"},
    };
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    for (const ResolutionCase& c : cases) {
        antlr::RefAST node = at(c.marked);
        // A missing node ends the whole table, because the rows depend on the fixture's text. The
        // expectations below let the remaining rows run.
        ASSERT_TRUE(node) << c.marked;
        // Starts as the opposite of the expected answer, so the check passes only if the call
        // really writes the flag. For the row of "param" it starts true and has to come back
        // false.
        bool isPackage = !c.isPackage;
        EXPECT_EQ(c.expected, describe(findReferencedSymbol(node, &isPackage))) << c.marked;
        EXPECT_EQ(c.isPackage, isPackage) << c.marked;
    }
}

TEST_F(TypingTest, ImportedJdkClassesResolveThroughTheImports)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // Here List is written without its package, unlike the fully qualified rows of the table
    // above, so the name has to be found through the file's imports.
    EXPECT_EQ("java.util.List", describe(findReferencedSymbol(at("|List<String> imported"))));
    EXPECT_EQ("java.util.List.size()", describe(findReferencedSymbol(at("imported.|size()"))));
}

TEST_F(TypingTest, ExpressionClassesAndClassLiterals)
{
    struct Case
    {
        const char* marked;
        const char* expected;
        int contextMode;
    };
    // A mark before a dot or a parenthesis asks about the whole expression joined there:
    // "Foo|.class" gives java.lang.Class, whereas the mark on Foo in "Foo.make" gives p.Foo with
    // static access.
    const Case cases[] = {
        {"other.next|.next.x", "p.Foo", ExpressionType::ValueAccess},
        {"int s = |Foo.make", "p.Foo", ExpressionType::StaticAccess},
        {"Foo.make|(3).x", "p.Foo", ExpressionType::ValueAccess},
        {"Foo|.class", "java.lang.Class", ExpressionType::ValueAccess},
        {"String.valueOf|(1)", "java.lang.String", ExpressionType::ValueAccess},
        {"\"foo\"", "java.lang.String", ExpressionType::ValueAccess},
        {"|this.x;\n        int viaBase", "p.Foo", ExpressionType::ValueAccess},
    };
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    for (const Case& c : cases) {
        antlr::RefAST node = at(c.marked);
        ASSERT_TRUE(node) << c.marked;
        ExpressionType e;
        // Typing goes in two steps: the evaluation fills e, then resolveExpressionClass turns e
        // into a class and reports whether it is reached as a value or statically.
        evaluateExpressionType(node, e);
        int mode = 0;
        ClassInfoRef cls = resolveExpressionClass(node, e, &mode);
        EXPECT_EQ(c.expected, typingtest::classText(cls.get()).toStdString()) << c.marked;
        EXPECT_EQ(c.contextMode, mode) << c.marked;
    }
}

TEST_F(TypingTest, CandidatesOfAConstructorAreTheClassOwnOnly)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    antlr::RefAST node = at("new |Foo(2)");
    ASSERT_TRUE(node);
    ExpressionType e;
    evaluateExpressionType(node, e);
    SymbolsTable candidates;
    // Preset to true so that the expectation below proves the call cleared it.
    bool prefix = true;
    LSymbolRef first = resolveReferencedSymbol(e, node, &candidates, &prefix, nullptr);
    EXPECT_FALSE(prefix);
    QStringList names;
    for (auto& entry : candidates)
        names << QString::fromStdString(describe(entry.second));
    // Sorting makes the comparison independent of the table's order. By character code ')' comes
    // before 'S' and 'S' before 'i', hence the order (), (String), (int) in the expected list.
    names.sort();
    EXPECT_EQ(QStringList({QStringLiteral("p.Foo.<init>()"), QStringLiteral("p.Foo.<init>(String)"), QStringLiteral("p.Foo.<init>(int)")}), names);
    // With a candidate table the returned symbol is the table's first entry, whichever constructor
    // that is. The choice by arguments is seen in the resolution table, where findReferencedSymbol
    // answers <init>(int) for this same place.
    EXPECT_EQ(describe(candidates.begin()->second), describe(first));

    // super(...) collects the superclass's constructors.
    antlr::RefAST call = at("super|(1);");
    ASSERT_TRUE(call);
    // Reuses e, so this evaluation must replace what the constructor call left in it.
    evaluateExpressionType(call, e);
    SymbolsTable superCandidates;
    resolveReferencedSymbol(e, call, &superCandidates, nullptr, nullptr);
    // The two are p.Base.<init>() and p.Base.<init>(int), which the resolution table reaches
    // through super() and super(1).
    EXPECT_EQ(2, superCandidates.getCount());
    for (auto& entry : superCandidates)
        EXPECT_EQ(QStringLiteral("p.Base"), typingtest::classText(entry.second->getEnclosingClass()));
}

TEST_F(TypingTest, LookupKindsAndQualifierMasks)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // A name counts as a method both where it is called and where it is declared. Other names, and
    // an empty node, fall back to value or class.
    EXPECT_EQ(NameMethod, lookupKindOfName(at("Foo.|make(3)")));
    EXPECT_EQ(NameMethod, lookupKindOfName(at("|f(1)")));
    EXPECT_EQ(NameMethod, lookupKindOfName(at("int |use(int param)")));
    EXPECT_EQ(NameValueOrClass, lookupKindOfName(at("|other.next")));
    EXPECT_EQ(NameValueOrClass, lookupKindOfName(at("other.next.next.|x")));
    EXPECT_EQ(NameValueOrClass, lookupKindOfName(antlr::RefAST()));
    // As bit patterns, -256 clears the low eight bits, -4 clears the low two and -1 keeps them
    // all.
    EXPECT_EQ(-256, qualifierMask(JavaTokenTypes::PACKAGE_DEF));
    EXPECT_EQ(-4, qualifierMask(JavaTokenTypes::EXTENDS_CLAUSE));
    EXPECT_EQ(-4, qualifierMask(JavaTokenTypes::IMPORT));
    EXPECT_EQ(-1, qualifierMask(JavaTokenTypes::EXPR));
    antlr::RefAST listName = at("java.util.|List<String> list");
    ASSERT_TRUE(listName);
    // The mark sits on List, the last part of the name, so the full dotted text comes from its
    // parent node. Asked on a part itself, as with x below, the answer is that part alone.
    EXPECT_EQ("java.util.List", dottedNameText(antlr::RefAST(asTNode(listName)->getParent())).toStdString(65001));
    EXPECT_EQ("x", dottedNameText(at("other.next.next.|x")).toStdString(65001));
}

TEST_F(TypingTest, ResolutionCacheHoldsEvaluatedDots)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    antlr::RefAST x = at("other.next.next.|x");
    ASSERT_TRUE(x);
    // The caller owns the cache and passes it in; the other direct calls in this suite pass null
    // and work without one.
    ResolutionCache cache;
    ExpressionType e;
    evaluateExpressionType(x, e);
    EXPECT_EQ("p.Foo.x", describe(resolveReferencedSymbol(e, x, nullptr, nullptr, &cache)));
    ASSERT_EQ(2u, cache.size()); // other.next and other.next.next
    // A second query reads the qualifier from the cache and answers the same.
    evaluateExpressionType(x, e);
    EXPECT_EQ("p.Foo.x", describe(resolveReferencedSymbol(e, x, nullptr, nullptr, &cache)));
    // Still two entries: the repeated query found its qualifiers under the existing keys and added
    // none.
    EXPECT_EQ(2u, cache.size());
}

TEST_F(TypingTest, NullAndUnattachedNodesAnswerNothing)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // Preset to true, because even for an empty node the call has to set the flag to false.
    bool isPackage = true;
    EXPECT_FALSE(findReferencedSymbol(antlr::RefAST(), &isPackage));
    EXPECT_FALSE(isPackage);
    ExpressionType e;
    evaluateExpressionType(antlr::RefAST(), e);
    EXPECT_FALSE(e.origin);
    // A node of a tree the walker never saw has no code unit.
    antlr::RefAST loose(new TNode());
    loose->setType(JavaTokenTypes::IDENT);
    loose->setText("x");
    EXPECT_FALSE(findReferencedSymbol(loose));
}

} // namespace
