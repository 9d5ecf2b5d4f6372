// The incremental parse road: re-lex, parse with the previous blocks, keep tokens, blocks and
// errors for the next parse. After every edit the tree and errors must equal a full parse.

#include "tools/JavaRelexWorkload.h"
#include "parsers/java/JavaTestUtil.h"
#include "parsers/java/TNode.h"

#include "foundation/KillThreadException.h"
#include "foundation/Log.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <vector>

namespace {

class IncrementalParseTest : public ::testing::Test
{
protected:
    void SetUp() override { IncTokenStreamImpl::setTraceSink({}); }
    void TearDown() override { IncTokenStreamImpl::setTraceToLog(); }

    JavaParseResult reparse(const std::string& text, const IncEdit& edit)
    {
        JavaParseOptions options;
        options.fileName = "Test.java";
        options.stopFlags = &stops;
        return stream.reparse(TextSnapshot(text, 4), edit, options);
    }

    // Every kept block is numbered like the token list: its last token sits just before its end.
    void checkBlockMap()
    {
        const std::vector<antlr::RefToken>& tokens = stream.getTokens();
        int previousStart = 0;
        for (const IncBlockRecord* record : stream.getBlocks()) {
            const IncBlockRecord& block = *record;
            ASSERT_GE(block.startIndex, previousStart);
            previousStart = block.startIndex;
            ASSERT_GE(block.startIndex, 0);
            ASSERT_LE(block.endIndex, static_cast<int>(tokens.size()));
            if (block.lastToken) {
                ASSERT_EQ(asIncToken(block.lastToken)->index(), block.endIndex - 1)
                    << "block of site " << block.siteId << " at " << block.startIndex;
                ASSERT_EQ(tokens[static_cast<size_t>(block.endIndex - 1)].get(), block.lastToken.get());
            }
        }
    }

    IncTokenStreamImpl stream;
    JavaParserBase::StopFlags stops;
};

struct TypingCase
{
    const char* name;
    const char* find;
    int skip;
    int removed;
    const char* inserted;
};

// Keystroke-sized and larger edits one after another on the same document.
const TypingCase typing[] = {
    {"TypeDigit", "a * 3 +", 5, 0, "1"},
    {"TypeStatement", "\t\treturn s.length();\n\t}\n\n\t// method 7", 0, 0, "\t\tx++;\n"},
    {"BreakExpression", "x += i % 3", 7, 1, ""},
    {"RepairExpression", "x += i  3", 7, 0, "%"},
    {"OpenComment", "int method12", 0, 0, "/* "},
    {"CloseComment", "int method12", 0, 0, " */"},
    {"DeleteMethod", "\t// method 4 ", 0, 200, ""},
    {"RenameMethod", "method9(", 6, 1, "99"},
    {"AddField", "public class Big {\n", 19, 0, "\tint added = 1;\n"},
    {"UnbalancedBrace", "if (x > 10) {", 13, 0, " {"},
    {"BalanceAgain", "if (x > 10) { {", 13, 2, ""},
    {"AddImport", "import java.util.List;\n", 23, 0, "import java.io.File;\n"},
    {"StringWithTab", "\"m15", 1, 0, "\\t"},
    {"DeleteLastBrace", "}\n", 0, 0, ""},
};

TEST_F(IncrementalParseTest, SeriesOfEditsEqualsFullParsesAndReusesBlocks)
{
    std::string text = generatedJavaSource(300);
    JavaParseResult first = reparse(text, IncEdit{});
    EXPECT_EQ(dumpParse(first), dumpParse(parseText(text, 4)));
    EXPECT_EQ(stream.getReuseCount(), 0);

    for (const TypingCase& c : typing) {
        SCOPED_TRACE(c.name);
        size_t at = text.find(c.find);
        if (std::string(c.name) == "DeleteLastBrace")
            at = text.rfind(c.find);
        ASSERT_NE(at, std::string::npos);
        const int removed = std::min(c.removed, static_cast<int>(text.size() - at) - c.skip);
        const IncEdit edit = applyEdit(text, static_cast<int>(at) + c.skip, removed, c.inserted);
        const JavaParseResult result = reparse(text, edit);
        EXPECT_EQ(dumpParse(result), dumpParse(parseText(text, 4)));
        EXPECT_GT(stream.getReuseCount(), 0);
        checkBlockMap();
    }
}

TEST_F(IncrementalParseTest, UnchangedMembersKeepTheirNodes)
{
    std::string text = generatedJavaSource(100);
    const JavaParseResult before = reparse(text, IncEdit{});
    const std::string dumpBefore = dumpJavaTree(before.tree);
    const IncEdit edit = applyEdit(text, static_cast<int>(text.find("a * 4 +")) + 4, 0, "4");
    const JavaParseResult after = reparse(text, edit);
    // Only the tokens of the edited method changed; the blocks of the others were taken over.
    EXPECT_GT(stream.getReuseCount(), 3);
    EXPECT_LT(stream.getAddCount(), 40);
    EXPECT_EQ(dumpParse(after), dumpParse(parseText(text, 4)));
}

// Random edits break the text for a few parses, then one change puts the original back (as an
// undo would); the parse after every edit, broken or restored, must equal a full parse of the
// same text, tree, ranges and errors.
TEST_F(IncrementalParseTest, RandomEditsAndUndoEqualFullParses)
{
    const std::string original = generatedJavaSource(80);
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        stream.clear();
        std::string text = original;
        RandomJavaEdits random(seed);
        reparse(text, IncEdit{});
        int reused = 0;
        for (int round = 0; round < 25; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            IncEdit sinceOriginal;
            for (int n = 1 + random.pick(3); n > 0; --n) {
                IncEdit pending = random.next(text);
                if (random.pick(5) == 0)
                    pending = pending.followedBy(random.next(text));
                sinceOriginal = sinceOriginal.followedBy(pending);
                const JavaParseResult broken = reparse(text, pending);
                checkBlockMap();
                ASSERT_EQ(dumpParse(broken), dumpParse(parseText(text, 4))) << text;
                if (HasFatalFailure())
                    return;
            }
            const IncEdit undo{sinceOriginal.start, sinceOriginal.length - sinceOriginal.difference, -sinceOriginal.difference};
            text = original;
            const JavaParseResult restored = reparse(text, undo);
            reused += stream.getReuseCount();
            checkBlockMap();
            ASSERT_EQ(dumpParse(restored), dumpParse(parseText(text, 4)));
        }
        EXPECT_GT(reused, 0);
    }
}

