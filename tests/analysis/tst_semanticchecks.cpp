// The semantic checks of a source file against the real JDK: valid projects give no error,
// seeded mistakes exactly the expected ones; the pass over an editor's changed lines, its
// skips and interruptions; the javaparse --check and --resolve output.

#include "analysis/JdkProjectFixture.h"
#include "codemodel/JavaTools.h"

#include "analysis/IncTokenStreamImpl.h"
#include "analysis/SourceFileInfo.h"
#include "analysis/SourceFileSet.h"
#include "codemodel/SymbolsLockState.h"
#include "codemodel/WriteHoldCount.h"
#include "support/GoldenFile.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>

#include <antlr/CommonToken.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <sstream>
#include <thread>
#include <tuple>
#include "support/TestProcess.h"

namespace {

using jdkproject::JdkProject;

const QString checksData = QStringLiteral(QUENDRAIL_TEST_DATA "/checks");

// An open editor document as the checks see it: queued pending ranges, the lines given
// back, a line count and the project's stop flag.
class RecordingDocument : public SourceFileBinding
{
public:
    String getSourceFolderPath() const override { return String::sharedNull(); }
    bool hasOpenDocument() const override { return true; }
    void expandChangedRangeToBlock(int) override {}
    const std::atomic<bool>* getOwnerStopFlag() const override { return &ownerStop; }

    ChangedLines takeChangedRange(int range) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        taken.push_back(range);
        std::deque<ChangedLines>& queue = range == 2 ? pending2 : pending4;
        if (queue.empty())
            return ChangedLines{};
        ChangedLines next = queue.front();
        queue.pop_front();
        return next;
    }
    void addChangedLines(int firstLine, int lastLine) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        givenBack.emplace_back(firstLine, lastLine);
    }
    int getDocumentLineCount() const override { return lineCount; }

    std::mutex mutex;
    std::deque<ChangedLines> pending2;
    std::deque<ChangedLines> pending4;
    std::vector<int> taken;
    std::vector<std::pair<int, int>> givenBack;
    int lineCount = 0;
    std::atomic<bool> ownerStop{false};
};

using ErrorRow = std::tuple<int, int, std::string>;

std::vector<ErrorRow> rowsOf(const SourceErrorList& list)
{
    std::vector<ErrorRow> rows;
    for (const SourceError& e : list)
        rows.emplace_back(e.token ? e.token->getLine() : 0, e.token ? e.token->getColumn() : 0, e.message);
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::string describe(const std::vector<ErrorRow>& rows)
{
    std::ostringstream s;
    for (const ErrorRow& r : rows)
        s << std::get<0>(r) << ':' << std::get<1>(r) << ": " << std::get<2>(r) << '\n';
    return s.str();
}

// Snapshots of the lists under the model lock.
struct Lists
{
    std::vector<ErrorRow> errors, semantic, syntax, type;
};

Lists listsOf(SourceFileInfo& file)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    return Lists{rowsOf(file.getErrorLists().combined()), rowsOf(file.getErrorLists().semantic()), rowsOf(file.getErrorLists().syntax()), rowsOf(file.getErrorLists().type())};
}

antlr::RefToken tokenAtLine(int line, const std::string& text)
{
    antlr::RefToken t(new antlr::CommonToken(JavaTokenTypes::IDENT, text));
    t->setLine(line);
    t->setColumn(1);
    return t;
}

// The seeded mistakes of data/checks/seeded/app: Names.java uses undeclared names, Bar.java
// declares a method without result type (and calls it).
const std::vector<ErrorRow> seededErrors = {
    {10, 38, "undeclared identifier: missing"},
    {14, 9, "undeclared identifier: undefinedCall"},
    {15, 9, "undeclared identifier: Strin"},
};
const std::vector<ErrorRow> seededBarErrors = {{6, 5, "missing return type: foo"}};

class SemanticChecksTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(jdkproject::ensureJdkBooted()); }

    // Parses the seeded files and runs one non-interactive check of one of them.
    SourceFileInfo* checkedSeededFile(JdkProject& project, const QString& name = QStringLiteral("app/Names.java"))
    {
        project.copyTree(checksData + QStringLiteral("/seeded"));
        project.parseAll();
        SourceFileInfo* file = project.file(name);
        EXPECT_TRUE(file);
        if (!file)
            return nullptr;
        SourceFileInfo::StopFlags flags;
        EXPECT_TRUE(file->checkSemantics(flags, false));
        EXPECT_TRUE(flags.empty());
        return file;
    }

    // A fixture folder that javac accepts: every file checks without any error.
    void expectValidProjectChecksClean(const QString& folder, int fileCount)
    {
        JdkProject project;
        project.copyTree(checksData + folder);
        QString messages;
        ASSERT_TRUE(project.compile(&messages)) << messages.toStdString();
        project.parseAll();
        const QStringList sources = project.sourceFiles();
        ASSERT_EQ(sources.size(), fileCount);
        for (const QString& path : sources) {
            SCOPED_TRACE(path.toStdString());
            SourceFileInfo* file = project.file(path);
            ASSERT_TRUE(file);
            SourceFileInfo::StopFlags flags;
            EXPECT_TRUE(file->checkSemantics(flags, false));
            const Lists lists = listsOf(*file);
            EXPECT_TRUE(lists.errors.empty()) << describe(lists.errors);
            EXPECT_TRUE(lists.type.empty()) << describe(lists.type);
            EXPECT_TRUE(file->checkPassComplete);
        }
    }
};

TEST_F(SemanticChecksTest, ValidProjectCompilesAndChecksWithoutErrors)
{
    expectValidProjectChecksClean(QStringLiteral("/valid"), 5);
}

// Arguments of calls on raw types that javac accepts: an element of a method's result and
// assignments (their value from a generic method, a compound assignment).
TEST_F(SemanticChecksTest, ArgumentsOfCallsOnRawTypesCheckClean)
{
    expectValidProjectChecksClean(QStringLiteral("/rawcalls"), 3);
}

// Type parameters of classes and methods are not found by the name lookup yet: every use of
// T and U in this valid file is reported. Enable when they resolve.
TEST_F(SemanticChecksTest, TypeParametersOfClassesAndMethodsResolve)
{
    expectValidProjectChecksClean(QStringLiteral("/generics"), 2);
}

TEST_F(SemanticChecksTest, SeededMistakesGiveExactlyTheExpectedErrors)
{
    struct Case
    {
        const char* name;
        const char* javacReason;
        std::vector<ErrorRow> expected;
    };
    const Case cases[] = {
        {"app/Names.java", "cannot find symbol", seededErrors},
        // The call foo() in the constructor raises nothing, nor does the constructor.
        {"app/Bar.java", "return type required", seededBarErrors},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JdkProject project;
        QString messages;
        const QString source = checksData + QStringLiteral("/seeded/") + QLatin1String(c.name);
        ASSERT_FALSE(javatools::compile(QStringList{source}, project.tempPath() + QStringLiteral("/classes"), &messages));
        EXPECT_TRUE(messages.contains(QLatin1String(c.javacReason))) << messages.toStdString();

        SourceFileInfo* file = checkedSeededFile(project, QLatin1String(c.name));
        ASSERT_TRUE(file);
        const Lists lists = listsOf(*file);
        // The package names (java in java.util.List) raise nothing either.
        EXPECT_EQ(describe(lists.semantic), describe(c.expected));
        EXPECT_TRUE(lists.syntax.empty()) << describe(lists.syntax);
        EXPECT_EQ(describe(lists.errors), describe(c.expected));
    }
}

TEST_F(SemanticChecksTest, RepeatedRunsRebuildTheCombinedList)
{
    JdkProject project;
    project.write("q/Broken.java", "package q;\n"
                                   "class Broken {\n"
                                   "    int f() { return nothing; }\n"
                                   "    void g( { }\n"
                                   "}\n");
    project.parseAll();
    SourceFileInfo* file = project.file(QStringLiteral("q/Broken.java"));
    ASSERT_TRUE(file);
    {
        // What the parse and the code model put into the combined list stays there.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        file->reportErrorAtToken(tokenAtLine(2, "Broken"), "kept by the model");
    }
    SourceFileInfo::StopFlags flags;
    ASSERT_TRUE(file->checkSemantics(flags, false));
    const Lists first = listsOf(*file);
    ASSERT_FALSE(first.syntax.empty());
    EXPECT_EQ(describe(first.semantic), "3:22: undeclared identifier: nothing\n");
    std::vector<ErrorRow> expected = first.syntax;
    expected.insert(expected.end(), first.semantic.begin(), first.semantic.end());
    expected.emplace_back(2, 1, "kept by the model");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(describe(first.errors), describe(expected));

    for (int run = 0; run < 3; ++run)
        ASSERT_TRUE(file->checkSemantics(flags, false));
    EXPECT_EQ(describe(listsOf(*file).errors), describe(expected));
}

