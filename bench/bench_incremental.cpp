// Time per keystroke-sized edit on a 10,000-line Java file: the window re-lex alone, and re-lex
// plus incremental re-parse (the editor's parse after a pause), beside a full parse of the same
// text. Each edit types one character into a method body or deletes it again, at positions
// spread over the file; the snapshot is taken outside the timing (the user-interface thread
// takes it).

#include "tools/JavaRelexWorkload.h"

#include "analysis/IncTokenStreamImpl.h"
#include "analysis/TextSnapshot.h"

#include <benchmark/benchmark.h>

namespace {

const std::string& source()
{
    static const std::string text = generatedJavaSource(10000);
    return text;
}

// The n-th keystroke: typing a digit into "a * N +" of some method, or deleting it again.
IncEdit keystroke(std::string& text, int n, std::vector<int>& typedAt)
{
    if (n % 2 == 1) {
        const int at = typedAt.back();
        typedAt.pop_back();
        return applyEdit(text, at, 1, "");
    }
    const std::string method = "method" + std::to_string((n * 7919) % 660) + "(";
    const size_t at = text.find("a * ", text.find(method)) + 4;
    typedAt.push_back(static_cast<int>(at));
    return applyEdit(text, static_cast<int>(at), 0, "7");
}

void BM_KeystrokeReparse(benchmark::State& state)
{
    IncTokenStreamImpl::setTraceSink({});
    std::string text = source();
    IncTokenStreamImpl stream;
    JavaParseOptions options;
    options.fileName = "Big.java";
    stream.reparse(TextSnapshot(text, 4), IncEdit{}, options);
    std::vector<int> typedAt;
    int n = 0;
    long long reused = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const IncEdit edit = keystroke(text, n++, typedAt);
        const TextSnapshot snapshot(text, 4);
        state.ResumeTiming();
        JavaParseResult result = stream.reparse(snapshot, edit, options);
        benchmark::DoNotOptimize(result.tree);
        reused += stream.getReuseCount();
        state.PauseTiming();
        result = JavaParseResult(); // the previous tree is released by the model, not the editor
        state.ResumeTiming();
    }
    state.counters["reused_blocks"] = benchmark::Counter(static_cast<double>(reused), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KeystrokeReparse)->Unit(benchmark::kMillisecond);

void BM_KeystrokeRelexOnly(benchmark::State& state)
{
    IncTokenStreamImpl::setTraceSink({});
    std::string text = source();
    IncTokenStreamImpl stream;
    relex(stream, text, IncEdit{});
    std::vector<int> typedAt;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const IncEdit edit = keystroke(text, n++, typedAt);
        state.ResumeTiming();
        relex(stream, text, edit);
    }
}
BENCHMARK(BM_KeystrokeRelexOnly)->Unit(benchmark::kMillisecond);

void BM_FullParseOf10000Lines(benchmark::State& state)
{
    const std::string& text = source();
    JavaParseOptions options;
    options.fileName = "Big.java";
    options.tabSize = 4;
    for (auto _ : state) {
        JavaParseResult result = parseJavaText(text, options);
        benchmark::DoNotOptimize(result.tree);
    }
}
BENCHMARK(BM_FullParseOf10000Lines)->Unit(benchmark::kMillisecond);

} // namespace