TEST_F(IncrementalParseTest, TraceLinesGoToTheSink)
{
    std::vector<std::string> lines;
    IncTokenStreamImpl::setTraceSink([&lines](const std::string& line) { lines.push_back(line); });
    std::string text = "class A {\n\tint f() { return 1; }\n\tint g() { return 2; }\n}\n";
    reparse(text, IncEdit{});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "#last: 0");
    EXPECT_EQ(lines[1].rfind("#reuse: 0(", 0), 0u) << lines[1];
    lines.clear();
    const IncEdit edit = applyEdit(text, static_cast<int>(text.find("2;")), 1, "22");
    reparse(text, edit);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("tokensDelta is ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("#last: ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("#reuse: ", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find("  #add: "), std::string::npos) << lines[2];
    EXPECT_EQ(lines[2].rfind("#reuse: 0(", 0), std::string::npos) << "the first method is taken over: " << lines[2];
}

// An editing session of the program: the trace lines go to the log, written only at its debug
// level, and nothing reaches the standard output.
TEST_F(IncrementalParseTest, TraceGoesToTheLogAtItsDebugLevelNeverToTheStandardOutput)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LogOpenIn(dir.path());
    IncTokenStreamImpl::setTraceToLog();
    testing::internal::CaptureStdout();
    std::string text = "class A {\n\tint f() { return 1; }\n\tint g() { return 2; }\n}\n";
    reparse(text, IncEdit{});
    const IncEdit edit = applyEdit(text, static_cast<int>(text.find("2;")), 1, "22");
    LogSetDebug(true);
    reparse(text, edit);
    LogSetDebug(false);
    const std::string out = testing::internal::GetCapturedStdout();
    LogClose();

    EXPECT_EQ(out, "");
    QFile log(dir.path() + "/$log_tmp.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3) << "only the parse made at the debug level is traced";
    const char* starts[] = {"tokensDelta is ", "#last: ", "#reuse: "};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(lines[i].contains(QByteArray("| *** ParseJavaCode: ") + starts[i])) << lines[i].toStdString();
}

