/*
 * Checks how Java method bodies become a tree of statement objects. The table-driven part wraps a
 * body in a small class, parses it, dumps the model as text and compares that text, stripped of
 * positions, with the expected tree. The remaining tests skip the dump and work on the objects:
 * they follow the links between syntax nodes, statements and the owning method, call the statement
 * factory with bare kind numbers, and probe the lookup of a child by line and column. Those last
 * two need no parsed source, because they build statements on empty syntax nodes.
 */
#include "AnalysisFixtures.h"

#include "analysis/JavaStatement.h"
#include "analysis/TreeNodeHandle.h"

#include <gtest/gtest.h>

namespace {

// The statement tree of the body of m(), without positions.
std::string bodyTree(const std::string& body)
{
    ParsedFile parsed;
    // The body starts on the line of the method header and m is the sole member, so whatever the
    // dump prints after the "method " line belongs to this body.
    parsed.parseText("class X {\nvoid m(int p) " + body + "\n}\n");
    std::string dump = parsed.dump();
    std::istringstream lines(dump);
    std::string out;
    bool inBody = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("method ") != std::string::npos) {
            inBody = true;
            continue;
        }
        if (!inBody)
            continue;
        // Drop positions: " 3:5-4:6" ranges and "@3:5" marks.
        std::string cleaned;
        std::istringstream words(line);
        size_t indent = line.find_first_not_of(' ');
        // The body's own block sits four columns deep in the dump, and taking four off puts it at
        // column 0. The subtraction is unsigned, so each line after the method line must be
        // indented by at least four.
        cleaned.assign(indent - 4, ' ');
        bool first = true;
        for (std::string w; words >> w;) {
            // A word counts as a position when it starts with '@', or starts with a digit and
            // contains ':'. "3:5-4:6" is dropped, while "depth=2" starts with a letter and stays.
            if (w[0] == '@' || (std::isdigit(static_cast<unsigned char>(w[0])) && w.find(':') != std::string::npos))
                continue;
            // The indentation is already in the string, so the first kept word gets no separating
            // space.
            cleaned += (first ? "" : " ") + w;
            first = false;
        }
        out += cleaned + "\n";
    }
    return out;
}

// One body and its expected tree. GoogleTest finds PrintTo through the argument's type and prints
// the case name instead of the raw bytes of the struct.
struct StatementCase
{
    const char* name;
    const char* body;
    const char* tree;
    friend void PrintTo(const StatementCase& c, std::ostream* os) { *os << c.name; }
};

// A block lists its locals before its statements, whatever the source order: the switch case
// prints a and b first, then variable, break, variable. A local with an initializer therefore
// shows up twice in a block, as "local" and as "variable", but a for header yields just the
// locals.
const StatementCase statementCases[] = {
    {"IfWithoutElse", "{ if (p > 0) { p = 1; } }",
     "block depth=1\n  if\n    block depth=2\n      expression\n"},
    {"IfWithElse", "{ if (p > 0) p = 1; else p = 2; }",
     "block depth=1\n  if\n    expression\n    expression\n"},
    {"NestedBlockHoldsItsLocal", "{ { int a = 1; } }",
     "block depth=1\n  block depth=2\n    local int a\n    variable\n"},
    {"SynchronizedBodyKeepsTheDepth", "{ synchronized (this) { p++; } }",
     "block depth=1\n  synchronized\n    block depth=1\n      expression\n"},
    {"SwitchGroupsFillOneBlock", "{ switch (p) { case 1: int a = 1; break; default: int b = 2; } }",
     "block depth=1\n  block depth=-1\n    local int a\n    local int b\n    variable\n    break\n    variable\n"},
    {"ForInitVariablesBelongToTheFor", "{ for (int i = 0, j = 1; i < j; i++) p++; }",
     "block depth=1\n  for\n    local int i\n    local int j\n    expression\n"},
    {"ForEachVariable", "{ for (String s : names()) { } }",
     "block depth=1\n  foreach\n    local String s\n    block depth=2\n"},
    {"TryCatchFinally", "{ try { p = 1; } catch (RuntimeException e) { p = 2; } finally { p = 3; } }",
     "block depth=1\n  block depth=1\n    block depth=2\n      expression\n    catch\n      local RuntimeException e\n"
     "      block depth=2\n        expression\n    block depth=2\n      expression\n"},
    {"LabelledWhileWithContinue", "{ outer: while (p > 0) { continue outer; } }",
     "block depth=1\n  labeled\n    while\n      block depth=2\n        continue\n"},
    {"ThrowAndAssertMakeNoStatement", "{ assert p > 0 : \"m\"; throw new Error(); }", "block depth=1\n"},
    {"DoWhileAndEmpty", "{ do p--; while (p > 0); ; return; }",
     "block depth=1\n  do\n    expression\n  empty\n  return\n"},
};