// A seeded file checked once, then opened in a recording editor document.
class EditorCheckTest : public SemanticChecksTest
{
protected:
    void SetUp() override
    {
        SemanticChecksTest::SetUp();
        file = checkedSeededFile(project);
        ASSERT_TRUE(file);
        file->projectFile = &document;
        file->getParseState().setOwnedByEditor(true);
        document.lineCount = 17;
    }
    void TearDown() override
    {
        if (file) {
            file->getParseState().setOwnedByEditor(false);
            file->projectFile = nullptr;
        }
    }

    void addSemanticError(int line, const char* message)
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        file->getErrorLists().semantic().push_back({tokenAtLine(line, "x"), message});
    }

    static std::string seededAnd(int line, const char* message)
    {
        std::vector<ErrorRow> rows = seededErrors;
        rows.emplace_back(line, 1, message);
        std::sort(rows.begin(), rows.end());
        return describe(rows);
    }

    RecordingDocument document; // outlives the project's files
    JdkProject project;
    SourceFileInfo* file = nullptr;
};

TEST_F(EditorCheckTest, NonInteractiveRunOnAnEditorsFileIsSkipped)
{
    const Lists before = listsOf(*file);
    std::atomic<bool> callerFlag{false};
    SourceFileInfo::StopFlags flags{&callerFlag};
    EXPECT_FALSE(file->checkSemantics(flags, false));
    EXPECT_FALSE(file->runCheckPass(flags, false));
    // The caller's list comes back as it was: the owner's flag is gone again.
    EXPECT_EQ(flags, SourceFileInfo::StopFlags{&callerFlag});
    const Lists after = listsOf(*file);
    EXPECT_EQ(after.semantic, before.semantic);
    EXPECT_EQ(after.errors, before.errors);
    EXPECT_TRUE(document.taken.empty());
}

TEST_F(EditorCheckTest, InteractiveRunWithNothingPendingOnlyCopiesTheLists)
{
    addSemanticError(3, "stale"); // a pass over its line would remove it
    SourceFileInfo::StopFlags flags;
    EXPECT_TRUE(file->checkSemantics(flags, true));
    EXPECT_EQ(document.taken, (std::vector<int>{2, 4}));
    EXPECT_TRUE(document.givenBack.empty());
    const Lists lists = listsOf(*file);
    EXPECT_EQ(describe(lists.semantic), seededAnd(3, "stale"));
    EXPECT_EQ(describe(lists.errors), seededAnd(3, "stale"));
    EXPECT_TRUE(file->getParseState().isOpenInEditor());
}

TEST_F(EditorCheckTest, ChangedLinesAreCheckedAgainAndTheRestKept)
{
    addSemanticError(12, "stale inside");
    addSemanticError(3, "stale outside");
    // Range 2 covers lines 12..15, range 4 line 10.
    document.pending2.push_back({12, 15, 7});
    document.pending4.push_back({10, 10, 0});
    SourceFileInfo::StopFlags flags;
    EXPECT_TRUE(file->checkSemantics(flags, true));
    EXPECT_EQ(document.taken, (std::vector<int>{2, 4}));
    EXPECT_TRUE(document.givenBack.empty());
    EXPECT_EQ(file->checkFirstLine, 10);
    EXPECT_EQ(file->checkLastLine, 10);
    EXPECT_EQ(file->checkRangeExtra, 0);
    EXPECT_EQ(describe(listsOf(*file).semantic), seededAnd(3, "stale outside"));
}

TEST_F(EditorCheckTest, EmptyNodeIndexCountsAsTheWholeFile)
{
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        file->identifierNodes.clear();
    }
    document.pending2.push_back({5, 9, 0});
    SourceFileInfo::StopFlags flags;
    EXPECT_TRUE(file->checkSemantics(flags, true));
    EXPECT_TRUE(listsOf(*file).semantic.empty());
    EXPECT_TRUE(file->checkPassComplete);
    EXPECT_TRUE(document.givenBack.empty());
}

TEST_F(EditorCheckTest, OwnersStopFlagEndsThePassAndTheLinesGoBack)
{
    const Lists before = listsOf(*file);
    document.ownerStop = true;
    document.pending2.push_back({12, 15, 0});
    SourceFileInfo::StopFlags flags;
    // The run still completes its bookkeeping and answers true.
    EXPECT_TRUE(file->checkSemantics(flags, true));
    EXPECT_TRUE(flags.empty());
    EXPECT_EQ(document.givenBack, (std::vector<std::pair<int, int>>{{12, 15}}));
    EXPECT_EQ(document.taken, (std::vector<int>{2}));
    EXPECT_EQ(listsOf(*file).semantic, before.semantic);
}

