// Find symbol and find all references as the Search pane shows them: scopes, hit lines with
// and without places, the java.lang.Object question, the summary and the history.

#include "analysis/JdkProjectFixture.h"

#include "analysis/SymbolAtNode.h"
#include "assist/ui/DlgFindSymbol.h"
#include "assist/ui/SearchSybUtil.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/SymbolsLockState.h"
#include "rundebug/ui/PanOutputSearch.h"
#include "rundebug/ui/SearchResultNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Tells the project suite which source folder to load. The path is built from the source directory
// macro, so it does not depend on the working directory.
struct RefsData
{
    static QString folder() { return QStringLiteral(QUENDRAIL_SOURCE_DIR "/tests/refactor/data/refs"); }
};

// Plays the surroundings of the search: a test sets manager, cancel and answer before a run, and
// reads shown and questions after it.
class FakeContext : public SearchSybUtil::Context
{
public:
    // The flag is written on each call, and the manager is returned even when cancelled, so the
    // caller has to look at the flag first.
    PackageManager* activeProjectManager(bool& cancelled) override
    {
        cancelled = cancel;
        return manager;
    }
    void showSearchPane() override { ++shown; }
    // The question is stored before the answer is given. The answer is no unless a test changes
    // it.
    bool askYesNo(const QString& text) override
    {
        questions.push_back(text.toStdString());
        return answer;
    }
    std::optional<std::vector<std::string>> fileLines(const QString& path) override { return ReferenceLocations::readFileLines(path); }
    ReferenceProgress* referenceProgress() override { return nullptr; }

    PackageManager* manager = nullptr;
    bool cancel = false;
    bool answer = false;
    int shown = 0;
    std::vector<std::string> questions;
};

// Takes the jump in place of an editor and reports success. A jump is kept as path, '@' and
// position, which the test splits again.
class RecordingResults : public SearchResultNavigator
{
public:
    bool gotoSearchResult(const QString& path, int position, quint32) override
    {
        jumps.push_back(path.toStdString() + '@' + std::to_string(position));
        return true;
    }
    std::vector<std::string> jumps;
};

class SearchSybUtilTest : public jdkproject::ProjectSuite<RefsData>
{
protected:
    // The base class loads the project, so it has to run before project is used. Both clocks
    // return constants, which keeps the elapsed time at 0 and lets the summary line be compared as
    // plain text.
    void SetUp() override
    {
        jdkproject::ProjectSuite<RefsData>::SetUp();
        context.manager = &project->packageManager();
        search = std::make_unique<SearchSybUtil>(context);
        search->setOutputPane(&pane);
        search->setClocks([] { return qint64(100); }, [] { return int64_t(0); });
        pane.setNavigator(&results);
    }
    // Carriage returns go first, so that a line holding nothing else counts as empty when the
    // trailing lines are dropped. Only the source root followed by a slash is cut: a hit's path
    // shrinks to r/Square.java, while a line that ends with the root itself keeps it.
    QStringList paneLines() const
    {
        QStringList lines = pane.searchEdit()->toPlainText().split(QLatin1Char('\n'));
        for (QString& line : lines)
            line.remove(QLatin1Char('\r'));
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        // Paths relative to the project, for the tables.
        for (QString& line : lines)
            line.replace(project->srcRoot() + QLatin1Char('/'), QString());
        return lines;
    }
    // A prefix search switches whole word off, whatever was passed: find("are", scope, true) gives
    // matchPrefix true and wholeWord false. The query has to be set before findSymbol, which takes
    // no arguments.
    void find(const char* text, int scope, bool prefix = false, bool whole = true)
    {
        SymbolQuery query;
        query.text = QString::fromLatin1(text);
        query.scope = scope;
        query.wholeWord = whole && !prefix;
        query.matchPrefix = prefix;
        search->setQuery(query);
        search->findSymbol();
    }

    FakeContext context;
    PanOutputSearch pane;
    RecordingResults results;
    // Declared last, so it is destroyed first, while the context and the pane it was given still
    // exist.
    std::unique_ptr<SearchSybUtil> search;
};

