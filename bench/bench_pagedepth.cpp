// Depth and size of pages and scripts, each on a thread with the parse threads' stack as in the
// program (targets: each under 2 s, memory growing with the input, not faster):
// - the element index of a page of N nested <div> (and of the same tags side by side) filled
//   by the HTML parse and its tag tree built (200,000 nested under a second);
// - N nested functions ("function f(){" nested in itself, as generated or minified scripts
//   may hold) parsed, walked into the script model and the model taken apart (100,000);
// - a member chain "a.b.b... = 1;" of N links the same way.
// "rss_mb": the process's peak resident memory after the run.

#include "webmodel/JsScriptWalk.h"
#include "webmodel/JsTypeLibrary.h"
#include "webmodel/PageElementIndex.h"

#include "bench/PeakMemory.h"
#include "foundation/ParseThread.h"
#include "parsers/web/ES3Parse.h"
#include "parsers/web/HtmlParse.h"
#include "tests/support/RepeatedText.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Times body on a parse thread, once per iteration.
template <typename Body>
void runTimedOnParseThread(benchmark::State& state, Body body)
{
    for (auto _ : state) {
        double seconds = 0;
        ParseThread thread([&] {
            const auto start = Clock::now();
            body();
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        });
        if (!thread.started()) {
            state.SkipWithError("no parse thread");
            return;
        }
        thread.join();
        state.SetIterationTime(seconds);
    }
    state.counters["rss_mb"] = peakResidentMb();
}

// Arg 0: the number of <div>; arg 1: 1 nested, 0 side by side.
void BM_ElementIndexOfDivs(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool nested = state.range(1) != 0;
    const std::string page = nested ? repeatedText("<div>", count) + "x" + repeatedText("</div>", count) : repeatedText("<div>x</div>", count);
    size_t elements = 0;
    runTimedOnParseThread(state, [&] {
        PageElementIndex index;
        index.reserveForPage(page);
        HtmlParseOptions options;
        options.index = &index;
        parseHtmlText(page, options);
        index.buildTagTree();
        elements = index.elements().size();
    });
    state.counters["elements"] = double(elements);
    if (elements != size_t(count))
        state.SkipWithError("the index lacks tags");
}
BENCHMARK(BM_ElementIndexOfDivs)
    ->ArgsProduct({{50000, 100000, 200000}, {1, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Parse, walk and teardown of one script; the time of each step as a counter.
void parseWalkAndFree(benchmark::State& state, const std::string& text)
{
    loadBuiltinJsTypes();
    double parseSeconds = 0;
    double freeSeconds = 0;
    runTimedOnParseThread(state, [&] {
        const auto start = Clock::now();
        Es3ParseResult parsed = parseEs3Text(text);
        parseSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        JsWalkResult walked = walkEs3Program(parsed.tree, [](const std::string&) {});
        const auto freeing = Clock::now();
        walked = JsWalkResult();
        parsed = Es3ParseResult();
        freeSeconds = std::chrono::duration<double>(Clock::now() - freeing).count();
    });
    state.counters["parse_ms"] = parseSeconds * 1000;
    state.counters["free_ms"] = freeSeconds * 1000;
}

void BM_NestedFunctions(benchmark::State& state)
{
    const int depth = int(state.range(0));
    parseWalkAndFree(state, repeatedText("function f(){", depth) + repeatedText("}", depth) + "\n");
}
BENCHMARK(BM_NestedFunctions)->Arg(10000)->Arg(25000)->Arg(50000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MemberChainAssigned(benchmark::State& state)
{
    const int links = int(state.range(0));
    parseWalkAndFree(state, "a" + repeatedText(".b", links) + " = 1;\n");
}
BENCHMARK(BM_MemberChainAssigned)->Arg(75000)->Arg(150000)->Arg(300000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