// A long file: enough identifiers that a pass runs over several time slices. Calls on a
// class-file type make its check cost more than its parse, as in real code, so that a newer
// parse of the same text is ready while the pass still runs.
std::string longSource(int methods)
{
    std::ostringstream s;
    s << "package big;\n\npublic class Big {\n    private int total;\n\n";
    for (int i = 0; i < methods; ++i) {
        s << "    int method" << i << "(int a, int b) {\n"
          << "        int local = a + b + total;\n"
          << "        total = local + method" << (i > 0 ? i - 1 : 0) << "(a, local);\n"
          << "        String text = String.valueOf(local).trim().toUpperCase();\n"
          << "        return local * b - a + text.length();\n"
          << "    }\n\n";
    }
    s << "    int last() {\n        return unknownAtTheEnd;\n    }\n}\n";
    return s.str();
}

int countLines(const std::string& text)
{
    return int(std::count(text.begin(), text.end(), '\n'));
}

class SemanticChecksThreadTest : public SemanticChecksTest
{
protected:
    static constexpr int SchedulingAttempts = 5;

    static bool waitFor(const std::atomic<bool>& flag)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!flag.load()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::yield();
        }
        return true;
    }

    // Writes and parses the long file.
    SourceFileInfo* parsedLongFile()
    {
        project.write("big/Big.java", text);
        project.parseAll();
        return project.file(QStringLiteral("big/Big.java"));
    }

    const std::string text = longSource(1500);
    RecordingDocument document; // outlives the project's files
    JdkProject project;
};

TEST_F(SemanticChecksThreadTest, NewerParseInterruptsThePassAndTheLinesGoBack)
{
    SourceFileInfo* file = parsedLongFile();
    ASSERT_TRUE(file);
    const int lines = countLines(text);
    const int lastLine = lines - 2; // "return unknownAtTheEnd;"
    document.lineCount = lines + 1;
    file->projectFile = &document;
    file->getParseState().setOwnedByEditor(true);

    // A loaded machine may deschedule this thread until the pass is over; the scenario is
    // then tried again. A pass that never gives way fails every attempt.
    for (int attempt = 0; attempt < SchedulingAttempts && document.givenBack.size() != 1; ++attempt) {
        document.givenBack.clear();
        document.pending2.assign({{1, 2147483647, 0}}); // the whole document
        file->checkPassComplete = false;
        std::thread checker([&]() {
            SourceFileInfo::StopFlags flags;
            file->checkSemantics(flags, true);
        });
        // The editor's next parse of the same text, while the pass runs.
        ASSERT_TRUE(waitFor(file->checkInProgress));
        {
            IncTokenStreamImpl tokens;
            IncTokenStreamImpl::setTraceSink({});
            file->parse(SourceParseInput::incremental(QStringLiteral("Long.java"), TextSnapshot(text, 4), tokens, IncEdit{}));
            IncTokenStreamImpl::setTraceToLog();
        }
        checker.join();
    }

    ASSERT_EQ(document.givenBack.size(), 1u) << "the pass ended before the parse";
    const auto [from, to] = document.givenBack.front();
    EXPECT_GE(from, 1);
    EXPECT_LT(from, lastLine);
    EXPECT_EQ(to, lines + 1);
    const std::vector<ErrorRow> beforeFrom = listsOf(*file).semantic;
    for (const ErrorRow& row : beforeFrom)
        ASSERT_LT(std::get<0>(row), from) << std::get<2>(row);

    // A later run checks what was handed back and finds the mistake at the end, once.
    document.pending4.push_back({from, to, 0});
    document.givenBack.clear();
    SourceFileInfo::StopFlags flags;
    EXPECT_TRUE(file->checkSemantics(flags, true));
    EXPECT_TRUE(document.givenBack.empty());
    std::vector<ErrorRow> expected = beforeFrom;
    expected.emplace_back(lastLine, 16, "undeclared identifier: unknownAtTheEnd");
    const std::vector<ErrorRow> after = listsOf(*file).semantic;
    EXPECT_EQ(after.size(), expected.size());
    EXPECT_TRUE(after == expected) << describe(std::vector<ErrorRow>(after.end() - std::min<size_t>(after.size(), 5), after.end()));
    file->getParseState().setOwnedByEditor(false);
    file->projectFile = nullptr;
}

