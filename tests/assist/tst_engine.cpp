// The completion engine's own rules: the request protocol, item texts and their order, the
// overload tips, and the Java identifier test.

#include "assist/EditorAutoCodeCompletion.h"
#include "assist/ExpressionScan.h"
#include "assist/GettersAndSetters.h"
#include "assist/JavaCompletionLists.h"
#include "assist/TextCompletionHost.h"
#include "analysis/SourceFileInfo.h"
#include "codemodel/SimplePackageOwner.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Exercises the completion engine and its static helpers on short texts served by a
// TextCompletionHost, mostly without a source file behind it. Requests for a list or a tip are
// kept in a RequestBlock shared with the view and are worked off by separate compute calls, so a
// request has to precede its computation. The helpers for scanning, trimming, sorting and accessor
// names are checked with tables of inputs and results. Two further tests parse one file on a
// second thread while the first thread scans or resolves in it, which checks the rules for the
// model lock and for the lifetime of symbols.
TEST(CompletionEngineTest, APendingRequestKeepsTheFirstPosition)
{
    TextCompletionHost host("class A {}\n", nullptr);
    EditorAutoCodeCompletion::RequestBlock block;
    EditorAutoCodeCompletion engine(&block, &host);
    engine.requestList(3, 4, false, false, true, -1);
    engine.requestList(7, 8, false, true, false, 0);
    EXPECT_EQ(EditorAutoCodeCompletion::RequestPending, block.listState.load());
    EXPECT_EQ(3, engine.getListLine());
    EXPECT_EQ(4, engine.getListColumn());
    // The list request is still pending here, yet the tip request is taken: the two kinds do not
    // block each other.
    engine.requestTip(1, 2, false);
    engine.requestTip(5, 6, false);
    EXPECT_EQ(1, engine.getTipLine());
    EXPECT_EQ(2, engine.getTipColumn());
    // Shown by the view: a new request is taken again.
    block.listState = EditorAutoCodeCompletion::RequestNone;
    engine.requestList(7, 8, false, true, false, 0);
    EXPECT_EQ(7, engine.getListLine());
}

TEST(CompletionEngineTest, WithoutASourceFileEveryQueryAnswersNothing)
{
    // The null pointer means there is no parsed file; the text alone gives the engine no types to
    // answer from.
    TextCompletionHost host("class A { void f() { this.f(); } }\n", nullptr);
    EditorAutoCodeCompletion::RequestBlock block;
    EditorAutoCodeCompletion engine(&block, &host);
    EXPECT_EQ(EditorAutoCodeCompletion::InitialTypeSeparator, engine.getTypeSeparator());
    // Column 25 is the '.' behind "this" and column 15 below is the name f, places where a parsed
    // file would have something to offer. The empty results therefore come from the absent file
    // and not from a useless position.
    engine.requestList(0, 25, false, false, true, -1);
    // Takes no position of its own, so the request above has to be made first.
    engine.computeMemberList();
    engine.requestTip(0, 15, false);
    engine.computeSymbolTip(true);
    EXPECT_EQ("", engine.getListText());
    EXPECT_EQ("", engine.getTipText());
    EXPECT_FALSE(engine.symbolAt(0, 15));
}

