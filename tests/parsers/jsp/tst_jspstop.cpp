// A stop flag set while a page is being parsed ends the parse with KillThreadException, also
// when it is met inside a block that the lexer's "%>" rule started.

#include "foundation/KillThreadException.h"
#include "parsers/jsp/JspParse.h"
#include "parsers/jsp/RecordingJspElementIndex.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Sets the stop flag when the n-th block opens.
class StoppingIndex : public RecordingJspElementIndex
{
public:
    StoppingIndex(std::atomic<bool>& flag, size_t stopAt)
        : flag(flag)
        , stopAt(stopAt)
    {
    }
    antlr::RefAST registerOpener(const antlr::RefToken& opener) override
    {
        if (elements().size() + 1 == stopAt)
            flag = true;
        return RecordingJspElementIndex::registerOpener(opener);
    }

private:
    std::atomic<bool>& flag;
    size_t stopAt;
};

TEST(JspStop, AFlagSetMidParseEndsItWhereverTheParseStands)
{
    const std::string page = "<% int a = 1; %>x<%! int f() { return 2; } %>y<%= a + f() %>z<% a++; %><%@ page %>";
    for (size_t stopAt = 1; stopAt <= 5; ++stopAt) {
        std::atomic<bool> stop{false};
        JavaParserBase::StopFlags flags{&stop};
        StoppingIndex index(stop, stopAt);
        JspParseOptions options;
        options.stopFlags = &flags;
        options.index = &index;
        EXPECT_THROW(parseJspText(page, options), KillThreadException) << "stop at block " << stopAt;
    }
}

TEST(JspStop, AFlagSetDeepIntoALongPageLeavesNothingBehind)
{
    // Run under ASan: the trees, tokens and block queues of 700 blocks are in flight when the
    // flag is met; the leak check at exit finds none of them.
    std::string page = "<%! int n; %>\n";
    for (int i = 0; i < 400; ++i)
        page += "<tr><% for (int i = 0; i < n; i++) { String s = \"v\" + i; %>\n<td><%= s %></td><% } %></tr>\n";
    std::atomic<bool> stop{false};
    JavaParserBase::StopFlags flags{&stop};
    StoppingIndex index(stop, 700);
    JspParseOptions options;
    options.stopFlags = &flags;
    options.index = &index;
    EXPECT_THROW(parseJspText(page, options), KillThreadException);
    EXPECT_EQ(index.elements().size(), 700u);
}

TEST(JspStop, AnUnsetFlagParsesThePage)
{
    std::atomic<bool> stop{false};
    JavaParserBase::StopFlags flags{&stop};
    JspParseOptions options;
    options.stopFlags = &flags;
    const JspParseResult result = parseJspText("<% int a = 1; %>x<%= a %>", options);
    EXPECT_TRUE(result.errors.empty());
    ASSERT_TRUE(result.tree);
    EXPECT_EQ(2, result.tree->getNumberOfChildren());
}

} // namespace
