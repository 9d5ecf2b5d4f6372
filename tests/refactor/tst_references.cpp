// The reference search and find all references' collection: a method's family, constructors,
// the java.lang.Object question, the order of the hits and the progress rule.

#include "analysis/JdkProjectFixture.h"

#include "analysis/SymbolAtNode.h"
#include "codemodel/SymbolsLockState.h"
#include "refactor/ReferenceLocations.h"
#include "refactor/ReferenceSearch.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

struct RefsData
{
    static QString folder() { return QStringLiteral(QUENDRAIL_TEST_DATA "/refs"); }
};

class ReferenceSearchTest : public jdkproject::ProjectSuite<RefsData>
{
protected:
    // The symbol declared or used at a marked place.
    static LSymbolRef symbolAt(const char* file, const char* marked)
    {
        return findReferencedSymbol(project->node(QString::fromLatin1(file), marked));
    }

    // "File.java:LINE:COL" of every written hit, in the order find all references writes them.
    static std::vector<std::string> references(const LSymbolRef& symbol, const ReferenceSearchOptions& options)
    {
        ReferenceSearch search;
        search.start(&project->packageManager(), symbol, options);
        std::vector<ReferenceLocation> locations = ReferenceLocations::collect(search, nullptr, {});
        ReferenceLocations::sortLocations(locations);
        std::vector<std::string> out;
        for (const ReferenceHit& hit : ReferenceLocations::readHits(locations, ReferenceLocations::readFileLines))
            out.push_back(QFileInfo(hit.location.file).fileName().toStdString() + ':' + std::to_string(hit.location.line) + ':'
                          + std::to_string(hit.location.column));
        return out;
    }

    static ReferenceSearchOptions findAllOptions(bool includeObject)
    {
        ReferenceSearchOptions options;
        options.lineageOnly = true;
        options.includeObject = includeObject;
        return options;
    }
};

TEST_F(ReferenceSearchTest, FamiliesConstructorsAndTheObjectQuestion)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    struct Case
    {
        const char* file;
        const char* marked;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // The interface method: its declaration, both implementations, every call.
        {"r/Shape.java", "double |area()",
         {"Circle.java:10:19", "Shape.java:4:12", "Square.java:10:19", "Use.java:7:30", "Use.java:15:45"}},
        // One implementation: its ancestor's declaration, not the sibling implementation.
        {"r/Square.java", "public double |area()", {"Shape.java:4:12", "Square.java:10:19", "Use.java:7:30", "Use.java:15:45"}},
        // A constructor: its declaration and every new of the class.
        {"r/Square.java", "public |Square(double side)", {"Square.java:6:12", "Use.java:13:29", "Use.java:13:59", "Use.java:14:26"}},
        // toString with the question answered No: Object's family stays out.
        {"r/Square.java", "public String |toString()", {"Square.java:14:19", "Use.java:15:58"}},
        // A field.
        {"r/Circle.java", "double |radius;", {"Circle.java:4:26", "Circle.java:7:14", "Circle.java:11:26", "Circle.java:11:35"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marked);
        const LSymbolRef symbol = symbolAt(c.file, c.marked);
        ASSERT_TRUE(symbol);
        EXPECT_EQ(c.expected, references(symbol, findAllOptions(false)));
    }
    const LSymbolRef toString = symbolAt("r/Square.java", "public String |toString()");
    EXPECT_TRUE(isMethodAlsoInObject(&project->packageManager(), toString, findAllOptions(true)));
    EXPECT_FALSE(isMethodAlsoInObject(&project->packageManager(), symbolAt("r/Square.java", "public double |area()"), findAllOptions(true)));
    // Answered Yes: Object's declaration joins, so its other overrides' calls would too.
    ReferenceSearch withObject;
    withObject.start(&project->packageManager(), toString, findAllOptions(true));
    EXPECT_GT(withObject.targets().size(), 1u);
}

TEST_F(ReferenceSearchTest, ANameThatOccursNowhereFinishesAtOnce)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    ReferenceSearch search;
    search.start(&project->packageManager(), LSymbolRef(), findAllOptions(false));
    EXPECT_FALSE(search.hasCurrent());
    EXPECT_EQ(0, search.getTotal());
    EXPECT_EQ(1.0, search.progress());
}

