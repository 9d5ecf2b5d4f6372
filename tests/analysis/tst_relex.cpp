// Re-lexing a window after an edit: the token list must always equal a full lex of the new text,
// with the tokens before and after the window kept as the same objects.

#include "tools/JavaRelexWorkload.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const char* const sample = "class A {\n"
                           "\tint abc = 1; /* note */\n"
                           "\tString s = \"a b\";\n"
                           "\tvoid f() { g(abc, s); }\n"
                           "}\n";

class RelexTest : public ::testing::Test
{
protected:
    void SetUp() override { IncTokenStreamImpl::setTraceSink({}); }
    void TearDown() override { IncTokenStreamImpl::setTraceToLog(); }

    // Lexes `before`, applies the edit, re-lexes and checks the list against a full lex and the
    // kept objects against the previous list.
    void editAndCheck(std::string& text, int at, int removed, const std::string& inserted)
    {
        if (stream.getTokens().empty())
            relex(stream, text, IncEdit{});
        const std::vector<antlr::RefToken> before = stream.getTokens();
        const IncEdit edit = applyEdit(text, at, removed, inserted);
        relex(stream, text, edit);
        checkAgainst(text, before);
    }

    void checkAgainst(const std::string& text, const std::vector<antlr::RefToken>& before)
    {
        // Lines and columns are those of the text (which a full lex gives too unless it lost
        // count in broken code).
        const bool positions = lexerCountsLinesRight(text, 4);
        const TextSnapshot snapshot(text, 4);
        for (const antlr::RefToken& t : stream.getTokens()) {
            const int at = tokenOffset(t);
            ASSERT_EQ(t->getLine(), snapshot.lineFromPosition(at) + 1) << "offset " << at << " of text:\n" << text;
            ASSERT_EQ(t->getColumn(), snapshot.columnAt(at) + 1) << "offset " << at << " of text:\n" << text;
        }
        const std::vector<std::string> got = streamLines(stream, positions);
        const std::vector<std::string> want = fullLexLines(text, 4, positions);
        for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
            ASSERT_EQ(i < got.size() ? got[i] : "-", i < want.size() ? want[i] : "-")
                << "token " << i << " of text:\n" << text;
        }
        // The lexer's reports (a stray backslash, a bad escape) follow the edits as the tokens do.
        EXPECT_EQ(streamFaultLines(stream, text, 4, positions), fullLexFaultLines(text, 4, positions)) << "text:\n" << text;
        const TokensDelta& d = stream.getDelta();
        const std::vector<antlr::RefToken>& now = stream.getTokens();
        for (int i = 0; i < d.firstChanged; ++i)
            ASSERT_EQ(now[static_cast<size_t>(i)].get(), before[static_cast<size_t>(i)].get()) << "head token " << i;
        for (size_t i = static_cast<size_t>(d.firstChanged + d.newCount); i < now.size(); ++i)
            ASSERT_EQ(now[i].get(), before[i - static_cast<size_t>(d.countDelta)].get()) << "tail token " << i;
        for (size_t i = static_cast<size_t>(d.firstChanged); i < static_cast<size_t>(d.firstChanged + d.newCount); ++i) {
            const bool reusedObject = std::find_if(before.begin(), before.end(),
                [&](const antlr::RefToken& t) { return t.get() == now[i].get(); }) != before.end();
            ASSERT_FALSE(reusedObject) << "re-lexed token " << i << " is an old object";
        }
    }

    IncTokenStreamImpl stream;
};

struct EditCase
{
    const char* name;
    const char* find;     // the edit starts at the first occurrence (offset `skip` into it)
    int skip;
    int removed;
    const char* inserted;
};

class RelexEditTest : public RelexTest, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(RelexEditTest, ListEqualsFullLexAndKeepsOuterTokens)
{
    const EditCase& c = GetParam();
    std::string text = sample;
    const size_t at = text.find(c.find);
    ASSERT_NE(at, std::string::npos);
    editAndCheck(text, static_cast<int>(at) + c.skip, c.removed, c.inserted);
}

