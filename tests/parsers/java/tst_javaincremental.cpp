// Re-parsing with the previous parse's blocks: unchanged members are taken over as the same node
// objects, and the tree equals a full parse of the edited text.

#include "JavaTestUtil.h"
#include "SimpleIncTokenStream.h"

#include "parsers/java/TNode.h"

#include <gtest/gtest.h>

namespace {

const char* const fiveMethods = R"(package p;

import java.util.List;

class Five {
    int one() { return 1; }
    int two(int a) { return a + 2; }
    int three(List<String> l) {
        int x = l.size();
        return x * 3;
    }
    int four() { return 4; }
    int five() { return 5; }
}
)";

std::vector<antlr::RefAST> members(const antlr::RefAST& tree)
{
    antlr::RefAST classDef = tree;
    while (classDef && classDef->getType() != JavaTokenTypes::CLASS_DEF)
        classDef = classDef->getNextSibling();
    std::vector<antlr::RefAST> out;
    if (!classDef)
        return out;
    antlr::RefAST body = getLastChild(classDef);
    for (antlr::RefAST m = body->getFirstChild(); m; m = m->getNextSibling())
        out.push_back(m);
    return out;
}

JavaParseResult parseWith(SimpleIncTokenStream& stream)
{
    JavaParseOptions options;
    options.fileName = "Test.java";
    return parseJavaIncremental(stream, options);
}

struct EditCase
{
    const char* name;
    const char* from;
    const char* to;
    int editedMember;
};

class JavaIncrementalTest : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(JavaIncrementalTest, UnchangedMembersAreReused)
{
    const EditCase& edit = GetParam();
    SimpleIncTokenStream first(fiveMethods, nullptr);
    const JavaParseResult before = parseWith(first);
    ASSERT_TRUE(before.errors.empty()) << dumpJavaErrors(before.errors);
    EXPECT_TRUE(first.reusedRoots.empty());
    const std::vector<antlr::RefAST> oldMembers = members(before.tree);
    ASSERT_EQ(oldMembers.size(), 5u);

    std::string edited = fiveMethods;
    const size_t at = edited.find(edit.from);
    ASSERT_NE(at, std::string::npos);
    edited.replace(at, std::string(edit.from).size(), edit.to);

    SimpleIncTokenStream second(edited, &first);
    const JavaParseResult after = parseWith(second);
    const std::vector<antlr::RefAST> newMembers = members(after.tree);
    ASSERT_EQ(newMembers.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        if (i == edit.editedMember)
            EXPECT_NE(newMembers[i], oldMembers[i]) << "member " << i;
        else
            EXPECT_EQ(newMembers[i], oldMembers[i]) << "member " << i;
    }
    EXPECT_FALSE(second.reusedRoots.empty());

    // The same tree, ranges and errors as a full parse of the edited text.
    EXPECT_EQ(dumpParse(after), dumpParse(parseText(edited)));
}

const EditCase edits[] = {
    {"ChangeLiteralInThird", "return x * 3;", "return x * 33;", 2},
    {"AddLineInThird", "int x = l.size();", "int x = l.size();\n        x++;", 2},
    {"BreakThird", "return x * 3;", "return x * ;", 2},
    {"ChangeFirst", "return 1;", "return 1 + 1;", 0},
};