// The search itself hands its matches over in source order (by file path, then line and
// column), whatever order the files were parsed in and wherever their nodes were allocated:
// a refactoring files its changes, and so lists its files, in this order.
TEST(ReferenceSearchOrderTest, MatchesComeByPathThenLineAndColumnWhateverTheParseOrder)
{
    jdkproject::JdkProject project;
    ASSERT_TRUE(project.isJdkBooted());
    const QStringList users{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")};
    project.write(QStringLiteral("p/K.java"), "package p;\npublic class K {\n    public static int v;\n}\n");
    for (const QString& name : users)
        project.write(QStringLiteral("p/%1.java").arg(name),
                      "package p;\nclass " + name.toStdString() + " {\n    int f() {\n        return K.v\n            + K.v;\n    }\n}\n");
    // Parsed backwards, with blocks of other sizes taken in between, then C and K again: the
    // nodes' addresses follow no path order.
    std::vector<std::unique_ptr<char[]>> ballast;
    for (qsizetype i = users.size() - 1; i >= 0; --i) {
        ASSERT_TRUE(project.parse(QStringLiteral("p/%1.java").arg(users[i])));
        for (int k = 0; k < 64; ++k)
            ballast.push_back(std::make_unique<char[]>(size_t(24 + 40 * k)));
    }
    ASSERT_TRUE(project.parse(QStringLiteral("p/K.java")));
    ballast.erase(ballast.begin(), ballast.begin() + ballast.size() / 2);
    ASSERT_TRUE(project.parse(QStringLiteral("p/C.java")));
    ASSERT_TRUE(project.parse(QStringLiteral("p/K.java")));
    fixtures::waitForLoads(project.packageManager());

    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    const LSymbolRef field = findReferencedSymbol(project.node(QStringLiteral("p/K.java"), "static int |v;"));
    ASSERT_TRUE(field);
    std::vector<std::string> expected;
    const auto place = [&](const QString& file, const char* marked, int occurrence) {
        const std::pair<int, int> at = project.position(file, marked, occurrence);
        return QFileInfo(file).fileName().toStdString() + ':' + std::to_string(at.first) + ':' + std::to_string(at.second);
    };
    for (const QString& name : users)
        for (int occurrence : {1, 2})
            expected.push_back(place(QStringLiteral("p/%1.java").arg(name), "K.|v", occurrence));
    expected.push_back(place(QStringLiteral("p/K.java"), "static int |v;", 1));
    for (const bool wholeFamily : {false, true}) {
        SCOPED_TRACE(wholeFamily);
        ReferenceSearch search;
        ReferenceSearchOptions options = ReferenceSearchOptions::wholeFamily();
        options.lineageOnly = !wholeFamily;
        search.start(&project.packageManager(), field, options);
        std::vector<std::string> found;
        for (const ReferenceLocation& l : ReferenceLocations::collect(search, nullptr, {}))
            found.push_back(QFileInfo(l.file).fileName().toStdString() + ':' + std::to_string(l.line) + ':' + std::to_string(l.column));
        EXPECT_EQ(expected, found);
    }
}

TEST(ReferenceLocationsTest, PathsDifferingInCaseSortTogetherThenByLineAndColumn)
{
    std::vector<ReferenceLocation> locations{{QStringLiteral("/w/b/X.java"), 3, 1}, {QStringLiteral("/w/A/Y.java"), 9, 2},
                                             {QStringLiteral("/w/a/Y.java"), 2, 5}, {QStringLiteral("/w/A/Y.java"), 2, 1},
                                             {QStringLiteral("/w/a/Y.java"), 2, 3}};
    ReferenceLocations::sortLocations(locations);
    std::vector<std::string> order;
    for (const ReferenceLocation& l : locations)
        order.push_back(l.file.toStdString() + ':' + std::to_string(l.line) + ':' + std::to_string(l.column));
    const std::vector<std::string> expected{"/w/A/Y.java:2:1", "/w/a/Y.java:2:3", "/w/a/Y.java:2:5", "/w/A/Y.java:9:2", "/w/b/X.java:3:1"};
    EXPECT_EQ(expected, order);
    // Each change of the exact path reads the file again; an empty line is not written.
    std::vector<QString> reads;
    const auto source = [&](const QString& path) -> std::optional<std::vector<std::string>> {
        reads.push_back(path);
        if (path == QLatin1String("/w/b/X.java"))
            return std::nullopt;
        return std::vector<std::string>{"a", "  call();\r", "", "x"};
    };
    locations.push_back({QStringLiteral("/w/c/Z.java"), 3, 1}); // the empty line
    const std::vector<ReferenceHit> hits = ReferenceLocations::readHits(locations, source);
    ASSERT_EQ(3u, hits.size());
    EXPECT_EQ("  call();", hits[0].text.toStdString());
    EXPECT_EQ(5u, reads.size()); // A, a, A, b, c
}

class RecordingProgress : public ReferenceProgress
{
public:
    void show(const QString& title) override { events.push_back("show " + title.toStdString()); }
    void setPercent(int percent) override { events.push_back("percent " + std::to_string(percent)); }
    void close() override { events.push_back("close"); }
    std::vector<std::string> events;
};

TEST_F(ReferenceSearchTest, ProgressShowsOnlyAfter1500MsAndStepsEvery500Ms)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    const LSymbolRef area = symbolAt("r/Shape.java", "double |area()");
    {
        // A fast search: no dialog at all.
        ReferenceSearch search;
        search.start(&project->packageManager(), area, findAllOptions(false));
        RecordingProgress progress;
        int64_t now = 0;
        EXPECT_EQ(5u, ReferenceLocations::collect(search, &progress, [&] { return now += 100; }).size());
        EXPECT_TRUE(progress.events.empty());
    }
    {
        // Each step takes 800 ms: shown after the second, then a percentage at every step.
        ReferenceSearch search;
        search.start(&project->packageManager(), area, findAllOptions(false));
        RecordingProgress progress;
        int64_t now = 0;
        ReferenceLocations::collect(search, &progress, [&] { return now += 800; });
        ASSERT_GE(progress.events.size(), 3u);
        EXPECT_EQ("show Find All Reference Progress Bar", progress.events.front());
        EXPECT_EQ(0u, progress.events[1].rfind("percent ", 0));
        EXPECT_EQ("close", progress.events.back());
    }
}

} // namespace
