// Code assistance latency and throughput: the member list after "x." and the identifier list in
// a 2,000-line file with the JDK loaded (p50/p95 over repeated queries, target 50 ms), and find
// all references of Objects.requireNonNull over 300 java.util sources of this JDK's src.zip
// (target 2 s, candidates per second).

#include "analysis/SourceFileSet.h"
#include "assist/AssistAtCaret.h"
#include "assist/EditorAutoCodeCompletion.h"
#include "assist/TextCompletionHost.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/JarReader.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"
#include "refactor/ReferenceLocations.h"
#include "refactor/ReferenceSearch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// Read only by utilProject(). The JDK behind the completion lists comes from
// SourceFileSet::defaultJdkHome() instead, so the two paths can point to different places.
const char* const Archive = "/usr/lib/jvm/java-17-openjdk-amd64/lib/src.zip";

// The first call does the loading and later calls return the stored result, so both projects share
// one load. A failed load is remembered too and not tried again; the error text is dropped.
bool jdkLoaded()
{
    static const bool loaded = [] {
        QString error;
        return SourceFileSet::loadJdk(SourceFileSet::defaultJdkHome(), &error);
    }();
    return loaded;
}

// A Java 5 file of about 2,000 lines: 200 methods of ten lines with locals and calls.
std::string largeFile()
{
    // Seven lines come before the methods, then 200 methods of ten lines and the closing brace:
    // 2,008 lines. The benchmarks find their caret by searching this text, so "builder.append" and
    // the indented "return total" must stay in step with the searches below.
    std::string text = "package b;\n\nimport java.util.ArrayList;\nimport java.util.List;\n\npublic class Large {\n";
    text += "    private final List<String> names = new ArrayList<String>();\n";
    for (int i = 0; i < 200; ++i) {
        const std::string n = std::to_string(i);
        text += "    public int method" + n + "(String x, int y) {\n";
        text += "        StringBuilder builder = new StringBuilder(x);\n";
        text += "        builder.append(y).append(\"" + n + "\");\n";
        text += "        names.add(builder.toString());\n";
        text += "        int total = y;\n";
        text += "        for (int k = 0; k < names.size(); k++) {\n";
        text += "            total += names.get(k).length();\n";
        text += "        }\n";
        text += "        return total + x.length();\n";
        text += "    }\n";
    }
    text += "}\n";
    return text;
}

// Members are destroyed in reverse order, so the set goes before the directory holding its source.
// The file pointer is borrowed from the set and stays null when loading or adding failed.
struct LargeProject
{
    QTemporaryDir dir;
    std::unique_ptr<SourceFileSet> set;
    std::string text;
    SourceFileInfo* file = nullptr;
};

// Built on the first call, outside any timed loop, and kept to the end of the process, so both
// list benchmarks query the same parsed file.
LargeProject& largeProject()
{
    static LargeProject project = [] {
        LargeProject p;
        p.text = largeFile();
        QDir(p.dir.path()).mkpath(QStringLiteral("b"));
        const QString path = p.dir.filePath(QStringLiteral("b/Large.java"));
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(p.text.data(), qint64(p.text.size()));
        out.close();
        p.set = std::make_unique<SourceFileSet>();
        if (jdkLoaded() && p.set->addFile(path)) {
            p.set->parseAll();
            p.file = p.set->file(0);
        }
        return p;
    }();
    return project;
}

// Runs the query repeatedly and reports the median and the 95th percentile in milliseconds.
template <typename Query>
void measure(benchmark::State& state, Query query)
{
    // One sample per iteration, sorted afterwards. With 50 samples the median is index 25 and the
    // 95th percentile index 50 * 95 / 100 = 47, the 48th smallest.
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(query());
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["p50_ms"] = ms[ms.size() / 2];
        state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    }
}

// The list a keystroke at the offset asks for, again and again.
void listAt(benchmark::State& state, size_t (*offset)(const std::string& text))
{
    LargeProject& p = largeProject();
    if (!p.file) {
        state.SkipWithError("no JDK or the file did not parse");
        return;
    }
    // The offset, host and engine are made once before the loop, so the samples hold the queries
    // alone.
    const size_t at = offset(p.text);
    TextCompletionHost host(p.text, p.file);
    EditorAutoCodeCompletion::RequestBlock block;
    EditorAutoCodeCompletion engine(&block, &host);
    size_t items = 0;
    measure(state, [&] {
        // The block outlives each query, so its state is put back to no request before the next
        // one; otherwise a query would start from what the previous one left there.
        block.listState = EditorAutoCodeCompletion::RequestNone;
        const std::string list = AssistAtCaret::listAt(engine, host, int(at));
        // Entries are counted as line breaks plus one: "a\nb" gives 2, and an empty list still
        // gives 1. The count is part of the timed query.
        items = size_t(std::count(list.begin(), list.end(), '\n')) + 1;
        return items;
    });
    state.counters["items"] = double(items);
}