TEST_F(IncrementalParseTest, CancelledParseLeavesAStreamTheNextParseCanUse)
{
    std::string text = generatedJavaSource(120);
    reparse(text, IncEdit{});
    std::atomic<bool> stop{true};
    stops.push_back(&stop);
    const IncEdit edit = applyEdit(text, static_cast<int>(text.find("a * 5 +")), 0, "b + ");
    EXPECT_THROW(reparse(text, edit), KillThreadException);
    stops.clear();
    const IncEdit next = applyEdit(text, static_cast<int>(text.find("a * 7 +")), 1, "c");
    const JavaParseResult result = reparse(text, next);
    EXPECT_EQ(dumpParse(result), dumpParse(parseText(text, 4)));
    checkBlockMap();
}

TEST_F(IncrementalParseTest, ChangeThatDoesNotFitTheTokensLexesEverything)
{
    std::string text = generatedJavaSource(60);
    reparse(text, IncEdit{});
    // Two edits, but only the second one is reported: the lengths no longer add up.
    applyEdit(text, 100, 0, "int lost;");
    const IncEdit reported = applyEdit(text, 400, 0, "x");
    const JavaParseResult result = reparse(text, reported);
    EXPECT_EQ(dumpParse(result), dumpParse(parseText(text, 4)));
    EXPECT_EQ(stream.getReuseCount(), 0);
}

TEST_F(IncrementalParseTest, NoChangeReusesTheWholeFile)
{
    std::string text = generatedJavaSource(60);
    const JavaParseResult before = reparse(text, IncEdit{});
    const JavaParseResult after = reparse(text, IncEdit{});
    EXPECT_EQ(dumpParse(after), dumpParse(before));
    EXPECT_GT(stream.getReuseCount(), 0);
}

// A class body whose members differ in what their parse leaves behind: several declarators in
// one member, an initializer, closing generics, nested and anonymous class bodies, a stray ';'
// between members, an enum with members of its own.
const char* const manyMembers = R"(package p;

import java.util.*;

class Runs {
    int a, b;
    static { init(); }
    List<List<String>> nested() { return null; }
    Map<String, List<Integer>> map;
    class Inner { int i; void f() { i++; } int g() { return i; } }
    int one() { return 1; }
    ;
    int two(int x) { return x + 2; }
    enum E { A, B; void e() {} }
    @Deprecated int three() { return 3; }
    Runnable r = new Runnable() { public void run() { two(1); } };
    <T> T four(T t) { return t; }
    int five() { return 5; }
    int six(List<String> l) { return l.size(); }
    int seven(List<String> l) { return 7; }
    static void init() {}
}
)";

struct MemberEdit
{
    const char* find;
    int skip;
    int removed;
    const char* inserted;
};

struct MemberRunCase
{
    const char* name;
    std::vector<MemberEdit> edits; // one after another on the same document
};

// The number of nodes of a tree, counted up to `bound` (a tree that links a node twice over can
// close a cycle, which no dump would come out of).
size_t boundedTreeSize(const antlr::RefAST& first, size_t bound)
{
    size_t count = 0;
    std::vector<TNode*> pending{asTNode(first)};
    while (!pending.empty() && count < bound) {
        TNode* node = pending.back();
        pending.pop_back();
        for (; node && count < bound; node = node->nextSiblingNode()) {
            ++count;
            if (node->firstChildNode())
                pending.push_back(node->firstChildNode());
        }
    }
    return count;
}

// Every node's parent link names the node it hangs below (null at the top).
std::string parentLinkFaults(const antlr::RefAST& first, const TNode* parent = nullptr)
{
    std::string out;
    for (antlr::RefAST node = first; node; node = node->getNextSibling()) {
        const TNode* t = asTNode(node);
        if (t->getParent() != parent)
            out += "parent link of " + node->getText() + " at line " + std::to_string(t->getLine()) + "\n";
        out += parentLinkFaults(node->getFirstChild(), t);
    }
    return out;
}

class MemberRunTest : public IncrementalParseTest, public ::testing::WithParamInterface<MemberRunCase>
{
};

