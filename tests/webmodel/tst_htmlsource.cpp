// The HTML page source: its parse into the published element index, the page's JavaScript
// unit and its syntax errors, and its tag check (each edge case, repeated checks, a snapshot
// held across a new parse, a page built on a worker thread before anything else).

#include "JsModelTestUtil.h"

#include "webmodel/HtmlSource.h"
#include "webmodel/JsClass.h"
#include "webmodel/JsCollection.h"
#include "webmodel/JsField.h"
#include "webmodel/HtmlTagTables.h"

#include "analysis/SourceParseInput.h"
#include "codemodel/SimplePackageOwner.h"
#include "codemodel/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// An HTML page with the owner it needs, and its error lists as text. The owner is declared before
// the file, so it is built first and destroyed after it.
struct Page
{
    SimplePackageOwner owner;
    antlr_improved::RefCount<HtmlSource> file{new HtmlSource(&owner, nullptr, PackageInfoRef())};
    SourceFileInfo::StopFlags stops;

    Page()
    {
        loadJsLibraryForTests();
        file->setFilePath(String("./page.html"));
    }
    // Runs while both members are still alive.
    ~Page() { file->cleanUpSerialized(); }

    // May be called again on the same page; the new text then replaces the old one.
    void parse(const std::string& text)
    {
        file->parse(SourceParseInput::fromText(QStringLiteral("page.html"), TextSnapshot(text, 8), stops));
    }

    // "LINE:COL MESSAGE" per record of a list.
    static std::string lines(const SourceErrorList& list)
    {
        std::string out;
        for (const SourceError& e : list)
            out += std::to_string(e.token->getLine()) + ":" + std::to_string(e.token->getColumn()) + " " + e.message + "\n";
        return out;
    }

    // The check runs before the lock is taken; the lock covers the reading of the list. The flags
    // are fresh ones, apart from those the parse was given.
    std::string check()
    {
        SourceFileInfo::StopFlags flags;
        file->checkPage(flags, false);
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        return lines(file->getErrorLists().semantic());
    }

    // Needs a parse but no check(): the parse itself fills this list.
    std::string syntax()
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        return lines(file->getErrorLists().syntax());
    }
};

} // namespace

TEST(HtmlSource, TagCheckEdgeCases)
{
    struct Case
    {
        // An empty string in findings means that nothing may be reported. In "<div><div></div>"
        // the end tag closes the inner div, which leaves the outer one, at 1:1, unclosed.
        const char* page;
        const char* findings;
    } cases[] = {
        {"<br><img src=a>", ""},
        {"<br></br>", "1:5 unmatched tag\n"},
        {"<p>text", ""},
        {"<div>text", "1:1 unclosed tag\n"},
        {"</div>", "1:1 unmatched tag\n"},
        {"<div><div></div>", "1:1 unclosed tag\n"},
        {"<DIV CLASS=a ID=b></DIV>", ""},
        {"<div cla=x></div>", "1:1 invalid attribute: cla\n"},
        {"<blink foo=1 id=a></blink>", "1:1 invalid attribute: foo\n"},
        {"<c:out value=x/>", ""},
        {"<div x=\"${a}\"></div>", ""},
        {"<div class=\"a</div>", "1:1 unclosed tag\n"},
        {"<form onSubmit=\"x()\" action=a></form>", ""},
        // Unmatched end tags come last first, before the tags.
        {"</b>\n</i>\n<span>", "2:1 unmatched tag\n1:1 unmatched tag\n3:1 unclosed tag\n"},
    };
    // A new page per case, so no finding carries over from the case before.
    for (const Case& c : cases) {
        Page page;
        page.parse(c.page);
        EXPECT_EQ(page.check(), c.findings) << c.page;
    }
}

// A check that added to the list instead of replacing it would give each finding twice the second
// time. "</b>" takes columns 1 to 4, hence the div at 1:5.
TEST(HtmlSource, ASecondCheckGivesTheSameList)
{
    Page page;
    page.parse("</b><div foo=1>");
    const std::string first = page.check();
    EXPECT_EQ(first, "1:1 unmatched tag\n1:5 unclosed tag\n1:5 invalid attribute: foo\n");
    EXPECT_EQ(page.check(), first);
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // The three findings of the check and nothing else: no syntax errors, no second copies.
    EXPECT_EQ(page.file->getErrorLists().combined().size(), 3u);
}

