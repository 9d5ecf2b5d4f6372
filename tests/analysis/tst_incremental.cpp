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

} // namespace