TEST_F(SearchSybUtilTest, FindSymbolInTheProjectWritesPlacesThatOpen)
{
    find("area", SymbolQuery::CurrentProject);
    const QStringList lines = paneLines();
    // Header, three hits and summary make five lines. Stopping here also keeps first() and last()
    // away from an empty list.
    ASSERT_GE(lines.size(), 5) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(">Searching for symbol \"area\"", lines.first().toStdString());
    EXPECT_TRUE(lines.contains(QStringLiteral("Method: double \"Square.area()\" - r/Square.java(10,19)")))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Method: double \"Circle.area()\" - r/Circle.java(10,19)")));
    EXPECT_EQ(">3 occurrence(s) have been found. Completed in 0 sec(s)", lines.last().toStdString());
    EXPECT_EQ(3, search->getResultCount());
    EXPECT_EQ(1, context.shown);
    // Header one record, each hit one, summary two.
    ASSERT_EQ(size_t(1 + 3 + 2), pane.lineInfos().size());
    // The index can serve as the pane's line number because paneLines drops lines only at the end,
    // never in between.
    const int squareLine = int(lines.indexOf(QStringLiteral("Method: double \"Square.area()\" - r/Square.java(10,19)")));
    ASSERT_TRUE(pane.jumpFromLine(squareLine));
    ASSERT_EQ(1u, results.jumps.size());
    const std::string text = project->text(QStringLiteral("r/Square.java"));
    // The recorded position is an offset from the start of the file, not a line or column, so the
    // digits after '@' index the file's text directly and must land on the method's name.
    const size_t at = size_t(std::stoi(results.jumps[0].substr(results.jumps[0].find('@') + 1)));
    EXPECT_EQ("area()", text.substr(at, 6));
}

TEST_F(SearchSybUtilTest, ScopesAndMatchModes)
{
    // The whole word only: "are" names nothing; as a prefix it finds area.
    find("are", SymbolQuery::CurrentProject);
    EXPECT_EQ(0, search->getResultCount());
    find("are", SymbolQuery::CurrentProject, true);
    // The same three letters as before: only the match mode changed, and the three area methods
    // turn up.
    EXPECT_EQ(3, search->getResultCount());
    // The libraries: a JDK method (of a class the project uses, so loaded) without a place,
    // written with the short ending.
    find("println", SymbolQuery::LoadedLibrary);
    QStringList lines = paneLines();
    EXPECT_GT(search->getResultCount(), 0);
    // The pattern is anchored and ends at the closing quote, so a line with a place after it would
    // not match. Parameter types are left open, because one println overload is enough.
    EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^Method: void \"\\w+\\.println\\([\\w.]*\\)\"$"))).size() > 0)
        << lines.join(QLatin1Char('\n')).toStdString();
    // A package known from the JDK only has no root; the project's package shows its root.
    find("r", SymbolQuery::ProjectAndLibrary);
    lines = paneLines();
    // The root stands here without a slash after it, so paneLines has left it in and the full path
    // is compared.
    EXPECT_TRUE(lines.contains(QStringLiteral("Package: \"r\" - ") + project->srcRoot())) << lines.join(QLatin1Char('\n')).toStdString();
    find("java.util", SymbolQuery::LoadedLibrary);
    EXPECT_TRUE(paneLines().contains(QStringLiteral("Package: \"java.util\""))) << paneLines().join(QLatin1Char('\n')).toStdString();
    // "Current Project" without a project: the message, then an empty run.
    context.manager = nullptr;
    find("area", SymbolQuery::CurrentProject);
    lines = paneLines();
    ASSERT_GE(lines.size(), 3);
    // Index 1, because the header line is still written before the message.
    EXPECT_EQ(">No project is loaded", lines[1].toStdString());
    // A cancelled wait for the parsers: the pane is not touched.
    context.cancel = true;
    // The first line still names "area", the text of the run before, which shows that the
    // cancelled one wrote no header of its own.
    find("zzz", SymbolQuery::CurrentProject);
    EXPECT_EQ(">Searching for symbol \"area\"", paneLines().first().toStdString());
}

TEST_F(SearchSybUtilTest, HistoryKeepsSixteenNewestFirst)
{
    for (int i = 0; i < 20; ++i)
        search->addToHistory(QStringLiteral("t%1").arg(i));
    // After t0 to t19 the sixteen kept are t19 down to t4. t10 is among them, so adding it again
    // moves it to the front and the size stays sixteen, with t19 now second.
    search->addToHistory(QStringLiteral("t10"));
    ASSERT_EQ(16, search->history().size());
    EXPECT_EQ("t10", search->history().first().toStdString());
    EXPECT_EQ("t19", search->history()[1].toStdString());
    EXPECT_EQ(1, search->history().count(QStringLiteral("t10")));
}

