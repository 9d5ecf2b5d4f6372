// Real pages: the HTML and JSP pages of Tomcat's examples (package tomcat10-examples). Their tag
// starts and end tags in the element index equal what Python's html.parser reports for the
// same files (JSP blocks blanked for Python; empty elements have no end).

#include "JsModelTestUtil.h"

#include "webmodel/HtmlSource.h"
#include "webmodel/JspSource.h"

#include "analysis/SourceParseInput.h"
#include "codemodel/SimplePackageOwner.h"
#include "codemodel/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <map>
#include <vector>
#include "support/TestProcess.h"

namespace {

const char* const ExamplesFolder = "/usr/share/tomcat10-examples/examples";

// Sorted, because the directory iterator promises no order and failures should come in the same
// order on each run.
std::vector<std::string> examplePages()
{
    std::vector<std::string> pages;
    QDirIterator it(QString::fromLatin1(ExamplesFolder), {QStringLiteral("*.html"), QStringLiteral("*.jsp")}, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        pages.push_back(it.next().toStdString());
    std::sort(pages.begin(), pages.end());
    return pages;
}

// The index's tags as the comparison lines.
std::vector<std::string> indexLines(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    // The error texts here and below take the place of the tag lines, so such a page shows up as a
    // difference in the test instead of ending the run.
    if (!file.open(QIODevice::ReadOnly))
        return {"unreadable"};
    const std::string text = file.readAll().toStdString();
    SimplePackageOwner owner;
    // The ending decides the page's class; the size test keeps the subtraction in compare() from
    // going below zero.
    const bool jsp = path.size() > 4 && path.compare(path.size() - 4, 4, ".jsp") == 0;
    // The casts give both branches of the conditional one type, which two different derived
    // pointers do not have.
    antlr_improved::RefCount<PageSource> page(jsp ? static_cast<PageSource*>(new JspSource(&owner, nullptr, PackageInfoRef()))
                                                  : static_cast<PageSource*>(new HtmlSource(&owner, nullptr, PackageInfoRef())));
    page->setFilePath(String(path.c_str()));
    page->parse(SourceParseInput::fromText(QString::fromStdString(path), TextSnapshot(text, 8)));
    // The index is taken before the clean-up and read after it through this reference of its own.
    PageElementsRef index = page->getPageElements();
    page->cleanUpSerialized();
    std::vector<std::string> lines;
    if (!index)
        return {"no index"};
    auto place = [](int line, int column) { return std::to_string(line) + ":" + std::to_string(column); };
    for (const PageElement& e : index->elements()) {
        // What has no counterpart among Python's tags is left out: JSP elements, nameless ones,
        // and names that begin with '!' or '%'.
        if (e.jsp || e.name.empty() || e.name[0] == '!' || e.name[0] == '%')
            continue;
        // The lower-case name is used because html.parser reports tag names in lower case.
        lines.push_back("start " + place(e.line, e.column) + " " + e.lowerName);
        // An element that ends without an end tag of its own gives no "end" line, since Python
        // sees no tag there either.
        if (e.isClosedByEndTag())
            lines.push_back("end " + place(e.endLine, e.endColumn));
    }
    // html.parser reports end tags without pairing them with starts, so those that close nothing
    // belong in the list as well.
    for (const PageEndTag& u : index->unmatchedEndTags())
        lines.push_back("end " + place(u.line, u.column));
    // The order is that of text, not of place ("10:1" comes before "2:1"). That does no harm, as
    // the test sorts Python's lines the same way.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Python's html.parser over the pages (the script's first arguments before them): its lines
// per page, "== PATH" lines left out.
std::map<std::string, std::vector<std::string>> pythonLines(const QStringList& options, const std::vector<std::string>& pages)
{
    std::map<std::string, std::vector<std::string>> lines;
    // EXPECT rather than ASSERT from here on: a function that returns a value cannot use ASSERT,
    // which returns without one.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    EXPECT_FALSE(python.isEmpty());
    QStringList arguments = QStringList{QStringLiteral(QUENDRAIL_TEST_DATA "/html_tags.py")} + options;
    for (const std::string& p : pages)
        arguments << QString::fromStdString(p);
    TestProcess run;
    run.start(python, arguments);
    EXPECT_TRUE(run.waitForFinished(600000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    // Points at the list of the page whose "== PATH" line came last; lines before the first such
    // line are dropped. Adding pages to a std::map does not move the lists already in it.
    std::vector<std::string>* current = nullptr;
    for (const QByteArray& line : run.readAllStandardOutput().split('\n')) {
        if (line.startsWith("== "))
            current = &lines[line.mid(3).toStdString()];
        else if (current && !line.isEmpty())
            current->push_back(line.toStdString());
    }
    return lines;
}

} // namespace

// Compares two sorted lists of lines per page. Python runs once for all the pages, which saves
// starting a process for each.
TEST(HtmlRealPages, TagsEqualPythonsHtmlParser)
{
    const std::vector<std::string> pages = examplePages();
    ASSERT_GE(pages.size(), 150u) << "tomcat10-examples is not installed (packages.txt names it)";
    loadJsLibraryForTests();
    std::map<std::string, std::vector<std::string>> expected = pythonLines({}, pages);
    int differing = 0;
    for (const std::string& path : pages) {
        // A page that Python printed no header for gets an empty list here, and so differs as soon
        // as the index has a tag.
        std::vector<std::string> theirs = expected[path];
        std::sort(theirs.begin(), theirs.end());
        const std::vector<std::string> ours = indexLines(path);
        if (ours != theirs) {
            ++differing;
            std::string first;
            // Finds the first place where the lists part; one missing line shifts all that follow,
            // so later differences would tell little. The shorter list is filled up with "-": ours
            // {"end 1:5"} against theirs {"end 1:5", "start 1:1 p"} gives "index - / python start
            // 1:1 p".
            for (size_t i = 0; i < std::max(ours.size(), theirs.size()); ++i) {
                const std::string a = i < ours.size() ? ours[i] : "-";
                const std::string b = i < theirs.size() ? theirs[i] : "-";
                if (a != b) {
                    first = "index " + a + " / python " + b;
                    break;
                }
            }
            ADD_FAILURE() << path << ": " << first;
        }
    }
    EXPECT_EQ(differing, 0);
}

// The HTML pages of the examples hold quotes and '>' in their text and HTML5's meta charset:
// none of that is reported. What is reported is what is wrong: a start tag left open that
// Python's html.parser also leaves open, an attribute the element does not take.
TEST(HtmlRealPages, OnlyWhatIsWrongIsReported)
{
    // JSP pages are left out here, as the loop below parses each page as an HtmlSource.
    std::vector<std::string> pages;
    for (const std::string& p : examplePages())
        if (p.size() > 5 && p.compare(p.size() - 5, 5, ".html") == 0)
            pages.push_back(p);
    ASSERT_GE(pages.size(), 100u) << "tomcat10-examples is not installed (packages.txt names it)";
    loadJsLibraryForTests();
    // Places of open start tags by page. "unclosed " is 9 characters long, so in a line such as
    // "unclosed 12:3 p" the place runs from 9 to the space at 13: "12:3".
    std::map<std::string, std::vector<std::string>> unclosed;
    for (const auto& [path, lines] : pythonLines({QStringLiteral("--unclosed")}, pages))
        for (const std::string& line : lines)
            if (line.rfind("unclosed ", 0) == 0)
                unclosed[path].push_back(line.substr(9, line.find(' ', 9) - 9));
    int reports = 0;
    for (const std::string& path : pages) {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        const std::string text = file.readAll().toStdString();
        SimplePackageOwner owner;
        antlr_improved::RefCount<HtmlSource> page(new HtmlSource(&owner, nullptr, PackageInfoRef()));
        page->setFilePath(String(path.c_str()));
        page->parse(SourceParseInput::fromText(QString::fromStdString(path), TextSnapshot(text, 8)));
        SourceFileInfo::StopFlags flags;
        page->checkPage(flags, false);
        // Copied out as strings while the lock is held, so that the comparisons below need neither
        // the lock nor the error tokens.
        std::vector<std::pair<std::string, std::string>> found; // place, message
        {
            SymbolsLockState::WriteLock lock(getSymbolsLockState());
            for (const SourceError& e : page->getErrorLists().combined())
                found.emplace_back(std::to_string(e.token->getLine()) + ":" + std::to_string(e.token->getColumn()), e.message);
        }
        page->cleanUpSerialized();
        // Empty for a page where Python leaves nothing open; an "unclosed tag" report on it then
        // fails.
        const std::vector<std::string>& open = unclosed[path];
        // Two kinds of message pass: an unclosed tag at a place that Python lists too, and an
        // invalid attribute other than charset. Any other message fails the test.
        for (const auto& [place, message] : found) {
            ++reports;
            if (message == "unclosed tag")
                EXPECT_NE(std::find(open.begin(), open.end(), place), open.end()) << path << ":" << place << ": python closes it";
            else
                EXPECT_TRUE(message.rfind("invalid attribute: ", 0) == 0 && message != "invalid attribute: charset")
                    << path << ":" << place << ": " << message;
        }
    }
    // Reports that pass the tests above are still bounded in number over all pages together, so a
    // check that began to reject a common attribute would show here.
    EXPECT_LE(reports, 5) << "the pages are valid but for a few";
}
