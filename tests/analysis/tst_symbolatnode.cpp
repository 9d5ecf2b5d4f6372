// The symbol at an AST node: overload choice by argument match levels, the qualified-name
// root, and the completion symbol after call and index steps.

#include "JdkProjectFixture.h"
#include "TypingTestSupport.h"

#include "analysis/ExpressionTyping.h"
#include "analysis/SymbolAtNode.h"

#include "JavaTokenTypes.hpp"

#include <gtest/gtest.h>

namespace {

using typingtest::describe;

struct SymbolAtNodeTestData
{
    static QString folder() { return QStringLiteral(QUENDRAIL_TEST_DATA "/typing/symbols"); }
};

class SymbolAtNodeTest : public jdkproject::ProjectSuite<SymbolAtNodeTestData>
{
protected:
    static antlr::RefAST at(const char* marked)
    {
        return project->node(QStringLiteral("o/Over.java"), marked);
    }
    // The method declared at a marked name.
    static LSymbolRef declared(const char* marked)
    {
        return findReferencedSymbol(at(marked));
    }
};

TEST_F(SymbolAtNodeTest, MatchLevelsOfArgumentsAgainstParameters)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    const LSymbolRef takeString = declared("int |take(String s)");
    const LSymbolRef takeTwo = declared("int |take(int a, int b)");
    const LSymbolRef putLong = declared("int |put(long v)");
    ASSERT_EQ("o.Over.take(String)", describe(takeString));
    ASSERT_EQ("o.Over.take(int,int)", describe(takeTwo));
    ASSERT_EQ("o.Over.put(long)", describe(putLong));

    antlr::RefAST twoInts = getQualifiedNameRoot(at("r += |take(1, 2)"));
    ASSERT_TRUE(twoInts);
    EXPECT_EQ(JavaTokenTypes::METHOD_CALL, twoInts->getType());
    EXPECT_EQ(0, argumentsMatchParameters(twoInts, takeString)); // the count differs
    EXPECT_EQ(1, argumentsMatchParameters(twoInts, takeTwo));
    // A type variable's value types as "T", which no String parameter takes: right count only.
    antlr::RefAST generic = getQualifiedNameRoot(at("int r = |take(same"));
    EXPECT_EQ(2, argumentsMatchParameters(generic, takeString));
    EXPECT_EQ(0, argumentsMatchParameters(generic, takeTwo));
    // A declaration root compares declared parameter types.
    antlr::RefAST declaration = getQualifiedNameRoot(at("int |put(long v)"));
    ASSERT_TRUE(declaration);
    EXPECT_EQ(JavaTokenTypes::METHOD_DEF, declaration->getType());
    EXPECT_EQ(1, argumentsMatchParameters(declaration, putLong));
    EXPECT_EQ(2, argumentsMatchParameters(getQualifiedNameRoot(at("int |put(int v)")), putLong));
    EXPECT_EQ(0, argumentsMatchParameters(declaration, LSymbolRef()));
}

TEST_F(SymbolAtNodeTest, OverloadOfTheCallByMatchLevel)
{
    const std::pair<const char*, const char*> cases[] = {
        // no overload takes the argument types, one has the right count: that one
        {"int r = |take(same", "o.Over.take(String)"},
        {"r += |take(1, 2)", "o.Over.take(int,int)"},
        // an exact match before a widening one, whatever the candidate order
        {"r += |put(1);", "o.Over.put(int)"},
        {"r += |put(1L);", "o.Over.put(long)"},
        {"r += |put(\"s\", 2)", "o.Over.put(String,int)"},
        // a declaration's own name
        {"int |put(int v)", "o.Over.put(int)"},
        {"static <T> T |same", "o.Over.same(T)"},
        // variable arity: any count from the fixed parameters on
        {"r += values[0];\n        r += |join(\"a\", \"b\"", "o.Over.join(String,String[])"},
        {"+ |join(\"a\")", "o.Over.join(String,String[])"},
        {"String.|format(\"%d %s\"", "java.lang.String.format(java.lang.String,java.lang.Object[])"},
        // an enum constant as a case label belongs to the switch's enum
        {"case |ON:", "o.Over.Mode.ON"},
    };
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    for (const auto& c : cases) {
        antlr::RefAST node = at(c.first);
        ASSERT_TRUE(node) << c.first;
        EXPECT_EQ(c.second, describe(findReferencedSymbol(node))) << c.first;
    }
}

TEST_F(SymbolAtNodeTest, QualifiedNameRoots)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    EXPECT_EQ(JavaTokenTypes::LITERAL_new, getQualifiedNameRoot(at("new |Over()"))->getType());
    EXPECT_EQ(JavaTokenTypes::METHOD_CALL, getQualifiedNameRoot(at("take(|same(\"x\")"))->getType());
    EXPECT_FALSE(getQualifiedNameRoot(at("r += |values[0]")));
    EXPECT_FALSE(getQualifiedNameRoot(antlr::RefAST()));
}

TEST_F(SymbolAtNodeTest, ArrayLengthThroughTheArrayClass)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    LSymbolRef length = findReferencedSymbol(at("values.|length"));
    ASSERT_TRUE(length);
    EXPECT_EQ("length", length->name.toStdString(65001));
}

TEST(SymbolAtNodeSeededTest, NoOverloadWithTheRightCountGivesNothing)
{
    jdkproject::JdkProject project;
    project.copyTree(QStringLiteral(QUENDRAIL_TEST_DATA "/typing/seeded"));
    EXPECT_FALSE(project.compile());
    project.parseAll();
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    antlr::RefAST node = project.node(QStringLiteral("s/Seeded.java"), "|t(1, 2)");
    ASSERT_TRUE(node);
    EXPECT_EQ("null", describe(findReferencedSymbol(node)));
}

} // namespace