// "builder." in the last method: a local of a JDK class.
void BM_MemberListAfterLocal(benchmark::State& state)
{
    // The last match is in method199; adding the 8 characters of "builder." puts the caret just
    // behind the dot, with "append" following it.
    listAt(state, [](const std::string& text) { return text.rfind("builder.append") + std::string("builder.").size(); });
}
BENCHMARK(BM_MemberListAfterLocal)->Unit(benchmark::kMillisecond)->Iterations(50);

// The start of a statement in the last method.
void BM_IdentifierList(benchmark::State& state)
{
    // Adding 8 skips the indentation, so the caret stands right before "return", with no prefix
    // typed.
    listAt(state, [](const std::string& text) { return text.rfind("        return total") + 8; });
}
BENCHMARK(BM_IdentifierList)->Unit(benchmark::kMillisecond)->Iterations(50);

// The first 300 sources of java.util and its sub-packages in src.zip, written below a temporary source root.
struct UtilProject
{
    QTemporaryDir dir;
    std::unique_ptr<SourceFileSet> set;
};

UtilProject& utilProject()
{
    static UtilProject project = [] {
        UtilProject p;
        // Made before the first early return, so callers can use the set without a null test;
        // after a failure it is simply empty.
        p.set = std::make_unique<SourceFileSet>();
        if (!jdkLoaded())
            return p;
        JarReader jar{String(Archive)};
        if (!jar.open())
            return p;
        int count = 0;
        // The limit counts files the set accepted, not entries visited, so skipped or unreadable
        // entries don't use it up.
        for (jar.goToFirstFile(); !(jar.getFlags() & JarReader::NoCurrentEntry) && count < 300; jar.goToNextFile()) {
            const std::string name = jar.getCurrentNameBytes();
            const std::string prefix = "java.base/java/util/";
            if (name.rfind(prefix, 0) != 0 || name.size() < 5 || name.compare(name.size() - 5, 5, ".java") != 0)
                continue;
            std::vector<uint8_t> bytes;
            if (!jar.readCurrentEntry(bytes))
                continue;
            // Dropping "java.base/" makes the path follow the package:
            // java.base/java/util/List.java is written to java/util/List.java below the temporary
            // directory.
            const QString path = p.dir.filePath(QString::fromStdString(name.substr(std::string("java.base/").size())));
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly))
                continue;
            out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
            out.close();
            if (p.set->addFile(path))
                ++count;
        }
        // Parsing waits until all the files have been added.
        p.set->parseAll();
        return p;
    }();
    return project;
}

void BM_ReferencesOfRequireNonNull(benchmark::State& state)
{
    UtilProject& p = utilProject();
    PackageManager* manager = p.set->packageManager();
    // Catches the early returns of utilProject(), which leave a set without files.
    if (!manager || p.set->fileCount() == 0) {
        state.SkipWithError("no JDK sources");
        return;
    }
    LSymbolRef symbol = manager->resolveQualifiedIdentifier(QStringLiteral("java.util.Objects.requireNonNull"));
    if (!symbol) {
        state.SkipWithError("requireNonNull not found");
        return;
    }
    size_t hits = 0;
    int candidates = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Taken after the clock starts, so any wait for the lock counts, and held until the
        // iteration ends, covering search, sorting and the reading of hits.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        ReferenceSearchOptions options;
        options.lineageOnly = true;
        ReferenceSearch search;
        search.start(manager, symbol, options);
        std::vector<ReferenceLocation> locations = ReferenceLocations::collect(search, nullptr, {});
        ReferenceLocations::sortLocations(locations);
        hits = ReferenceLocations::readHits(locations, ReferenceLocations::readFileLines).size();
        candidates = search.getTotal();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["files"] = double(p.set->fileCount());
    state.counters["references"] = double(hits);
    state.counters["candidates"] = double(candidates);
    // The candidates of the last run stand for each run: 300 candidates over 3 runs in 1.5 s give
    // 600 per second. Without measured time the rate is 0, which avoids a division by zero.
    state.counters["candidates_per_s"] = seconds > 0 ? double(candidates) * double(state.iterations()) / seconds : 0;
}
BENCHMARK(BM_ReferencesOfRequireNonNull)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
