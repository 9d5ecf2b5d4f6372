// The JavaScript source file: its parse and walk under the model's locks, the unit it hands
// out, what survives a stop, its log lines, and a reader evaluating while the file re-parses.

#include "JsModelTestUtil.h"

#include "webmodel/JsClass.h"
#include "webmodel/JsCollection.h"
#include "webmodel/JsField.h"
#include "webmodel/JsSource.h"

#include "analysis/SourceParseInput.h"
#include "codemodel/SimplePackageOwner.h"
#include "codemodel/SymbolsLockState.h"
#include "foundation/Log.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <set>
#include <thread>

namespace {

// Takes one JavaScript source object through parsing, model reading and parsing again. Each test
// builds a ScriptFile, feeds it text as test.js and then compares the model dump, the number of
// syntax errors or the unit pointer. The helpers that read results take the symbols write lock
// themselves and give it up on return. The stop flags live in the fixture and go along with every
// parse, so a test can interrupt a walk from a hook running inside it.
struct ScriptFile
{
    SimplePackageOwner owner;
    antlr_improved::RefCount<JsSource> file{new JsSource(&owner, nullptr, PackageInfoRef())};
    SourceFileInfo::StopFlags stops;

    ScriptFile()
    {
        loadJsLibraryForTests();
        file->setFilePath(String("./test.js"));
    }
    ~ScriptFile() { file->cleanUpSerialized(); }

    void parse(const std::string& text)
    {
        // The flags are handed over anew on each call, so one pushed after construction counts
        // from the next parse on.
        file->parse(SourceParseInput::fromText(QStringLiteral("test.js"), TextSnapshot(text, 8), stops));
    }

    std::string model()
    {
        // The reference is taken before the lock and keeps this unit alive during the dump, even
        // if a parse gives the file another one meanwhile.
        JsFileUnitRef unit = file->getJsFileUnit();
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        return unit ? dumpJsModel(*unit) : std::string("<no unit>");
    }

    size_t syntaxErrors()
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        return file->getErrorLists().syntax().size();
    }
};

TEST(JsSource, NoUnitBeforeTheFirstParseAndOnlyTheFileNamesForAnEmptyFile)
{
    ScriptFile f;
    EXPECT_FALSE(f.file->getJsFileUnit());
    f.parse("");
    JsFileUnitRef unit = f.file->getJsFileUnit();
    ASSERT_TRUE(unit);
    // Taken only after parse() has returned, and held to the end because the checks below read the
    // unit's collections directly.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    EXPECT_EQ("", dumpJsModel(*unit));
    const JsCollection* own = unit->globalHolder()->getFieldCollection();
    std::set<std::string> names;
    for (int i = 0; i < own->size(); ++i) {
        auto* m = static_cast<JsField*>(own->get(i));
        // The collection can hold empty slots and members owned by another class; only those the
        // global holder owns are names of this file.
        if (m && m->getOwner() == unit->globalHolder())
            names.insert(m->getName().toUtf8());
    }
    EXPECT_EQ((std::set<std::string>{"self", "this", "window"}), names);
}

TEST(JsSource, SyntaxErrorsKeepTheRecoveredDeclarations)
{
    ScriptFile f;
    f.parse("var a = 1;\nvar b = ;\nvar c = 's';\n");
    EXPECT_GT(f.syntaxErrors(), 0u);
    const std::string model = f.model();
    EXPECT_NE(std::string::npos, model.find("1:5 var a Number")) << model;
    EXPECT_NE(std::string::npos, model.find("3:5 var c String")) << model;
}

TEST(JsSource, AStopDuringTheWalkKeepsThePreviousUnitAndErrors)
{
    ScriptFile f;
    // The second line is broken on purpose: the text parsed next has no errors, so a count that
    // fell to zero would show that the stopped parse had replaced the old results.
    f.parse("var first = 1;\nvar = ;\n");
    const std::string before = f.model();
    const size_t errorsBefore = f.syntaxErrors();
    JsFileUnitRef unitBefore = f.file->getJsFileUnit();
    ASSERT_GT(errorsBefore, 0u);

    std::atomic<bool> stop{false};
    f.stops.push_back(&stop);
    int statements = 0;
    f.file->setWalkStepHook([&] {
        // The flag goes up at the second of three statements, when the walk has begun but still
        // has declarations to add.
        if (++statements == 2)
            stop = true;
    });
    f.parse("var second = 's';\nvar third = 2;\nvar fourth = 3;\n");
    EXPECT_EQ(unitBefore.get(), f.file->getJsFileUnit().get());
    EXPECT_EQ(before, f.model());
    EXPECT_EQ(errorsBefore, f.syntaxErrors());

    // The fixture still lists this flag, so it has to be lowered or the last parse would be
    // stopped too.
    stop = false;
    f.file->setWalkStepHook({});
    f.parse("var second = 's';\n");
    EXPECT_EQ("1:5 var second String\n", f.model());
    EXPECT_EQ(0u, f.syntaxErrors());
}

TEST(JsSource, ParsesLogSequenceNumbersTwoApartOrMore)
{
    QTemporaryDir folder;
    LogOpenIn(folder.path());
    ScriptFile f;
    f.parse("var a;");
    f.parse("var b;");
    QFile log(LogFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    LogClose();
    QRegularExpression started(QStringLiteral("Parsing file <[0-9a-f]+> test\\.js seqId=(\\d+) "));
    std::vector<int> ids;
    for (auto it = started.globalMatch(text); it.hasNext();)
        ids.push_back(it.next().captured(1).toInt());
    ASSERT_EQ(2u, ids.size()) << text.toStdString();
    EXPECT_GE(ids[1] - ids[0], 2);
    // Ids 4 and 6 pass, for example, while 4 and 5 fail the distance check and 5 and 7 fail this
    // one.
    EXPECT_EQ(0, ids[0] % 2);
    EXPECT_TRUE(text.contains(QStringLiteral("Parse file finished; seqId=%1").arg(ids[1])));
}

// A completion-style reader evaluates in the unit it holds, under the write lock, while a worker
// parses the same file again and again (run under ThreadSanitizer in the tsan build).
TEST(JsSourceThread, ReaderEvaluatesWhileTheFileReparses)
{
    ScriptFile f;
    const std::string text = "var o = {p: document.body};\nfunction f(a){ var b = a; return o; }\n";
    f.parse(text);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 500; ++i)
            f.parse(text);
        done = true;
    });
    long evaluations = 0;
    long resolved = 0;
    while (!done) {
        // Fetched again in each round, so the reader moves on to newer units while holding the
        // current one through its evaluation.
        JsFileUnitRef unit = f.file->getJsFileUnit();
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        std::string out = dumpJsEvaluation(*unit, "document.body.", 0, 0);
        resolved += out.rfind("type=HTMLElement", 0) == 0 ? 1 : 0;
        ++evaluations;
    }
    worker.join();
    // Without this, a reader that never got a turn would pass the next check with 0 equal to 0.
    EXPECT_GT(evaluations, 0);
    EXPECT_EQ(evaluations, resolved);
    EXPECT_NE(std::string::npos, f.model().find("var o UserObject"));
}

} // namespace
