// Re-parsing with the previous parse's blocks: unchanged members are taken over as the same node
// objects, and the tree equals a full parse of the edited text.

#include "JavaTestUtil.h"
#include "SimpleIncTokenStream.h"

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

} // namespace
