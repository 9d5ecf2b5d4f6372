// Parses made ahead on worker threads give the taker the same trees, errors and texts as parses
// made on its own thread, in the sources' order, never more than the window ahead of it.

#include "parsers/java/JavaParseAhead.h"
#include "parsers/java/TNode.h"

#include "JavaTestUtil.h"

#include <gtest/gtest.h>

#include <QDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

struct Text
{
    std::string name;
    std::string text;
};

// The golden and valid inputs, and texts that end in syntax errors, lexer errors or an abort.
std::vector<Text> textTable()
{
    std::vector<Text> table;
    for (const char* folder : {"golden", "valid"}) {
        const QDir dir(QStringLiteral(QUENDRAIL_TEST_DATA "/") + QLatin1String(folder));
        for (const QString& name : dir.entryList({QStringLiteral("*.java")}, QDir::Files, QDir::Name))
            table.push_back({name.toStdString(), readTextFile(dir.filePath(name).toStdString())});
    }
    table.push_back({"Broken.java", "class B { void m( { int x = ; } }"});
    table.push_back({"Chars.java", "class C { int a = 1 # 2; char c = '\\q'; }"});
    table.push_back({"Open.java", "class D { /* never closed"});
    table.push_back({"Parens.java", "class E { int f(int a) { return ((a + 1) * (a - (2))); } }"});
    table.push_back({"Empty.java", ""});
    return table;
}

// All a parse gives: tree, errors, lexer errors and abort message, and the parentheses the
// tree's nodes keep in the shared side table.
std::string dumpAll(const JavaParseResult& result)
{
    std::string out = dumpParse(result) + "lexer:\n" + dumpJavaErrors(result.lexerErrors);
    std::vector<antlr::RefAST> pending{result.tree};
    int parentheses = 0;
    while (!pending.empty()) {
        antlr::RefAST node = pending.back();
        pending.pop_back();
        for (; node; node = node->getNextSibling()) {
            const auto pair = TNode::getParentheses(node);
            if (TNode* open = asTNode(pair.first))
                out += "paren " + std::to_string(++parentheses) + " at " + std::to_string(open->getLine()) + ':'
                       + std::to_string(open->getColumn()) + '\n';
            if (node->getFirstChild())
                pending.push_back(node->getFirstChild());
        }
    }
    return out;
}

JavaParseOptions optionsFor(const std::string& name)
{
    JavaParseOptions options;
    options.fileName = name;
    options.tabSize = 4;
    return options;
}

TEST(JavaParseAheadTest, ParsesOnWorkersMatchOneThreadsParsesInOrder)
{
    const std::vector<Text> table = textTable();
    ASSERT_GT(table.size(), size_t(20));
    std::vector<std::string> expected;
    for (const Text& t : table)
        expected.push_back(dumpAll(parseJavaText(t.text, optionsFor(t.name))));

    // Each text several times over, half handed in and half read by the worker.
    const int rounds = 6;
    for (const unsigned workers : {0u, 1u, 4u}) {
        std::vector<JavaParseAhead::Source> sources;
        for (int round = 0; round < rounds; ++round)
            for (const Text& t : table) {
                JavaParseAhead::Source source;
                source.options = optionsFor(t.name);
                if (round % 2 == 0)
                    source.text = t.text;
                else
                    source.read = [text = t.text](std::string& out) {
                        out = text;
                        return true;
                    };
                sources.push_back(std::move(source));
            }
        JavaParseAhead ahead(std::move(sources), workers, 3);
        ASSERT_EQ(ahead.size(), rounds * table.size());
        for (int round = 0; round < rounds; ++round)
            for (size_t i = 0; i < table.size(); ++i) {
                JavaParseAhead::Parsed parsed = ahead.takeNext();
                ASSERT_TRUE(parsed.readable);
                ASSERT_TRUE(parsed.result) << table[i].name;
                EXPECT_EQ(parsed.text, table[i].text);
                EXPECT_EQ(dumpAll(*parsed.result), expected[i]) << table[i].name << " workers " << workers;
                EXPECT_EQ(parsed.result.use_count(), 1);
            }
        // The taken results (and their trees) are freed here while the workers may still run.
        EXPECT_FALSE(ahead.takeNext().readable);
    }
}

