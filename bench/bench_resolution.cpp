// Expression-resolution latency with this JDK's jmods loaded: the symbol at every
// identifier of a generated 300-line source file (locals, fields, chains, JDK calls through
// imports, overloaded StringBuilder.append and String.valueOf), as navigation asks it.
// The counter "time_per_query" is the time of one query (target: at most 1 ms).

#include "analysis/SourceFileInfo.h"
#include "analysis/SymbolAtNode.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"

#include "JavaTokenTypes.hpp"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Root of the JDK whose boot classes the fixture loads, a fixed absolute path, so results depend
// on the JDK installed there.
const char* const JdkHome = "/usr/lib/jvm/java-17-openjdk-amd64";

// The header takes 13 lines, each method 13 with its trailing blank, and the closing brace one. So
// 21 methods give 13 + 21 * 13 + 1 = 287 lines, close to the 300 aimed at.
std::string sampleSource(int methods)
{
    std::ostringstream out;
    out << "package bench;\n\n"
           "import java.util.ArrayList;\nimport java.util.HashMap;\nimport java.util.List;\nimport java.util.Map;\n\n"
           "public class Sample {\n"
           "    private final List<String> names = new ArrayList<String>();\n"
           "    private final Map<String, Integer> counts = new HashMap<String, Integer>();\n"
           "    private Sample next;\n"
           "    private int total;\n\n";
    for (int i = 0; i < methods; ++i) {
        out << "    public int method" << i << "(int value, String text) {\n"
            << "        int local = value + total + " << i << ";\n"
            << "        StringBuilder builder = new StringBuilder();\n"
            << "        builder.append(text).append(local).append('x');\n"
            << "        names.add(text.trim());\n"
            << "        counts.put(text, Integer.valueOf(local));\n"
            << "        if (next != null && next.next != null) {\n"
            << "            total += next.next.total + text.length();\n"
            << "        }\n"
            << "        String joined = String.valueOf(local) + names.size();\n"
            << "        return Math.max(local, joined.length()) + builder.length()"
            << (i > 0 ? " + method" + std::to_string(i - 1) + "(local, joined)" : std::string()) << ";\n"
            << "    }\n\n";
    }
    out << "}\n";
    return out.str();
}

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<PackageManager> manager;
    SourceFileInfoRef file;
    std::vector<antlr::RefAST> identifiers;
    int lines = 0;

    Fixture()
    {
        // The JDK classes are set up and waited for before the sample is parsed, since its imports
        // and calls refer to them.
        GlobalSymbolsDatabase& db = getGlobalSymbolsDatabase();
        db.setBootClassPath(bootClassPathOfJdk(QString::fromLatin1(JdkHome)));
        db.waitForBootstrap(600000);
        const QString root = dir.path() + QStringLiteral("/src");
        QDir().mkpath(root + QStringLiteral("/bench"));
        manager = std::make_unique<PackageManager>(nullptr);
        manager->setClassPath({root}, PackageManager::SourcePathList);
        PackageInfoRef package = manager->registerSourcePackage(QStringLiteral("bench"), root);
        file = SourceFileInfoRef(new SourceFileInfo(manager.get(), nullptr, package));
        // The path places the file in package bench below the source root, but nothing is written
        // there: the text parsed below comes from memory.
        file->setFilePath(String(root + QStringLiteral("/bench/Sample.java")));
        const std::string text = sampleSource(21);
        for (char c : text)
            lines += c == '\n';
        file->parse(SourceParseInput::fromText(QStringLiteral("Sample.java"), TextSnapshot(text, 4)));
        // Both job queues are drained before the nodes are collected, so that pending work does
        // not overlap the timed queries.
        manager->waitForJobs();
        db.getCoreManager().waitForJobs();
        for (const auto& line : file->identifierNodes)
            for (const antlr::RefAST& node : line.second)
                if (node->getType() == JavaTokenTypes::IDENT)
                    identifiers.push_back(node);
    }
    // The file was built with a raw pointer to the manager, so it is cleaned up and released
    // first.
    ~Fixture()
    {
        file->cleanUpSerialized();
        file = nullptr;
        manager.reset();
    }
};

Fixture& fixture()
{
    static Fixture* f = new Fixture(); // kept to the end: the model outlives static destruction
    return *f;
}

void runQueries(benchmark::State& state, LSymbolRef (*query)(const antlr::RefAST&))
{
    // Fetched before the loop, so the one-time setup stays out of the measured time.
    Fixture& f = fixture();
    long long resolved = 0;
    long long queries = 0;
    for (auto _ : state) {
        // Taken once per pass and held over all queries, so the cost of locking is spread across
        // them.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        for (const antlr::RefAST& node : f.identifiers) {
            LSymbolRef symbol = query(node);
            // A null symbol still counts as a query and only lowers resolved_share.
            resolved += symbol ? 1 : 0;
            benchmark::DoNotOptimize(symbol);
        }
        queries += qint64(f.identifiers.size());
    }
    state.SetItemsProcessed(queries);
    state.counters["identifiers"] = double(f.identifiers.size());
    state.counters["lines"] = f.lines;
    state.counters["resolved_share"] = queries ? double(resolved) / double(queries) : 0.0;
    // Seconds per query, printed with an SI suffix ("150u" is 150 microseconds).
    state.counters["time_per_query"] = benchmark::Counter(double(queries), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

LSymbolRef referenced(const antlr::RefAST& node)
{
    return findReferencedSymbol(node);
}

void BM_FindReferencedSymbol(benchmark::State& state)
{
    runQueries(state, &referenced);
}
// The millisecond unit applies to a whole pass over the identifiers; the cost of one query is in
// time_per_query.
BENCHMARK(BM_FindReferencedSymbol)->Unit(benchmark::kMillisecond);

} // namespace
