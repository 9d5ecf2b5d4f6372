// Deep and long generated sources through the whole road of a project's parse worker: parse,
// tree walk into the code model, release; on a thread with the stack of the parse threads.
#include "AnalysisFixtures.h"

#include "foundation/ThreadStart.h"

#include <future>

#include <gtest/gtest.h>

namespace {

// Parses, walks and frees the source on a parse thread; the syntax errors it recorded.
std::vector<std::string> parseOnParseThread(const std::string& text)
{
    std::promise<std::vector<std::string>> done;
    auto result = done.get_future();
    const bool started = startDetachedThread([&] {
        std::vector<std::string> messages;
        {
            ParsedFile parsed;
            parsed.parseText(text);
            for (const auto& e : parsed.file->getErrorLists().syntax())
                messages.push_back(e.message);
        }
        done.set_value(messages);
    });
    EXPECT_TRUE(started);
    return started ? result.get() : std::vector<std::string>{};
}

// "a.b(a.b(...).c.c).c.c": each chain short, but the first argument of each holds the next, so
// the tree is as deep as all of them together.
std::string chainsInArguments(int chains, int links)
{
    std::string inner = "1";
    for (int i = 0; i < chains; ++i)
        inner = "a.b(" + inner + ")" + repeatText(".c", links);
    return "class A { Object a; Object x = " + inner + "; }";
}

} // namespace

TEST(DeepSourcesTest, DeepAndLongSourcesWalkIntoTheModelAndAreFreed)
{
    constexpr int Deep = 100000;
    constexpr int Long = 200000;
    struct Case
    {
        const char* name;
        std::string text;
        bool tooDeep;
    };
    const Case cases[] = {
        {"parentheses", "class A { int x = " + repeatText("(", Deep) + "1" + repeatText(")", Deep) + "; }", true},
        {"blocks", "class A { void m() { " + repeatText("{", Deep) + repeatText("}", Deep) + " } }", true},
        {"else-ifs", "class A { void m() { if (a) x();" + repeatText(" else if (a) x();", Deep) + " } }", true},
        {"binary chain", "class A { String s = \"a\"" + repeatText(" + \"a\"", Deep) + "; }", true},
        {"array elements", "class A { int[] x = {" + repeatText("1,", Long) + "}; }", false},
        {"statements", "class A { void m() { " + repeatText("x++;", Long) + " } }", false},
        {"member chain", "class A { Object x = a" + repeatText(".b", Deep) + "; }", true},
        {"call chain", "class A { Object x = a" + repeatText(".b()", Deep) + "; }", true},
        {"chains in the first arguments of chains", chainsInArguments(60, 1800), true},
        {"chain within the bound", "class A { Object x = a" + repeatText(".b(1)[0]", 500) + "; }", false},
        {"binary chain within the bound", "class A { String s = \"a\"" + repeatText(" + \"a\"", 5000) + "; }", false},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> errors = parseOnParseThread(c.text);
        if (c.tooDeep) {
            ASSERT_FALSE(errors.empty()) << c.name;
            EXPECT_EQ(errors.front(), "nesting too deep") << c.name;
        } else {
            EXPECT_TRUE(errors.empty()) << c.name << ": " << (errors.empty() ? std::string() : errors.front());
        }
    }
}