TEST(JavaParseAheadTest, ATextThatCannotBeReadIsNotParsedAndTheNextStillIs)
{
    for (const unsigned workers : {0u, 2u}) {
        std::vector<JavaParseAhead::Source> sources(4);
        sources[0].text = "class A {}";
        sources[1].text = "stale text";
        sources[1].read = [](std::string&) { return false; };
        sources[2].read = [](std::string& out) -> bool {
            out = "partial";
            throw std::runtime_error("device gone");
        };
        sources[3].read = [](std::string& out) {
            out = "class C {}";
            return true;
        };
        JavaParseAhead ahead(std::move(sources), workers, 2);
        const JavaParseAhead::Parsed first = ahead.takeNext();
        const JavaParseAhead::Parsed unread = ahead.takeNext();
        const JavaParseAhead::Parsed thrown = ahead.takeNext();
        const JavaParseAhead::Parsed third = ahead.takeNext();
        ASSERT_TRUE(first.readable && first.result);
        EXPECT_FALSE(unread.readable);
        EXPECT_FALSE(unread.result);
        EXPECT_FALSE(thrown.readable);
        EXPECT_FALSE(thrown.result);
        ASSERT_TRUE(third.readable && third.result);
        EXPECT_EQ(third.text, "class C {}");
        EXPECT_EQ(dumpAll(*third.result), dumpAll(parseJavaText("class C {}")));
    }
}

// Workers read no text more than the window ahead of the taker: the trees waiting stay few.
TEST(JavaParseAheadTest, WorkersStayWithinTheWindowAheadOfTheTaker)
{
    const size_t window = 3;
    const size_t count = 40;
    std::mutex mutex;
    std::condition_variable started;
    size_t taken = 0;
    size_t reads = 0;
    size_t furthestAhead = 0;
    std::vector<JavaParseAhead::Source> sources(count);
    for (size_t i = 0; i < count; ++i)
        sources[i].read = [&, i](std::string& out) {
            std::lock_guard<std::mutex> lock(mutex);
            ++reads;
            furthestAhead = std::max(furthestAhead, i + 1 - taken);
            out = "class A" + std::to_string(i) + " {}";
            started.notify_all();
            return true;
        };
    JavaParseAhead ahead(std::move(sources), 4, window);
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(started.wait_for(lock, std::chrono::seconds(30), [&] { return reads >= window; }));
    }
    // Nothing taken yet: no worker goes past the window however long it is given.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(reads, window);
    }
    for (size_t i = 0; i < count; ++i) {
        JavaParseAhead::Parsed parsed = ahead.takeNext();
        ASSERT_TRUE(parsed.result);
        EXPECT_EQ(parsed.text, "class A" + std::to_string(i) + " {}");
        std::lock_guard<std::mutex> lock(mutex);
        ++taken;
    }
    // A read may start just before the taker's count here catches up with the pool's.
    EXPECT_LE(furthestAhead, window + 1);
    EXPECT_EQ(reads, count);
}

// Results never taken are freed with the pool, on its owner's thread.
TEST(JavaParseAheadTest, APoolLeftBeforeItsEndFreesWhatItParsed)
{
    const std::vector<Text> table = textTable();
    std::vector<JavaParseAhead::Source> sources;
    for (const Text& t : table) {
        JavaParseAhead::Source source;
        source.text = t.text;
        source.options = optionsFor(t.name);
        sources.push_back(std::move(source));
    }
    JavaParseAhead::Parsed kept;
    {
        JavaParseAhead ahead(std::move(sources), 3, 6);
        kept = ahead.takeNext();
        ahead.takeNext();
    }
    ASSERT_TRUE(kept.result);
    EXPECT_EQ(dumpAll(*kept.result), dumpAll(parseJavaText(table[0].text, optionsFor(table[0].name))));
}

} // namespace