const EditCase edits[] = {
    {"TypeInIdentifier", "abc =", 1, 0, "x"},
    {"DeleteInIdentifier", "abc =", 1, 1, ""},
    {"LineBreakBeforeToken", "void", 0, 0, "\n"},
    {"TabBeforeToken", "String", 0, 0, "\t"},
    {"AtPositionZero", "class", 0, 0, "final "},
    {"InsideComment", "note", 2, 0, "word"},
    {"OpenComment", "String", 0, 0, "/*"},
    {"CloseCommentEarly", "note", 0, 0, "*/ x"},
    {"InsideString", "a b", 1, 1, "\t"},
    {"OpenString", "g(abc", 2, 0, "\""},
    {"AtTokenBoundary", "1;", 1, 0, "2"},
    {"JoinTokens", "int abc", 3, 1, ""},
    {"MultiLine", "int abc", 0, 30, "long q = 2;\n\tlong r = 3;\n"},
    {"ReplaceWordBySameWord", "String", 0, 6, "String"},
    {"DeleteRestOfFile", "String", 0, 1000, ""},
    {"DeleteAll", "class", 0, 1000, ""},
    {"AppendAtEnd", "}\n", 2, 0, "class B {}\n"},
    {"MultiByteCharacter", "a b", 0, 0, "\xC3\xA9\xE2\x82\xAC"},
    {"StrayBackslash", "int abc", 4, 0, "\\"},
    {"BadEscape", "a b", 1, 0, "\\q"},
};

INSTANTIATE_TEST_SUITE_P(Edits, RelexEditTest, ::testing::ValuesIn(edits),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(RelexTest, TypingInAnIdentifierShiftsTheTailByOne)
{
    std::string text = sample;
    relex(stream, text, IncEdit{});
    const std::vector<antlr::RefToken> before = stream.getTokens();
    std::vector<int> offsets;
    for (const antlr::RefToken& t : before)
        offsets.push_back(tokenOffset(t));
    const int at = static_cast<int>(text.find("abc =")) + 1;
    relex(stream, text, applyEdit(text, at, 0, "x"));
    const TokensDelta& d = stream.getDelta();
    // Only the tokens that touch the window (the edit plus 4 characters each side) are new.
    EXPECT_EQ(d.countDelta, 0);
    EXPECT_LE(d.newCount, 4);
    EXPECT_FALSE(d.noRealChange);
    const size_t tail = static_cast<size_t>(d.firstChanged + d.newCount);
    ASSERT_LT(tail, before.size());
    for (size_t i = tail; i < before.size(); ++i) {
        EXPECT_EQ(stream.getTokens()[i].get(), before[i].get());
        EXPECT_EQ(tokenOffset(stream.getTokens()[i]), offsets[i] + 1);
    }
}

TEST_F(RelexTest, LineBreakMovesLaterLinesAndOnlyThatLinesColumns)
{
    std::string text = sample;
    relex(stream, text, IncEdit{});
    std::vector<std::pair<int, int>> positions;
    for (const antlr::RefToken& t : stream.getTokens())
        positions.emplace_back(t->getLine(), t->getColumn());
    const size_t at = text.find("String");
    relex(stream, text, applyEdit(text, static_cast<int>(at), 0, "\n"));
    const std::vector<antlr::RefToken>& now = stream.getTokens();
    const TokensDelta& d = stream.getDelta();
    EXPECT_EQ(d.countDelta, 0);
    for (size_t i = static_cast<size_t>(d.firstChanged + d.newCount); i < now.size(); ++i) {
        EXPECT_EQ(now[i]->getLine(), positions[i].first + 1) << now[i]->getText();
        // The tab before "String" stays on the line above.
        const int expectedColumn = positions[i].first == 3 ? positions[i].second - 4 : positions[i].second;
        EXPECT_EQ(now[i]->getColumn(), expectedColumn) << now[i]->getText();
    }
}

TEST_F(RelexTest, SameWordIsNoRealChangeAndAnUnclosedBraceIsUnbalanced)
{
    std::string text = sample;
    relex(stream, text, IncEdit{});
    bool balanced = true;
    stream.setChangeHandler([&balanced](IncTokenStreamImpl& s) { balanced = s.isChangeBalanced(); });

    relex(stream, text, applyEdit(text, static_cast<int>(text.find("String")), 6, "String"));
    EXPECT_TRUE(stream.getDelta().noRealChange);
    EXPECT_TRUE(balanced);

    relex(stream, text, applyEdit(text, static_cast<int>(text.find("void f()")), 0, "{ "));
    EXPECT_FALSE(stream.getDelta().noRealChange);
    EXPECT_FALSE(balanced);
    EXPECT_EQ(streamLines(stream), fullLexLines(text, 4));
}

TEST_F(RelexTest, DeletingTheRestDropsEveryTokenAfterIt)
{
    std::string text = sample;
    relex(stream, text, IncEdit{});
    const antlr::RefToken oldEnd = stream.getTokens().back();
    std::vector<antlr::RefToken> dropped;
    for (const antlr::RefToken& t : stream.getTokens()) {
        if (tokenOffset(t) >= static_cast<int>(text.find("String")) && t != oldEnd)
            dropped.push_back(t);
    }
    relex(stream, text, applyEdit(text, static_cast<int>(text.find("String")), static_cast<int>(text.size() - text.find("String")), ""));
    // Only the end-of-file token is found again at its (shifted) place.
    const TokensDelta& d = stream.getDelta();
    EXPECT_EQ(static_cast<size_t>(d.firstChanged + d.newCount) + 1, stream.getTokens().size());
    EXPECT_EQ(stream.getTokens().back().get(), oldEnd.get());
    for (const antlr::RefToken& t : dropped)
        EXPECT_EQ(asIncToken(t)->index(), -1) << t->getText();
    EXPECT_EQ(streamLines(stream), fullLexLines(text, 4));
}

TEST_F(RelexTest, ChangedRangeCoversTheReLexedTokens)
{
    std::string text = sample;
    relex(stream, text, IncEdit{});
    const int at = static_cast<int>(text.find("abc ="));
    relex(stream, text, applyEdit(text, at, 3, "abcd"));
    const IncEdit range = stream.getChangedRange();
    ASSERT_GE(range.start, 0);
    EXPECT_LE(range.start, at);
    EXPECT_GE(range.start + range.length, at + 4);
}

TEST_F(RelexTest, EditAtPositionZeroOfAnIdentifier)
{
    std::string text = "abc def ghi";
    editAndCheck(text, 0, 0, "z");
    EXPECT_EQ(stream.getDelta().firstChanged, 0);
}

// The lexer's reports of text that no edit touches are kept from the earlier lex: they move
// with the edits before them and go with the text that held them.
TEST_F(RelexTest, LexerReportsMoveAndGoWithTheirText)
{
    std::string text = "class A {\n\tint \\x = 1;\n\tString s = \"a\\qb\";\n\tchar c = '#';\n}\n";
    relex(stream, text, IncEdit{});
    ASSERT_EQ(streamFaultLines(stream, text, 4).size(), 2u);
    editAndCheck(text, 0, 0, "// lead\n");                            // both move a line down
    editAndCheck(text, static_cast<int>(text.find("String")), 0, "\t"); // the escape's column
    editAndCheck(text, static_cast<int>(text.find("\\x")), 1, "");     // the backslash goes
    EXPECT_EQ(streamFaultLines(stream, text, 4).size(), 1u);
    editAndCheck(text, static_cast<int>(text.find("char")), 0, "# ");  // a new one after it
    editAndCheck(text, static_cast<int>(text.find("\\q")), 2, "");     // the escape goes
    EXPECT_EQ(streamFaultLines(stream, text, 4), (std::vector<std::string>{"5:5 unexpected char: '#'"}));
}

TEST_F(RelexTest, RandomEditsKeepTheListEqualToAFullLex)
{
    // Sometimes several edits pile up before the next re-lex, as when the user types on while
    // a parse runs: their merged change record must still cover them.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        stream.clear();
        std::string text = generatedJavaSource(60);
        RandomJavaEdits random(seed);
        relex(stream, text, IncEdit{});
        for (int step = 0; step < 150; ++step) {
            const std::vector<antlr::RefToken> before = stream.getTokens();
            IncEdit pending = random.next(text);
            for (int more = random.pick(4) == 0 ? random.pick(3) : 0; more > 0; --more)
                pending = pending.followedBy(random.next(text));
            relex(stream, text, pending);
            SCOPED_TRACE("step " + std::to_string(step));
            checkAgainst(text, before);
            if (HasFatalFailure())
                return;
        }
    }
}