TEST_F(SemanticChecksThreadTest, InterruptedPassWithoutDocumentDropsItsErrors)
{
    SourceFileInfo* file = parsedLongFile();
    ASSERT_TRUE(file);
    bool interrupted = false;
    // As above: a pass that ended before the parse came is tried again.
    for (int attempt = 0; attempt < SchedulingAttempts && !interrupted; ++attempt) {
        {
            SymbolsLockState::WriteLock lock(getSymbolsLockState());
            file->getErrorLists().semantic().push_back({tokenAtLine(3, "x"), "from an earlier run"});
        }
        std::thread checker([&]() {
            SourceFileInfo::StopFlags flags;
            file->checkSemantics(flags, false);
        });
        // A project-side parse of the file completes while the whole-file pass runs.
        ASSERT_TRUE(waitFor(file->checkInProgress));
        file->parse(SourceParseInput::fromText(QStringLiteral("Long.java"), TextSnapshot(text, 4)));
        checker.join();
        interrupted = !file->checkPassComplete;
    }
    // Without a document to hand the lines to, the pass leaves no partial result.
    EXPECT_TRUE(interrupted) << "the pass ended before the parse in every attempt";
    const Lists lists = listsOf(*file);
    EXPECT_TRUE(lists.semantic.empty()) << describe(lists.semantic);
    EXPECT_FALSE(file->checkInProgress);
}

// The pass gives the model lock up between its slices only to a thread waiting for it:
// alone it keeps the lock from start to end. A long file's run takes the lock as often as a
// run too short to reach the end of its first slice (each release would be a hold more, and
// a pause).
TEST_F(SemanticChecksThreadTest, PassAloneKeepsTheLockToTheEnd)
{
    project.write("big/Big.java", longSource(4000));
    project.write("small/Small.java", "package small;\n\npublic class Small {\n    int f(int a) {\n        return a;\n    }\n}\n");
    project.parseAll();
    SourceFileInfo* big = project.file(QStringLiteral("big/Big.java"));
    SourceFileInfo* small = project.file(QStringLiteral("small/Small.java"));
    ASSERT_TRUE(big && small);
    auto holdsOfRun = [](SourceFileInfo* file, long long& ms) {
        SourceFileInfo::StopFlags flags;
        const uint64_t before = modelWriteHoldCount();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(file->checkSemantics(flags, false));
        ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        EXPECT_TRUE(file->checkPassComplete);
        return modelWriteHoldCount() - before;
    };
    long long ms = 0;
    // First runs resolve the imports and fill the caches.
    holdsOfRun(small, ms);
    holdsOfRun(big, ms);
    const uint64_t shortRun = holdsOfRun(small, ms);
    const uint64_t longRun = holdsOfRun(big, ms);
    EXPECT_EQ(longRun, shortRun) << "the long pass took " << ms << " ms";
}

// A thread that waits for the model lock gets it while a long pass is still running: the pass
// hands it over at the end of a slice. Every method of the file has an undeclared name, so
// that the errors recorded so far tell how far the pass has come.
TEST_F(SemanticChecksThreadTest, WaitingThreadGetsTheLockDuringThePass)
{
    const int methods = 3000;
    std::ostringstream text;
    text << "package spread;\n\npublic class Spread {\n";
    for (int i = 0; i < methods; ++i)
        text << "    int method" << i << "(int a) {\n"
             << "        String text = String.valueOf(a + " << i << ").trim();\n"
             << "        return text.length() + missing" << i << ";\n"
             << "    }\n";
    text << "}\n";
    project.write("spread/Spread.java", text.str());
    project.parseAll();
    SourceFileInfo* file = project.file(QStringLiteral("spread/Spread.java"));
    ASSERT_TRUE(file);
    size_t errorsWhenTaken = 0;
    bool duringThePass = false;
    // A loaded machine may keep this thread from waiting until the pass is over (or make it
    // take the lock before the pass began): the run is then tried again.
    for (int attempt = 0; attempt < SchedulingAttempts && !duringThePass; ++attempt) {
        std::thread checker([&]() {
            SourceFileInfo::StopFlags flags;
            file->checkSemantics(flags, false);
        });
        ASSERT_TRUE(waitFor(file->checkInProgress));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        {
            SymbolsLockState::WriteLock lock(getSymbolsLockState());
            ASSERT_TRUE(lock.isLocked());
            errorsWhenTaken = file->getErrorLists().semantic().size();
            duringThePass = errorsWhenTaken > 0 && errorsWhenTaken < size_t(methods);
        }
        checker.join();
    }
    EXPECT_TRUE(duringThePass) << "the lock came only before or after the pass in every attempt (last: "
                               << errorsWhenTaken << " errors)";
    // The pass went on after the hand-over and found every mistake.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    EXPECT_EQ(file->getErrorLists().semantic().size(), size_t(methods));
}