class StatementTreeTest : public ::testing::TestWithParam<StatementCase>
{
};

} // namespace

TEST_P(StatementTreeTest, BodyBuildsTheExpectedTree)
{
    // One side is a std::string, so the texts are compared, not the pointers.
    EXPECT_EQ(GetParam().tree, bodyTree(GetParam().body));
}

// The case name becomes part of the test name, so it must be unique in the table and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Forms, StatementTreeTest, ::testing::ValuesIn(statementCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StatementScopeTest, CompoundNodesLinkToTheirStatements)
{
    ParsedFile parsed;
    parsed.parseText("class Y { void m() { switch (1) { default: } for (;;) { } } }");
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    ClassInfoRef y(parsed.file->classes.get(String("Y")));
    MethodInfoRef m(y->methods.get(String("m")));
    JavaStatementBlockRef body(m->getBody());
    // An assertion, because the loop below reads entries 0 and 1.
    ASSERT_EQ(2, body->statements.size());
    for (int i = 0; i < 2; ++i) {
        JavaStatementRef s = body->statements.get(i);
        TNode* node = asTNode(s->getAstNode());
        ASSERT_TRUE(node);
        // The link is checked in both directions: from the statement to its node, and from the
        // node back to the very same object.
        EXPECT_EQ(s.get(), TreeNodeHandle::codeUnitOf(node));
    }
    EXPECT_EQ(body.get(), TreeNodeHandle::codeUnitOf(asTNode(body->getAstNode())));
    EXPECT_EQ(m.get(), body->getOwnerMethod());
}

TEST(StatementScopeTest, FactoryMakesTheClassOfEachKind)
{
    EXPECT_FALSE(JavaStatement::createStatement(16, antlr::RefAST(), -1));
    EXPECT_FALSE(JavaStatement::createStatement(0, antlr::RefAST(), -1));
    EXPECT_FALSE(JavaStatement::createStatement(20, antlr::RefAST(), -1));
    EXPECT_TRUE(JavaStatementBlockRef(JavaStatement::createStatement(11, antlr::RefAST(), 2)));
    // Kind 14 is accepted and yields a statement whose kind is 16, although 16 itself is refused
    // as an input above.
    EXPECT_EQ(16, JavaStatement::createStatement(14, antlr::RefAST(), 2)->kind);
    EXPECT_TRUE(antlr_improved::RefCount<Degree2JavaStatement>(JavaStatement::createStatement(3, antlr::RefAST(), -1)));
    EXPECT_TRUE(antlr_improved::RefCount<Degree1ExJavaStatement>(JavaStatement::createStatement(15, antlr::RefAST(), -1)));
    JavaStatementRef leaf = JavaStatement::createStatement(19, antlr::RefAST(), -1);
    EXPECT_TRUE(leaf->isLeaf());
    EXPECT_FALSE(leaf->scope);

    // An if given three children keeps the first and the last.
    JavaStatementRef ifStatement = JavaStatement::createStatement(3, antlr::RefAST(), -1);
    // Three separate objects of the same kind, so only pointer identity can tell which of them
    // were kept.
    JavaStatementRef a = JavaStatement::createStatement(1, antlr::RefAST(), -1);
    JavaStatementRef b = JavaStatement::createStatement(1, antlr::RefAST(), -1);
    JavaStatementRef c = JavaStatement::createStatement(1, antlr::RefAST(), -1);
    ifStatement->addChild(a);
    ifStatement->addChild(b);
    ifStatement->addChild(c);
    RefVector<JavaStatement> children = ifStatement->getChildren();
    ASSERT_EQ(2, children.size());
    EXPECT_EQ(a.get(), children.get(0).get());
    EXPECT_EQ(c.get(), children.get(1).get());
}

TEST(StatementScopeTest, RangeHoldsItsEndColumnButNotItsStartColumn)
{
    JavaStatementBlockRef block = JavaStatementBlock::create(antlr::RefAST(), 0);
    JavaStatementRef inner = JavaStatement::createStatement(6, antlr::RefAST(), -1);
    // The range is set by hand as start line, start column, end line, end column. It runs from 3:5
    // to 4:10, so 3:5 misses, 3:6 and 4:10 hit, and 4:11 misses.
    inner->range = {3, 5, 4, 10};
    block->addChild(inner);
    EXPECT_FALSE(block->getChildAt(3, 5));
    EXPECT_TRUE(block->getChildAt(3, 6));
    EXPECT_TRUE(block->getChildAt(4, 10));
    EXPECT_FALSE(block->getChildAt(4, 11));
    JavaStatementBlockRef deep = JavaStatementBlock::create(antlr::RefAST(), 2);
    // Finding the text at offset 0 means the output begins with it: a block of depth 2 is indented
    // by four spaces.
    EXPECT_EQ(0u, deep->toString().toStdString(65001).find("    { // "));
}