// Edits around and between the members of one class body: the members the parse takes over
// (in runs of consecutive members where it can) leave the tree of a full parse, with every
// range and parent link, after every edit of the series.
TEST_P(MemberRunTest, TakenOverMembersLeaveTheTreeOfAFullParse)
{
    std::string text = manyMembers;
    reparse(text, IncEdit{});
    int reused = 0;
    for (const MemberEdit& e : GetParam().edits) {
        SCOPED_TRACE(std::string("edit at \"") + e.find + "\"");
        const size_t at = text.find(e.find);
        ASSERT_NE(at, std::string::npos);
        const IncEdit edit = applyEdit(text, static_cast<int>(at) + e.skip, e.removed, e.inserted);
        const JavaParseResult result = reparse(text, edit);
        const JavaParseResult full = parseText(text, 4);
        const size_t nodes = boundedTreeSize(full.tree, 100000);
        ASSERT_EQ(boundedTreeSize(result.tree, 2 * nodes + 1), nodes);
        ASSERT_EQ(dumpParse(result), dumpParse(full)) << text;
        EXPECT_EQ(parentLinkFaults(result.tree), "");
        reused += stream.getReuseCount();
        checkBlockMap();
    }
    EXPECT_GT(reused, 0);
}

const MemberRunCase memberRunCases[] = {
    {"TypeInOneMember", {{"return 3;", 7, 0, "3"}, {"return 33;", 7, 1, ""}}},
    {"TypeInFirstAndLastMember", {{"int a, b;", 5, 0, "x"}, {"return 5;", 7, 0, "5"}, {"int ax, b;", 5, 1, ""}}},
    {"SemicolonBetweenMembers", {{"    int two(", 0, 0, ";\n"}, {";\n    int two(", 0, 2, ""}}},
    {"DeleteAMembersBraceAndPutItBack", {{"return 1; }", 10, 1, ""}, {"return 1; ", 10, 0, "}"}}},
    {"CloseTheBodyEarly", {{"    int two(", 0, 0, "}\n"}, {"}\n    int two(", 0, 2, ""}}},
    {"ClosingGenericsApart", {{"List<List<String>>", 17, 0, " "}, {"List<List<String> >", 17, 1, ""}}},
    {"OpenAGeneric", {{"int one()", 0, 0, "List<"}, {"List<int one()", 0, 5, ""}}},
    {"EditInsideTheInnerClass", {{"return i;", 8, 0, " + 1"}, {"int i;", 5, 0, ", j"}}},
    {"SplitTheDeclarators", {{"int a, b;", 5, 2, "; int "}, {"int a; int b;", 5, 6, ", "}}},
    {"NewMemberFirstAndLast", {{"class Runs {\n", 13, 0, "    int first;\n"}, {"static void init", 0, 0, "int last;\n    "}}},
    {"LineBreakBeforeAMember", {{"    int two(", 0, 0, "\n\n"}, {"\n\n    int two(", 0, 1, ""}}},
    {"EditTheEnumAndTheAnonymousClass", {{"void e() {}", 10, 0, " e();"}, {"two(1);", 4, 1, "2"}}},
    {"DeleteAWholeMember", {{"    int one()", 0, 28, ""}, {"    int five()", 0, 0, "    int one() { return 1; }\n"}}},
    {"UnclosedTypeArgument", {{"int two(int x)", 8, 3, "List<String"}, {"List<String x)", 0, 11, "int"}}},
    {"StrayOpenerInParameters", {{"int six(List<String> l", 21, 0, "<"}, {"<l)", 0, 1, ""}}},
    {"OneCloserTooMany", {{"Map<String, List<Integer>>", 26, 0, ">"}, {"Map<String, List<Integer>>>", 26, 1, ""}}},
    {"GenericClassHeaderLeftOpen", {{"class Runs {", 10, 0, "<T"}, {"class Runs<T {", 10, 2, ""}}},
    {"TypeInTheClassHeader", {{"class Runs {", 10, 0, " implements Runnable"}, {"return 5;", 7, 0, "5"}}},
};

INSTANTIATE_TEST_SUITE_P(Edits, MemberRunTest, ::testing::ValuesIn(memberRunCases),
    [](const ::testing::TestParamInfo<MemberRunCase>& info) { return std::string(info.param.name); });

} // namespace