TEST_F(SemanticChecksThreadTest, ConcurrentRunsOnOneFileLeaveOneCopyOfEachError)
{
    SourceFileInfo* file = checkedSeededFile(project);
    ASSERT_TRUE(file);
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([file]() {
            for (int i = 0; i < 3; ++i) {
                SourceFileInfo::StopFlags flags;
                file->checkSemantics(flags, false);
            }
        });
    for (std::thread& t : threads)
        t.join();
    const Lists lists = listsOf(*file);
    EXPECT_EQ(describe(lists.semantic), describe(seededErrors));
    EXPECT_EQ(describe(lists.errors), describe(seededErrors));
}

TEST(SourceFileSetTest, SourceRootFollowsFromThePackageClause)
{
    struct Case
    {
        const char* text;
        const char* path;
        const char* package;
        const char* root;
    };
    const Case cases[] = {
        {"package a.b;\nclass C {}", "/w/src/a/b/C.java", "a.b", "/w/src"},
        {"/* head */ @Deprecated\npackage a . b ;", "/w/src/a/b/package-info.java", "a.b", "/w/src"},
        {"import java.util.List;\nclass C {}", "/w/src/C.java", "", "/w/src"},
        {"class C {}", "/C.java", "", "/"},
        // A folder that does not end with the package path: the file's own folder.
        {"package a.b;", "/w/other/C.java", "a.b", "/w/other"},
        {"package b;", "/w/ab/C.java", "b", "/w/ab"},
        {"package a.b;", "/a/b/C.java", "a.b", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString package = SourceFileSet::readPackageName(c.text);
        EXPECT_EQ(package.toStdString(), c.package);
        EXPECT_EQ(SourceFileSet::sourceRootOf(QString::fromLatin1(c.path), package).toStdString(), c.root);
    }
}

// ---- the javaparse tool

struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun runJavaparse(const QStringList& arguments)
{
    TestProcess process;
    process.setWorkingDirectory(checksData);
    process.start(QStringLiteral(QUENDRAIL_BIN_DIR "/javaparse"), arguments);
    ToolRun run;
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

const QStringList validFiles = {QStringLiteral("valid/shop/Cart.java"), QStringLiteral("valid/shop/model/Book.java"),
                                QStringLiteral("valid/shop/model/Item.java"), QStringLiteral("valid/shop/service/Orders.java"),
                                QStringLiteral("valid/shop/util/Prices.java")};

TEST(JavaparseCheckTest, CheckPrintsTheErrorsOfTheFileSet)
{
    const QString jdk = jdkproject::jdkHome();
    ToolRun run = runJavaparse(QStringList{QStringLiteral("--check"), QStringLiteral("--jdk"), jdk} + validFiles
                               + QStringList{QStringLiteral("seeded/app/Bar.java"), QStringLiteral("seeded/app/Names.java"),
                                             QStringLiteral("seeded/app/Operands.java")});
    ASSERT_EQ(run.exitCode, 1) << run.err.toStdString();
    run.out.replace(QRegularExpression(QStringLiteral("ms=\\d+")), QStringLiteral("ms=*"));
    EXPECT_TRUE(golden::matchesFile((checksData + QStringLiteral("/expected-check.txt")).toStdString(), run.out.toStdString()));

    run = runJavaparse(QStringList{QStringLiteral("--check"), QStringLiteral("--jdk"), jdk} + validFiles);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    run.out.replace(QRegularExpression(QStringLiteral("ms=\\d+")), QStringLiteral("ms=*"));
    EXPECT_EQ(run.out.toStdString(), "files=5 errors=0 ms=*\n");
}

TEST(JavaparseCheckTest, ResolvePrintsTheDeclaration)
{
    const QString jdk = jdkproject::jdkHome();
    const QString base = jdk + QStringLiteral("/jmods/java.base.jmod");
    struct Case
    {
        const char* place;
        QString expected;
    };
    const Case cases[] = {
        // A field (also through this), a local variable and a parameter of the same file.
        {"valid/shop/Cart.java:18:9", QStringLiteral("shop.Cart.items valid/shop/Cart.java:13:30")},
        {"valid/shop/Cart.java:24:14", QStringLiteral("shop.Cart.discount valid/shop/Cart.java:15:17")},
        {"valid/shop/Cart.java:31:29", QStringLiteral("sum valid/shop/Cart.java:28:14")},
        {"valid/shop/Cart.java:24:25", QStringLiteral("shop.Cart.setDiscount.discount valid/shop/Cart.java:23:33")},
        // An imported class of another file and its static method, a nested enum's constant,
        // a constant of a class, a constructor with a variable argument list.
        {"valid/shop/Cart.java:31:16", QStringLiteral("shop.util.Prices valid/shop/util/Prices.java:3:20")},
        {"valid/shop/Cart.java:31:23", QStringLiteral("shop.util.Prices.scale valid/shop/util/Prices.java:11:24")},
        {"valid/shop/Cart.java:54:53", QStringLiteral("shop.model.Book.Cover.SOFT valid/shop/model/Book.java:4:31")},
        {"valid/shop/Cart.java:58:33", QStringLiteral("shop.model.Item.MAX_PRICE valid/shop/model/Item.java:5:29")},
        {"valid/shop/Cart.java:54:22", QStringLiteral("shop.model.Book.<init> valid/shop/model/Book.java:9:12")},
        // A static import, a nested interface's constant, a superclass method of the JDK.
        {"valid/shop/service/Orders.java:73:21", QStringLiteral("shop.util.Prices.sum valid/shop/util/Prices.java:7:24")},
        {"valid/shop/service/Orders.java:57:45",
         QStringLiteral("shop.service.Orders.Listener.ADDED valid/shop/service/Orders.java:21:13")},
        {"valid/shop/service/Orders.java:55:31", QStringLiteral("java.util.ArrayList.add ") + base + QStringLiteral(":0:0")},
        // A class and a method of the JDK.
        {"valid/shop/Cart.java:13:19", QStringLiteral("java.util.List ") + base + QStringLiteral(":0:0")},
        {"valid/shop/Cart.java:19:32", QStringLiteral("java.util.Map.get ") + base + QStringLiteral(":0:0")},
        // What does not resolve.
        {"seeded/app/Names.java:10:38", QStringLiteral("unresolved")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const ToolRun run = runJavaparse(QStringList{QStringLiteral("--resolve"), QString::fromLatin1(c.place),
                                                     QStringLiteral("--jdk"), jdk}
                                         + validFiles);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out.trimmed().toStdString(), c.expected.toStdString());
    }
}

// Names of classes nested in classes: a member class shadows the class of the same name in
// java.lang from every depth below it, a member class named like a package obscures that
// package, and what no enclosing class declares comes from java.lang.
TEST(JavaparseCheckTest, NestedClassesShadowJavaLangNames)
{
    const QString jdk = jdkproject::jdkHome();
    const QString base = QStringLiteral(" ") + jdk + QStringLiteral("/jmods/java.base.jmod:0:0");
    const QString file = QStringLiteral("shadowing/N.java");
    struct Case
    {
        const char* place;
        QString expected;
    };
    const Case cases[] = {
        {"3:36", QStringLiteral("N.Object shadowing/N.java:2:11")},            // new Object() in a sibling's method
        {"4:21", QStringLiteral("N.Object shadowing/N.java:2:11")},            // a sibling's superclass
        {"8:35", QStringLiteral("N.Object shadowing/N.java:2:11")},            // three levels below
        {"6:15", QStringLiteral("N.java shadowing/N.java:5:18")},              // a class obscures the package
        {"6:25", QStringLiteral("N.java.lang.String shadowing/N.java:5:58")},
        {"7:15", QStringLiteral("java.lang.String") + base},                   // java.lang where nothing shadows
        {"7:25", QStringLiteral("java.lang.Runnable") + base},
        {"8:45", QStringLiteral("java.lang.Integer") + base},
        {"11:25", QStringLiteral("java.lang.Object") + base},                  // another top-level class's nest
        {"11:35", QStringLiteral("java.lang.String") + base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const ToolRun run = runJavaparse(QStringList{QStringLiteral("--resolve"), file + QLatin1Char(':') + QLatin1String(c.place),
                                                     QStringLiteral("--jdk"), jdk, file});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out.trimmed().toStdString(), c.expected.toStdString());
    }
    const ToolRun check = runJavaparse(QStringList{QStringLiteral("--check"), QStringLiteral("--jdk"), jdk, file});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
}

// Names declared more than once in one scope and classes nested in one another (which the
// lookups take a part of a scope at a time, and whose scope lists the lookups need not keep):
// the same errors as ever, and every use finds the first declaration of its name.
TEST(JavaparseCheckTest, DuplicatesAreReportedAndUsesFindTheFirstDeclaration)
{
    const QString jdk = jdkproject::jdkHome();
    const QString file = QStringLiteral("duplicates/D.java");
    ToolRun check = runJavaparse(QStringList{QStringLiteral("--check"), QStringLiteral("--jdk"), jdk, file});
    EXPECT_EQ(check.exitCode, 1) << check.err.toStdString();
    check.out.replace(QRegularExpression(QStringLiteral("ms=\\d+")), QStringLiteral("ms=*"));
    EXPECT_TRUE(golden::matchesFile((checksData + QStringLiteral("/duplicates/expected-check.txt")).toStdString(), check.out.toStdString()));
    struct Case
    {
        const char* place;
        const char* expected;
    };
    const Case cases[] = {
        {"10:34", "D.x duplicates/D.java:4:9"},        // before the field's duplicates
        {"10:30", "D.y duplicates/D.java:12:9"},       // a field declared further down, twice
        {"16:21", "D.x duplicates/D.java:4:9"},        // in a method, declared three times
        {"17:17", "D.count duplicates/D.java:7:16"},
        {"27:25", "D.y duplicates/D.java:12:9"},       // from a nested class
        {"30:25", "D.A.B.b duplicates/D.java:27:17"},  // a duplicate of an enclosing class
        {"30:33", "D.x duplicates/D.java:4:9"},        // three classes out
        {"40:17", "D.count duplicates/D.java:7:16"},   // from a static nested class
        {"48:17", "Twice duplicates/D.java:45:7"},     // a class declared twice, from inside each
        {"54:17", "Twice duplicates/D.java:51:7"},
        {"54:42", "Twice.second duplicates/D.java:52:9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const ToolRun run = runJavaparse(QStringList{QStringLiteral("--resolve"), file + QLatin1Char(':') + QLatin1String(c.place),
                                                     QStringLiteral("--jdk"), jdk, file});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out.trimmed().toStdString(), c.expected);
    }
}