INSTANTIATE_TEST_SUITE_P(Edits, JavaIncrementalTest, ::testing::ValuesIn(edits),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(JavaIncrementalReuseTest, FirstParseRecordsBlocksAndTakesNothingOver)
{
    // Everything is new in a stream's first parse.
    SimpleIncTokenStream first(fiveMethods, nullptr);
    parseWith(first);
    EXPECT_FALSE(first.newBlocks.empty());
    EXPECT_TRUE(first.reusedRoots.empty());
}

TEST(JavaIncrementalReuseTest, ReparseOfUnchangedTextReusesTheTypeDefinition)
{
    SimpleIncTokenStream first(fiveMethods, nullptr);
    const JavaParseResult before = parseWith(first);
    SimpleIncTokenStream second(fiveMethods, &first);
    const JavaParseResult after = parseWith(second);
    EXPECT_EQ(dumpParse(after), dumpParse(before));
    EXPECT_EQ(members(after.tree)[0], members(before.tree)[0]);
}

TEST(JavaIncrementalReuseTest, ABlockWithErrorsIsParsedAgainSoItsErrorsStay)
{
    // The third method stays broken while the fifth is edited: a full parse reports the
    // third method's error, so the re-parse must too.
    std::string broken = fiveMethods;
    broken.replace(broken.find("return x * 3;"), 13, "return x * ;");
    SimpleIncTokenStream first(broken, nullptr);
    const JavaParseResult before = parseWith(first);
    ASSERT_FALSE(before.errors.empty());

    std::string edited = broken;
    edited.replace(edited.find("return 5;"), 9, "return 55;");
    SimpleIncTokenStream second(edited, &first);
    const JavaParseResult after = parseWith(second);
    EXPECT_EQ(dumpJavaErrors(after.errors), dumpJavaErrors(parseText(edited).errors));
    EXPECT_EQ(dumpParse(after), dumpParse(parseText(edited)));
    // Members without errors are still taken over.
    EXPECT_EQ(members(after.tree)[0], members(before.tree)[0]);
}

// Every node's back links agree with the tree: blocks taken over are linked anew where they land
// and keep their inner links.
void expectConsistentLinks(const antlr::RefAST& first, TNode* parent, int& bad)
{
    TNode* previous = nullptr;
    for (antlr::RefAST n = first; n; n = n->getNextSibling()) {
        TNode* t = asTNode(n);
        if (t->getParent() != parent || t->hasPreviousSibling() != (previous != nullptr)) {
            ++bad;
        }
        expectConsistentLinks(n->getFirstChild(), t, bad);
        previous = t;
    }
}

// Single-character edits everywhere in a sample with type arguments, calls and nested blocks:
// each re-parse with the blocks of the previous one equals a full parse.
TEST(JavaIncrementalReuseTest, EverySmallEditEqualsAFullParse)
{
    const std::string base = R"(package p;

class Five<T> {
    Map<K, V> m = new HashMap<K, V>();
    int one() { return 1; }
    int three(List<String> l) {
        List<Map<A, B>> y = f(a < b, c > d);
        return g(x.y, 3) * 3;
    }
    <X> List<X> five(X x) { return h(x); }
}
)";
    int differing = 0;
    for (size_t at = 0; at < base.size(); ++at) {
        for (const char* insert : {"<", "(", "{", "}", "x ", ""}) {
            std::string edited = base;
            if (*insert)
                edited.insert(at, insert);
            else if (base[at] == '>' || base[at] == ')' || base[at] == ';')
                edited.erase(at, 1);
            else
                continue;
            SimpleIncTokenStream first(base, nullptr);
            const JavaParseResult before = parseWith(first);
            SimpleIncTokenStream second(edited, &first);
            const JavaParseResult after = parseWith(second);
            const JavaParseResult full = parseText(edited);
            int badLinks = 0;
            expectConsistentLinks(after.tree, nullptr, badLinks);
            int fullBadLinks = 0;
            expectConsistentLinks(full.tree, nullptr, fullBadLinks);
            EXPECT_EQ(badLinks, fullBadLinks) << edited;
            if (dumpParse(after) != dumpParse(full) && ++differing <= 3)
                ADD_FAILURE() << "differs from a full parse:\n" << edited;
        }
    }
    EXPECT_EQ(differing, 0);
}

// Broken code: a re-parse that takes blocks over must give exactly the tree, ranges and errors of
// a full parse of the same text, even where the parser's state at a block (an unclosed "<", the
// partial nodes a broken statement keeps) differs from the previous parse.
struct BrokenEditCase
{
    const char* name;
    const char* text;
    const char* from;
    const char* to;
};

class JavaIncrementalBrokenTest : public ::testing::TestWithParam<BrokenEditCase>
{
};

TEST_P(JavaIncrementalBrokenTest, ReparseEqualsFullParse)
{
    const BrokenEditCase& edit = GetParam();
    const std::string original = edit.text;
    std::string edited = original;
    const size_t at = edited.find(edit.from);
    ASSERT_NE(at, std::string::npos);
    edited.replace(at, std::string(edit.from).size(), edit.to);

    SimpleIncTokenStream first(original, nullptr);
    parseWith(first);
    SimpleIncTokenStream second(edited, &first);
    const JavaParseResult after = parseWith(second);
    const JavaParseResult full = parseText(edited);
    EXPECT_EQ(dumpJavaErrors(after.errors), dumpJavaErrors(full.errors));
    EXPECT_EQ(dumpParse(after), dumpParse(full));

    // And back again: the blocks of the broken parse must not leak into the restored text.
    SimpleIncTokenStream third(original, &second);
    EXPECT_EQ(dumpParse(parseWith(third)), dumpParse(parseText(original)));
}

const BrokenEditCase brokenEdits[] = {
    // The "<" left open makes the members after it parse differently.
    {"UnclosedLtBeforeMembers", fiveMethods, "int three(List<String> l)", "int three(List<String l)"},
    {"StrayLtBeforeTheMembers",
        "class A<T> {\n    Map<K, V> m = new HashMap<K, V>();\n    int one() { return 1; }\n    List<String> two;\n    <X> int three(X x) { return 3; }\n}\n",
        "{\n    Map", "{\n<    Map"},
    // The expression before the missing operator is taken over; the broken statement still keeps
    // it as a split error expression.
    {"ReusedExpressionInBrokenStatement",
        "class A {\n    void f() {\n        g(a.b, c + d);\n    }\n}\n", "g(a.b, c + d);", "g(a.b, c + d) e;"},
    {"ReusedCallBeforeBrokenTail",
        "class A {\n    void f() {\n        x = foo(a).bar(b);\n        y = 2;\n    }\n}\n", "x = foo(a).bar(b);", "x = foo(a).bar(b) 1;"},
};

INSTANTIATE_TEST_SUITE_P(Edits, JavaIncrementalBrokenTest, ::testing::ValuesIn(brokenEdits),
    [](const ::testing::TestParamInfo<BrokenEditCase>& info) { return std::string(info.param.name); });

} // namespace