TEST(HtmlSource, SyntaxErrorsOfTheLexerAndTheScripts)
{
    Page page;
    page.parse("<p>a < b</p>\n<script>var = ;</script>");
    const std::string syntax = page.syntax();
    EXPECT_NE(syntax.find("1:6 Wrong tag: < b"), std::string::npos) << syntax;
    EXPECT_NE(syntax.find("\n2:"), std::string::npos) << syntax;
    // A parse without errors must empty the list of the one before.
    page.parse("<p>fine</p>");
    EXPECT_EQ(page.syntax(), "");
}

// Places in the model count from the page's start, not the script's: "<script>" is 8 characters
// and "function " 9, so the name shown stands at column 18.
TEST(HtmlSource, ScriptsAndHandlersReachTheUnit)
{
    Page page;
    page.parse("<script>function shown() {}\nvar count = 1;</script>\n<a onclick=\"var inHandler = 2;\">");
    JsFileUnitRef unit = page.file->getJsFileUnit();
    ASSERT_TRUE(unit);
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    const std::string model = dumpJsModel(*unit);
    EXPECT_NE(model.find("1:18 function shown()"), std::string::npos) << model;
    EXPECT_NE(model.find("2:5 var count"), std::string::npos) << model;
    // The handler is a function of the local scope, its body spanning the attribute's value.
    JsClassRef body = unit->findScopeAt(3, 20, true);
    ASSERT_TRUE(body);
    EXPECT_NE(body.get(), unit->localHolder());
    bool found = false;
    // May be null, which the loop's condition allows for; the test then fails at found.
    const JsCollection* own = body->getFieldCollection();
    for (int i = 0; own && i < own->size(); ++i)
        if (auto* m = static_cast<JsField*>(own->get(i)))
            found = found || m->getName().toUtf8() == "inHandler";
    EXPECT_TRUE(found);
}

TEST(HtmlSource, AHeldSnapshotOutlivesTheNextParse)
{
    Page page;
    // Before the first parse there is no index at all.
    EXPECT_FALSE(page.file->getPageElements());
    page.parse("<div></div>\n</span>");
    PageElementsRef held = page.file->getPageElements();
    ASSERT_TRUE(held);
    page.parse("<p><b>");
    PageElementsRef now = page.file->getPageElements();
    // Each parse publishes a new index object; the held one keeps its div and its stray end tag.
    ASSERT_NE(held.get(), now.get());
    ASSERT_EQ(held->elements().size(), 1u);
    EXPECT_EQ(held->elements()[0].name, "div");
    EXPECT_EQ(held->unmatchedEndTags().size(), 1u);
    EXPECT_EQ(now->elements().size(), 2u);
    // The check reads the snapshot and leaves its unmatched end tags in place.
    page.parse("</span>");
    // Reporting an unmatched end tag must not take it out of the index, or a second check would
    // miss it.
    page.check();
    EXPECT_EQ(page.file->getPageElements()->unmatchedEndTags().size(), 1u);
}

// Both texts start with a ul, so whichever index the reader gets, its first element must be that.
// The first parse is finished before the thread starts, and so a null index counts as bad too.
TEST(HtmlSource, ReadersOnAnotherThreadWhileTheFileReparses)
{
    Page page;
    page.parse("<ul><li>a</ul>");
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    std::thread reader([&] {
        while (!done) {
            PageElementsRef index = page.file->getPageElements();
            if (!index || index->elements().empty() || index->elements()[0].name != "ul")
                ++bad;
        }
    });
    // Odd rounds parse the first text, even ones the second, so the index changes each time.
    for (int i = 0; i < 50; ++i)
        page.parse(i % 2 ? "<ul><li>a</ul>" : "<ul>\n<li>b<li>c</ul>");
    done = true;
    reader.join();
    EXPECT_EQ(bad.load(), 0);
}

// In a fresh process the first page is built and parsed on a worker thread: the tables are
// filled all the same, so p's end tag is optional.
TEST(HtmlSourceDeathTest, APageBuiltOnAWorkerFirstKnowsOptionalEnds)
{
    // This style runs the test binary anew for the child process; a plain fork would inherit
    // tables that earlier tests had filled.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string findings;
            std::thread worker([&findings] {
                // Built, parsed, checked and destroyed on the worker; the findings are read after
                // join().
                Page page;
                page.parse("<p>one<p>two");
                findings = page.check();
            });
            worker.join();
            std::exit(findings.empty() && endTagRule("p") == "O" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