TEST(JavaparseCheckTest, ClassPathSuppliesWhatTheSourcesDoNotDeclare)
{
    // Prices only as a class file: without the class path its uses do not resolve.
    QTemporaryDir classes;
    QString messages;
    ASSERT_TRUE(javatools::compile(QStringList{checksData + QStringLiteral("/valid/shop/util/Prices.java")}, classes.path(),
                                   &messages))
        << messages.toStdString();
    const QStringList files = {validFiles[0], validFiles[1], validFiles[2]};
    const QStringList jdk = {QStringLiteral("--jdk"), jdkproject::jdkHome()};
    ToolRun run = runJavaparse(QStringList{QStringLiteral("--check"), QStringLiteral("--cp"), classes.path()} + jdk + files);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("files=3 errors=0 ms="))) << run.out.toStdString();

    run = runJavaparse(QStringList{QStringLiteral("--check")} + jdk + files);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains(QStringLiteral("valid/shop/Cart.java:31:16: undeclared identifier: Prices\n")))
        << run.out.toStdString();

    run = runJavaparse(QStringList{QStringLiteral("--resolve"), QStringLiteral("valid/shop/Cart.java:31:23"),
                                   QStringLiteral("--cp"), QStringLiteral("/nonexistent:") + classes.path()}
                       + jdk + files);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(),
              "shop.util.Prices.scale " + classes.path().toStdString() + "/shop/util/Prices.class:0:0\n");
}

TEST(JavaparseCheckTest, BadUsageExitsWithTwo)
{
    const QStringList bad[] = {
        {QStringLiteral("--check")},
        {QStringLiteral("--resolve"), QStringLiteral("valid/shop/Cart.java:12")},
        {QStringLiteral("--check"), QStringLiteral("--resolve"), QStringLiteral("a.java:1:1")},
        {QStringLiteral("--jdk")},
        {QStringLiteral("--check"), QStringLiteral("no/such/File.java")},
    };
    for (const QStringList& arguments : bad) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(runJavaparse(arguments).exitCode, 2);
    }
}

} // namespace
