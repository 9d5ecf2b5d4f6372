// Generated deep and long inputs: the parser bounds its nesting and records where, and trees of
// any length are freed without one stack frame per node; both on a thread with the stack the
// program gives its parse threads.
#include "JavaTestUtil.h"
#include "parsers/java/JavaParse.h"
#include "parsers/java/TNode.h"

#include "foundation/ThreadStart.h"

#include <antlr/Token.hpp>

#include <future>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Outcome
{
    bool hadTree = false;
    size_t errors = 0;
    std::string firstError;
    int errorLine = 0;
    int errorColumn = 0;
    std::string abortMessage;
};

// Parses and frees the tree on a parse thread, as a project's worker does.
Outcome parseOnParseThread(const std::string& text)
{
    std::promise<Outcome> done;
    std::future<Outcome> outcome = done.get_future();
    const bool started = startDetachedThread([&text, &done] {
        Outcome o;
        {
            JavaParseResult result = parseJavaText(text);
            o.hadTree = bool(result.tree);
            o.errors = result.errors.size();
            if (!result.errors.empty()) {
                o.firstError = result.errors.front().message;
                if (result.errors.front().token) {
                    o.errorLine = result.errors.front().token->getLine();
                    o.errorColumn = result.errors.front().token->getColumn();
                }
            }
            o.abortMessage = result.abortMessage;
        }  // the tree is freed here, on this thread
        done.set_value(o);
    });
    EXPECT_TRUE(started);
    return started ? outcome.get() : Outcome{};
}

constexpr int Deep = 100000;
constexpr int Long = 200000;

// A construct nested in itself: prefix, the opening part repeated, middle, the closing part
// repeated, suffix; `column` is where the bound is met, where a case knows it.
struct NestedCase
{
    const char* name;
    std::string prefix;
    std::string open;
    std::string middle;
    std::string close;
    std::string suffix;
    int column = 0;
};

std::string nestedText(const NestedCase& c, int depth)
{
    return c.prefix + repeatText(c.open, depth) + c.middle + repeatText(c.close, depth) + c.suffix;
}

} // namespace

// Each construct nested far beyond the bound ends the parse with one record at the token where
// the bound was reached; the rest of the file is not parsed.
TEST(JavaDepthTest, DeepNestingIsRecordedAtTheTokenWhereTheBoundIsReached)
{
    const NestedCase cases[] = {
        {"parentheses", "class A { int x = ", "(", "1", ")", "; }"},
        {"blocks", "class A { void m() { ", "{", "", "}", " } }"},
        {"else-ifs", "class A { void m() { if (a) x();", " else if (a) x();", "", "", " } }"},
        {"array initializers", "class A { int[][] x = ", "{", "", "}", "; }"},
        {"casts", "class A { Object x = ", "(Object)", "1", "", "; }"},
        {"conditionals", "class A { int x = ", "a ? b : ", "c", "", "; }"},
        {"classes", "class A { ", "class B { ", "", "}", " }"},
        {"type arguments", "class A { ", "List<", "X", ">", " x; }"},
        {"annotations", "class A { ", "@A(", "", ")", " int x; }"},
        {"calls", "class A { int x = ", "f(", "1", ")", "; }"},
        {"member chains", "class A { Object x = a", ".b", "", "", "; }"},
        {"call chains", "class A { Object x = a", ".b()", "", "", "; }"},
        {"index chains", "class A { Object x = a", "[0]", "", "", "; }"},
        {"array dimensions", "class A { Object x = new int", "[1]", "", "", "; }"},
        {"array types", "class A { int", "[]", "", "", " x; }"},
        {"qualified names", "import a", ".b", "", "", "; class A { }"},
    };
    for (const NestedCase& c : cases) {
        const std::string text = nestedText(c, Deep);
        const Outcome o = parseOnParseThread(text);
        EXPECT_EQ(o.abortMessage, "nesting too deep") << c.name;
        ASSERT_EQ(o.errors, 1u) << c.name;
        EXPECT_EQ(o.firstError, "nesting too deep") << c.name;
        EXPECT_EQ(o.errorLine, 1) << c.name;
        // The record stands inside the nested part, at an opening token of it.
        const int column = o.errorColumn;
        EXPECT_GT(column, int(c.prefix.size())) << c.name;
        EXPECT_LT(column, int(c.prefix.size() + c.open.size() * Deep)) << c.name;
        EXPECT_NE(c.open.find(text[size_t(column - 1)]), std::string::npos)
            << c.name << " at column " << column;
    }
}