TEST_F(SearchSybUtilTest, FindAllReferencesWritesSortedHitsAndAsksAboutObject)
{
    LSymbolRef toString;
    LSymbolRef area;
    {
        // The lock covers just the two lookups in the model. The block releases it before the
        // searches start, and the references declared outside carry the symbols on.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        toString = findReferencedSymbol(project->node(QStringLiteral("r/Square.java"), "public String |toString()"));
        area = findReferencedSymbol(project->node(QStringLiteral("r/Shape.java"), "double |area()"));
    }
    ASSERT_TRUE(toString);
    // The context answers no by default, so the search goes on without the declaration in Object
    // and finds the two places below.
    search->findAllReferences(&project->packageManager(), toString, 100);
    ASSERT_EQ(1u, context.questions.size());
    EXPECT_EQ("This method is also declared in java.lang.Object. Include such declaration?  (it may cause big result)", context.questions[0]);
    // Places are line and column, both counted from 1. In the Use.java line, eight spaces,
    // "System.out.println(", "total(all) + ", "one.area() + " and "one." fill columns 1 to 57, so
    // toString starts at 58. Files come in path order, Square before Use.
    const QStringList expected{QStringLiteral(">Searching for all references of symbol \"r.Square.toString\""),
                               QStringLiteral("\"r/Square.java\"(14,19):    public String toString() {"),
                               QStringLiteral("\"r/Use.java\"(15,58):        System.out.println(total(all) + one.area() + one.toString());"),
                               QStringLiteral("2 occurrence(s) have been found. Completed in 0 sec(s)")};
    EXPECT_EQ(expected.join(QLatin1Char('\n')).toStdString(), paneLines().join(QLatin1Char('\n')).toStdString());
    // A method Object does not declare: no question.
    search->findAllReferences(&project->packageManager(), area, 100);
    // Still the one question from the first search, since the list is not cleared in between.
    EXPECT_EQ(1u, context.questions.size());
    EXPECT_EQ(5, search->getResultCount());
    // No symbol: the message alone.
    search->findAllReferences(&project->packageManager(), LSymbolRef(), 100);
    // The whole pane is compared, so the hits of the search before must be gone, and neither
    // header nor summary is written.
    EXPECT_EQ(QStringList{QStringLiteral(">No reference found")}, paneLines());
}

TEST_F(SearchSybUtilTest, TheFindSymbolPageKeepsWordAndPrefixApartAndRunsTheSearch)
{
    // The page writes into this object as its boxes are clicked, so the test reads query directly
    // and it has to outlive the page.
    SymbolQuery query;
    DlgFindSymbol page(query, *search);
    // Whole word is checked from the start; the button waits for a text.
    EXPECT_TRUE(page.wholeWordBox()->isChecked());
    EXPECT_EQ(1, query.wholeWord);
    EXPECT_FALSE(page.findAllButton()->isEnabled());
    // Checking one box clears the other, so the two are never both on. Both may be off, which is
    // the third match mode used further down.
    page.prefixBox()->click();
    EXPECT_FALSE(page.wholeWordBox()->isChecked());
    EXPECT_EQ(0, query.wholeWord);
    EXPECT_EQ(1, query.matchPrefix);
    page.wholeWordBox()->click();
    EXPECT_FALSE(page.prefixBox()->isChecked());
    EXPECT_EQ(0, query.matchPrefix);
    // Both clear: names that contain the text.
    page.wholeWordBox()->click();
    EXPECT_EQ(0, query.wholeWord + query.matchPrefix);
    // Setting the edit text is enough to enable the button; no entry has to be picked from the
    // list.
    page.textBox()->setEditText(QStringLiteral("rea"));
    EXPECT_TRUE(page.findAllButton()->isEnabled());
    page.scopeList()->setCurrentIndex(0);
    page.findAllButton()->click();
    // "rea" is neither a whole name nor the start of "area", so these three hits come from
    // matching inside the name.
    EXPECT_EQ(3, search->getResultCount()); // area in Shape, Square and Circle
    EXPECT_EQ(">Searching for symbol \"rea\"", paneLines().first().toStdString());
    // Running the search also puts its text at the top of the box's list.
    EXPECT_EQ("rea", page.textBox()->itemText(0).toStdString());
    // The scope list carries the codes 1, 6, 7.
    page.scopeList()->setCurrentIndex(2);
    EXPECT_EQ(SymbolQuery::ProjectAndLibrary, query.scope);
    // Sixteen texts at most, newest first, no repeats.
    for (int i = 0; i < 18; ++i) {
        // With "rea" from before, this makes nineteen texts, and the sixteen newest are zz17 down
        // to zz2. zz5 is still among them, so searching it again moves it to the top without
        // changing the count.
        page.textBox()->setEditText(QStringLiteral("zz%1").arg(i));
        page.onFindAll();
    }
    page.textBox()->setEditText(QStringLiteral("zz5"));
    page.onFindAll();
    EXPECT_EQ(16, page.textBox()->count());
    EXPECT_EQ("zz5", page.textBox()->itemText(0).toStdString());
    // The search object keeps a list of its own, and it has to stop at the same sixteen as the box
    // on the page.
    EXPECT_EQ(16, search->history().size());
}

} // namespace
