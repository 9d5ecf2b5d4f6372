// Java parse throughput in lines per second, with trees and token ranges built, over the files of
// this JDK's java.base sources that use no syntax newer than Java 5 (those that parse without an
// error record). One core: the parses run one after the other.

#include "parsers/java/JavaParse.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Corpus
{
    std::vector<std::string> texts;
    long long lines = 0;
    long long bytes = 0;
};

// Collects the texts on the first call and returns the same object afterwards. The benchmark calls
// it ahead of its timed loop, so unpacking, reading and the trial parses are not measured. A
// failed unzip leaves the corpus empty.
const Corpus& corpus()
{
    static const Corpus c = [] {
        Corpus result;
        const std::string archive = "/usr/lib/jvm/java-17-openjdk-amd64/lib/src.zip";
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quendrail-bench-javaparse";
        // An unpacked java.base folder from an earlier run is used again; a changed archive is
        // read only once that folder has been removed.
        if (!std::filesystem::exists(dir / "java.base")) {
            std::filesystem::create_directories(dir);
            // The quotes keep the shell from expanding the pattern, which unzip matches itself; -o
            // overwrites without asking, so the run can't stop at a prompt.
            const std::string command = "unzip -q -o " + archive + " 'java.base/*' -d " + dir.string();
            if (std::system(command.c_str()) != 0)
                return result;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "java.base")) {
            if (!entry.is_regular_file() || entry.path().extension() != ".java")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            std::string text = s.str();
            // A trial parse picks the files: one error record or an abort message drops the text
            // before its lines and bytes are added to the totals.
            const JavaParseResult probe = parseJavaText(text);
            if (!probe.errors.empty() || !probe.abortMessage.empty())
                continue;
            for (char ch : text)
                result.lines += ch == '\n';
            result.bytes += static_cast<long long>(text.size());
            result.texts.push_back(std::move(text));
        }
        return result;
    }();
    return c;
}

void BM_ParseJava5Sources(benchmark::State& state)
{
    const Corpus& c = corpus();
    if (c.texts.empty()) {
        state.SkipWithError("no JDK source archive");
        return;
    }
    for (auto _ : state) {
        for (const std::string& text : c.texts) {
            // The result goes out of scope within the loop, so releasing the tree is part of the
            // measured time.
            JavaParseResult r = parseJavaText(text);
            benchmark::DoNotOptimize(r.tree);
        }
    }
    state.counters["files"] = static_cast<double>(c.texts.size());
    // The rate multiplies the corpus total by the iterations and divides by the elapsed time:
    // 1,000,000 lines parsed twice in 4 seconds give 500,000.
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(c.lines), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes_per_second"] =
        benchmark::Counter(static_cast<double>(c.bytes), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_ParseJava5Sources)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