// Nesting that real code uses stays far inside the bound and parses without errors.
// The bound is a count of rule levels, so the depth at which each kind of operand meets it is
// fixed: an expression in parentheses holds four levels, a prefix operator one or two, a cast
// two and its class-cast operand one. The columns pin those counts (a rule that stops counting a
// level, or counts one twice, moves them).
TEST(JavaDepthTest, EachKindOfOperandMeetsTheBoundAtItsOwnFixedDepth)
{
    const NestedCase cases[] = {
        {"parentheses", "class A { int x = ", "(", "1", ")", "; }", 518},
        {"logical nots", "class A { boolean x = ", "!", "a", "", "; }", 1021},
        {"bitwise nots", "class A { int x = ", "~", "1", "", "; }", 1017},
        {"unary minus", "class A { int x = ", "- ", "1", "", "; }", 4013},
        {"prefix increments", "class A { void m() { ", "++", "a", "", "; } }", 4014},
        {"primitive casts", "class A { int x = ", "(int)", "1", "", "; }", 5009},
        {"class casts", "class A { Object x = ", "(Object)", "1", "", "; }", 15990},
        {"class casts of nots", "class A { Object x = ", "(Object)!", "a", "", "; }", 6015},
        {"indexes", "class A { int x = ", "a[", "1", "]", "; }", 819}, // with the index link's level
    };
    constexpr int Nested = 3000; // far past the bound for every kind
    for (const NestedCase& c : cases) {
        const Outcome o = parseOnParseThread(nestedText(c, Nested));
        ASSERT_EQ(o.errors, 1u) << c.name;
        EXPECT_EQ(o.firstError, "nesting too deep") << c.name;
        EXPECT_EQ(o.errorLine, 1) << c.name;
        EXPECT_EQ(o.errorColumn, c.column) << c.name;
    }
}

// An operand that stands alone in its parentheses or as a call's argument ("(1)", "f(a)")
// holds the levels of every expression rule above its primary, as any other operand does: one
// nesting less parses, and at the depth where its own levels pass the bound the record stands
// at the operand itself.
TEST(JavaDepthTest, ALoneInnermostOperandHoldsTheLevelsOfTheExpressionRules)
{
    const std::string intField = "class A { int x = ";
    const std::string objectField = "class A { Object x = ";
    const NestedCase cases[] = {
        {"a literal in parentheses", intField, "(", "1", ")", "; }"},
        {"a name in parentheses", intField, "(", "a", ")", "; }"},
        {"a name as a call's argument", intField, "f(", "a", ")", "; }"},
        {"this in parentheses", objectField, "(", "this", ")", "; }"},
    };
    constexpr int Levels = 499; // the nesting at which each innermost operand meets the bound
    for (const NestedCase& c : cases) {
        const Outcome below = parseOnParseThread(nestedText(c, Levels - 1));
        EXPECT_EQ(below.errors, 0u) << c.name << ": " << below.firstError;
        const Outcome at = parseOnParseThread(nestedText(c, Levels));
        ASSERT_EQ(at.errors, 1u) << c.name;
        EXPECT_EQ(at.firstError, "nesting too deep") << c.name;
        const int operandColumn = int(c.prefix.size() + c.open.size() * Levels) + 1;
        EXPECT_EQ(at.errorColumn, operandColumn) << c.name;
    }
}

TEST(JavaDepthTest, ModerateNestingParsesWithoutErrors)
{
    const std::string parens = "class A { int x = " + repeatText("(", 200) + "1" + repeatText(")", 200) + "; }";
    const std::string blocks = "class A { void m() { " + repeatText("{", 200) + repeatText("}", 200) + " } }";
    const std::string elseIfs = "class A { void m() { if (a) x();" + repeatText(" else if (a) x();", 500) + " } }";
    for (const std::string& text : {parens, blocks, elseIfs}) {
        const Outcome o = parseOnParseThread(text);
        EXPECT_EQ(o.errors, 0u) << o.firstError;
        EXPECT_TRUE(o.abortMessage.empty());
        EXPECT_TRUE(o.hadTree);
    }
}

// Long sibling chains parse and are freed without one stack frame per node.
TEST(JavaDepthTest, LongListsParseAndFree)
{
    struct Case
    {
        const char* name;
        std::string text;
    };
    std::string fields;
    fields.reserve(size_t(Long) * 16);
    for (int i = 0; i < Long; ++i)
        fields += "int f" + std::to_string(i) + ";";
    const Case cases[] = {
        {"array elements", "class A { int[] x = {" + repeatText("1,", Long) + "}; }"},
        {"fields", "class A { " + fields + " }"},
        {"statements", "class A { void m() { " + repeatText("x++;", Long) + " } }"},
    };
    for (const Case& c : cases) {
        const Outcome o = parseOnParseThread(c.text);
        EXPECT_TRUE(o.hadTree) << c.name;
        EXPECT_EQ(o.errors, 0u) << c.name << ": " << o.firstError;
        EXPECT_TRUE(o.abortMessage.empty()) << c.name;
    }
}

// A tree far deeper than any stack holds frames for (a chain built by hand, as long binary
// expressions build one) is freed too.
TEST(JavaDepthTest, DeepTreeBuiltByHandIsFreed)
{
    antlr::RefAST root = TNode::factory();
    antlr::RefAST node = root;
    for (int i = 0; i < 1000000; ++i) {
        antlr::RefAST child = TNode::factory();
        node->setFirstChild(child);
        node = child;
    }
    node = antlr::RefAST();
    root = antlr::RefAST();  // would need a million frames if freed recursively
    SUCCEED();
}
