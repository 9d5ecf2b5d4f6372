// The tag tables: their keys and lists, the end-tag rules, the JSP snippet texts, a second
// fill that changes nothing, and a fill raced by readers on other threads.

#include "webmodel/HtmlTagTables.h"
#include "webmodel/TagAttributeNames.h"

#include "codemodel/GlobalSymbolsDatabase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <strings.h>
#include <thread>

namespace {

std::string listOf(const std::string& key)
{
    std::string list;
    EXPECT_TRUE(findTagAttributeList(key, list)) << key;
    return list;
}

} // namespace

TEST(HtmlTagTables, KeysListsAndRules)
{
    ensureHtmlAttributeTables();
    std::map<std::string, std::string>& attributes = getGlobalSymbolsDatabase().tagAttributeTable();
    EXPECT_EQ(attributes.size(), 85u);
    EXPECT_EQ(endTagRules().size(), 28u);
    // A row of several keys gives each the same list; groups merge in alphabetical order.
    EXPECT_EQ(listOf("td"), listOf("th"));
    EXPECT_EQ(listOf("h1"), listOf("h6"));
    EXPECT_EQ(listOf("p"), "align,class,dir,id,lang,onclick,ondblclick,onkeydown,onkeypress,onkeyup,onmousedown,"
                           "onmousemove,onmouseout,onmouseover,onmouseup,style,title");
    EXPECT_EQ(listOf("default"), "class,dir,id,lang,onclick,ondblclick,onkeydown,onkeypress,onkeyup,onmousedown,"
                                 "onmousemove,onmouseout,onmouseover,onmouseup,style,title");
    EXPECT_EQ(listOf("jsp:directive.page"), listOf("page"));
    EXPECT_EQ(listOf("<%@"), "include,page,taglib");
    for (const char* key : {"jsp:body", "jsp:expression", "jsp:fallback", "jsp:params", "jsp:text"})
        EXPECT_EQ(listOf(key), "") << key;
    // Every list is in alphabetical order ignoring case.
    for (const auto& [key, list] : attributes) {
        std::string previous;
        size_t start = 0;
        while (start < list.size()) {
            size_t end = list.find(',', start);
            if (end == std::string::npos)
                end = list.size();
            const std::string name = list.substr(start, end - start);
            EXPECT_LE(strcasecmp(previous.c_str(), name.c_str()), 0) << key << ": " << previous << " " << name;
            previous = name;
            start = end + 1;
        }
    }
    EXPECT_EQ(endTagRule("br"), "F");
    EXPECT_EQ(endTagRule("p"), "O");
    EXPECT_EQ(endTagRule("div"), "");
    EXPECT_EQ(endTagRule("BR"), ""); // keys are lower case; callers lower-case the name
    ASSERT_EQ(jspSnippets().size(), 21u);
    EXPECT_EQ(jspSnippets().front(), "<% %>");
    EXPECT_EQ(jspSnippets().back(), "<jsp:useBean>");
}

TEST(HtmlTagTables, SecondFillChangesNothing)
{
    ensureHtmlAttributeTables();
    const auto attributes = getGlobalSymbolsDatabase().tagAttributeTable();
    const auto rules = endTagRules();
    const auto snippets = jspSnippets();
    buildHtmlAttributeTables();
    EXPECT_EQ(getGlobalSymbolsDatabase().tagAttributeTable(), attributes);
    EXPECT_EQ(endTagRules(), rules);
    EXPECT_EQ(jspSnippets(), snippets);
}

TEST(HtmlTagTables, AttributeNamesAreWholeNamesCaseIgnored)
{
    const TagAttributeNames list("class,id,onSubmit");
    EXPECT_TRUE(list.has("CLASS"));
    EXPECT_TRUE(list.has("onsubmit"));
    EXPECT_FALSE(list.has("cla"));
    EXPECT_FALSE(list.has("class,id"));
    EXPECT_FALSE(list.has(""));
    EXPECT_FALSE(TagAttributeNames("").has("x"));
    EXPECT_FALSE(TagAttributeNames("a,,b").has(""));
}

// Threads that ask for the tables all see them whole: the one fill runs before any of them reads.
TEST(HtmlTagTables, ReadersOnWorkersSeeFullTables)
{
    std::atomic<int> complete{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&complete] {
            ensureHtmlAttributeTables();
            std::string list;
            if (endTagRule("p") == "O" && findTagAttributeList("jsp:useBean", list) && list == "class,id,scope")
                ++complete;
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(complete.load(), 4);
}