TEST(IncEditTest, FollowedByCoversBothChanges)
{
    struct Case
    {
        IncEdit a, b, merged;
    };
    const Case cases[] = {
        {{10, 2, 2}, {12, 1, 1}, {10, 3, 3}},    // typing on
        {{10, 2, 2}, {3, 0, -2}, {3, 7, 0}},     // a deletion before
        {{10, 0, -5}, {20, 4, 4}, {10, 14, -1}}, // an insertion after
        {{10, 5, 5}, {8, 0, -4}, {8, 3, 1}},     // deleting into the first change
        {{-1, 0, 0}, {4, 1, 1}, {4, 1, 1}},
    };
    for (const Case& c : cases) {
        const IncEdit m = c.a.followedBy(c.b);
        EXPECT_EQ(m.start, c.merged.start);
        EXPECT_EQ(m.length, c.merged.length);
        EXPECT_EQ(m.difference, c.merged.difference);
    }
}

TEST(TextSnapshotTest, LinesAndColumnsCountLikeTheEditComponent)
{
    const TextSnapshot text("a\tb\r\n\xC3\xA9x\rq\n\tz", 4);
    struct Case
    {
        int position, line, column;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 4}, {3, 0, 5}, {5, 1, 0}, {7, 1, 1}, {9, 2, 0},
        {11, 3, 0}, {12, 3, 4}, {13, 3, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(text.lineFromPosition(c.position), c.line) << c.position;
        EXPECT_EQ(text.columnAt(c.position), c.column) << c.position;
    }
}

} // namespace