TEST(CompletionEngineTest, ParameterQualifiersAreTrimmedUpToBlankParenthesisAngleOrComma)
{
    // A qualifier is dropped back to the nearest delimiter. In
    // "Map<java.lang.String,java.lang.Integer>" the '<' and the ',' each begin a new name, so both
    // arguments are shortened and the delimiters stay.
    const std::pair<const char*, const char*> cases[] = {
        {"f(java.lang.String, java.util.List)", "f(String, List)"},
        {"f(java.util.List<java.lang.String>)", "f(List<String>)"},
        {"f(java.util.Map<java.lang.String,java.lang.Integer>)", "f(Map<String,Integer>)"},
        {"f(int, p.q.R[])", "f(int, R[])"},
        {"g()", "g()"},
        {"java.util.List", "java.util.List"}, // no parameter list: untouched
        {"h(a.B) (c.D)", "h(a.B) (D)"},        // only the last parenthesised part
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(expected, JavaCompletionLists::trimParameterQualifiers(QString::fromLatin1(input)).toStdString()) << input;
}

TEST(CompletionEngineTest, ListNamesSortCaseInsensitivelyThenByCaseThenByLength)
{
    // "alph" precedes all spellings of "alpha" because it is their prefix and shorter. Among
    // those, capitals come first at the first difference: 'L' before 'l' puts ALPHA ahead of
    // Alpha.
    std::vector<QString> names{QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("alpha"), QStringLiteral("alph"),
                               QStringLiteral("ALPHA"), QStringLiteral("b")};
    // std::sort does not keep the order of equal elements, so the comparison has to tell names
    // apart that differ only in case, or their order in the list could vary.
    std::sort(names.begin(), names.end(), JavaCompletionLists::listNameLess);
    QStringList sorted;
    for (const QString& n : names)
        sorted << n;
    EXPECT_EQ("alph ALPHA Alpha alpha b beta", sorted.join(QLatin1Char(' ')).toStdString());
}

TEST(CompletionEngineTest, ExpressionScanCountsIndexesAndLooksIntoGroups)
{
    struct Case
    {
        const char* text; // '|' marks the position of the request (the '.')
        int start;        // expected start offset in the text without '|', -1 none
        int depth;
    };
    // The start is the offset of the leftmost index bracket, not of the name: in "a[1][2]" it is
    // 1, with two indexes counted, and in "(a[1])" it is 2, found inside the group. A plain name
    // gives -1 and depth 0.
    const Case cases[] = {
        {"a[1][2]|.x", 1, 2},
        {"(a[1])|.x", 2, 1},
        {"a|.x", -1, 0},
        {"a[ 1 ] |.x", 1, 1},
        {"((((((((((a))))))))))|.x", 13, 0}, // the ninth group counted from the '.'
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        // Once the bar is erased, its offset is that of the character that followed it, so bar can
        // serve directly as the request's position.
        const size_t bar = text.find('|');
        text.erase(bar, 1);
        TextCompletionHost host(text, nullptr);
        // Both outputs begin with values that no case expects, so a scan that forgot to write one
        // of them would fail.
        bool callSuffix = true;
        int depth = -1;
        const int start = ExpressionScan::findExpressionStart(host, callSuffix, depth, nullptr, true, int(bar), true);
        EXPECT_EQ(c.start, start) << c.text;
        EXPECT_EQ(c.depth, depth) << c.text;
        EXPECT_FALSE(callSuffix) << c.text;
    }
}

TEST(CompletionEngineTest, CallOpenParenSkipsNestedCallsAndStopsAtStatements)
{
    // The scan runs backwards. In "foo(a, bar(c), d" the closed call of bar is skipped as a whole
    // and the '(' at 3 is found; with bar still open, its own '(' at 10 is nearer. A ';' or '{'
    // ends the search with -1.
    const std::pair<const char*, int> cases[] = {
        {"foo(a, b|", 3},
        {"foo(a, bar(c, d|", 10},
        {"foo(a, bar(c), d|", 3},
        {"x = 1; y|", -1},
        {"{ foo|", -1},
    };
    for (const auto& [marked, expected] : cases) {
        std::string text = marked;
        // The bar is the last character in these cases, so the scan begins just past the end of
        // the text.
        const size_t bar = text.find('|');
        text.erase(bar, 1);
        TextCompletionHost host(text, nullptr);
        EXPECT_EQ(expected, ExpressionScan::findCallOpenParen(host, int(bar), true)) << marked;
    }
}

TEST(CompletionEngineThreadTest, CallScansBesideParsesOfTheFileFindTheCalledName)
{
    // The scan reads the call's node under the model lock and keeps none past it, so a parse of
    // the file on another thread (which releases the previous tree's nodes) never meets it.
    const std::string text = "class A { void f() { g(1); } void g(int y) {} }\n";
    // Declared before the file, which keeps working with its address, so that it is destroyed
    // last.
    SimplePackageOwner owner;
    SourceFileInfoRef file(new SourceFileInfo(&owner, nullptr, PackageInfoRef()));
    SourceFileInfo::StopFlags noStops;
    // Parses the same text each time: the trees are replaced, but the offsets computed below stay
    // right throughout.
    auto parse = [&] { file->parse(SourceParseInput::fromText(QStringLiteral("A.java"), TextSnapshot(text, 4), noStops)); };
    // Done before the second thread starts, so the first scan already finds a tree; without it
    // early rounds could miss.
    parse();
    TextCompletionHost host(text, file.get());
    const int open = int(text.find("(1)"));
    const int name = int(text.find("g(1)"));
    // Written by this thread and read by the parser thread, hence atomic.
    std::atomic<bool> done{false};
    std::thread parser([&] {
        while (!done)
            parse();
    });
    int misses = 0;
    for (int i = 0; i < 300; ++i) {
        // Fresh in each round, so a failed scan cannot pass with the offset found before.
        int start = -1;
        // A failure and a wrong offset both count as a miss. They are counted and not asserted
        // here, since leaving the test early would destroy a thread that is still joinable and end
        // the program.
        if (!ExpressionScan::findCallNameStart(host, open, &start, file.get(), true) || start != name)
            ++misses;
    }
    // Has to be set before join, which otherwise waits for a loop that does not end.
    done = true;
    parser.join();
    EXPECT_EQ(0, misses);
    // Only after join, when no other thread uses the file.
    file->cleanUpSerialized();
}

TEST(CompletionEngineThreadTest, SymbolsAtTheCaretOutliveParsesThatRemoveThem)
{
    // The symbol at the caret is handed out past the model lock. A parse on another thread
    // that renames the method removes it from the model, so the caller's reference is often
    // its last one, dropped on the caller's thread while the next parse fills the member index
    // and releases trees.
    const std::string texts[] = {"class A { void f() { g(1); } void g(int y) {} }\n",
                                 "class A { void f() { g(1); } void h(long y) {} }\n"};
    SimplePackageOwner owner;
    SourceFileInfoRef file(new SourceFileInfo(&owner, nullptr, PackageInfoRef()));
    SourceFileInfo::StopFlags noStops;
    // Even numbers parse the text with g(int), odd ones the text with h(long), in which the call
    // g(1) has no matching method.
    auto parse = [&](int i) { file->parse(SourceParseInput::fromText(QStringLiteral("A.java"), TextSnapshot(texts[i % 2], 4), noStops)); };
    parse(0);
    // The host keeps the first text throughout. This fits both versions at the call, because they
    // are identical up to the second method.
    TextCompletionHost host(texts[0], file.get());
    EditorAutoCodeCompletion::RequestBlock block;
    EditorAutoCodeCompletion engine(&block, &host);
    const int call = int(texts[0].find("g(1)"));
    std::atomic<bool> done{false};
    std::thread parser([&] {
        // Starts at 1, as text 0 is already parsed, so the very first parse on this thread takes g
        // out of the model.
        for (int i = 1; !done; ++i)
            parse(i);
    });
    int found = 0;
    // A null symbol is a proper answer while the other text is in the model, so it is passed over.
    // The reference ends with each round, outside any lock taken here.
    for (int i = 0; i < 3000; ++i)
        if (const LSymbolRef symbol = engine.symbolAt(host.lineOf(call, true), host.columnOf(call, true))) {
            ++found;
            std::this_thread::sleep_for(std::chrono::microseconds(50)); // the caller's own use of it
        }
    done = true;
    parser.join();
    // If no round had found the symbol, the test would have held no reference across a parse and
    // proved nothing.
    EXPECT_GT(found, 0);
    file->cleanUpSerialized();
}

TEST(GettersAndSettersTest, JavaIdentifierTable)
{
    // Narrower than the Java language: '$' and the letter a with diaeresis, given as two UTF-8
    // bytes, are refused. Digits are accepted except in first place, and the empty name is
    // refused.
    const std::pair<const char*, bool> cases[] = {
        {"a1", true}, {"_x", true}, {"Name_2", true}, {"1a", false}, {"", false}, {"a$b", false}, {"a b", false}, {"\xc3\xa4", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(expected, GettersAndSetters::isJavaIdentifier(QString::fromUtf8(text))) << text;
    // Counts the leading run only: "ab_$cd" gives 3 because counting stops at '$' and does not
    // resume with "cd".
    EXPECT_EQ(3, GettersAndSetters::identifierCharacters(QStringLiteral("ab_$cd")));
    EXPECT_EQ(0, GettersAndSetters::identifierCharacters(QStringLiteral("$")));
}

TEST(GettersAndSettersTest, AccessorNamesUpperCaseTheFirstCharacter)
{
    // Only the first character changes. An underscore has no capital form, so "_x" gives "get_x",
    // and an empty name leaves the bare prefix.
    EXPECT_EQ("getCount", GettersAndSetters::makeGetterName(QStringLiteral("count")).toStdString());
    EXPECT_EQ("setCount", GettersAndSetters::makeSetterName(QStringLiteral("count")).toStdString());
    EXPECT_EQ("get_x", GettersAndSetters::makeGetterName(QStringLiteral("_x")).toStdString());
    EXPECT_EQ("get", GettersAndSetters::makeGetterName(QString()).toStdString());
}

} // namespace
