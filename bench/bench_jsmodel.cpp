// The JavaScript model: parse and walk of underscore.js and of a generated 1 MB script against the
// parse alone (the ratio counter, target 1.5 at most; 150 ms at most for the 1 MB walk), the load
// of the built-in library at start (target 5 ms), and the type of "document.forms[0].elements."
// in a file's global scope (target 20 µs median); the open editor's re-parse after a one-character
// edit beside the full parse.

#include "webmodel/Es3LexerContext.h"
#include "webmodel/JsExpressionEvaluation.h"
#include "webmodel/JsFileUnit.h"
#include "webmodel/JsScriptWalk.h"
#include "webmodel/JsTypeLibrary.h"

#include "analysis/IncTokenStreamImpl.h"
#include "analysis/TextSnapshot.h"
#include "parsers/web/ES3Parse.h"

#include "bench/ScriptTexts.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// About 1 MB of library-like code: functions with locals, object literals, member assignments,
// constructors and calls.
std::string script()
{
    return generatedScript("var registry = {};\n", [](std::string& s, const std::string& n) {
        s += "function Widget" + n + "(element, options) {\n";
        s += "  this.element = element; this.count = 0; this.name = 'w" + n + "';\n";
        s += "  var settings = {width: 10, height: options && options.height || 20, title: \"t\" + " + n + "};\n";
        s += "  for (var i = 0; i < settings.width; i++) { this.count += i * 2; }\n";
        s += "  registry.w" + n + " = this;\n";
        s += "}\n";
        s += "Widget" + n + ".prototype.render = function (doc) {\n";
        s += "  var node = doc.createElement('div'), list = [1, 2, 3];\n";
        s += "  node.innerHTML = this.name + list.length;\n";
        s += "  return node;\n";
        s += "};\n";
        s += "var widget" + n + " = new Widget" + n + "(document.body, {height: " + n + "});\n";
    });
}

const std::string& underscore()
{
    static const std::string text = readScriptFile("/usr/share/javascript/underscore/underscore.js");
    return text;
}

const std::string& generated()
{
    static const std::string text = script();
    return text;
}

// Parse alone and parse + walk of one text, timed in turns; the trees and units are released
// outside the timed parts.
void runParseAndWalk(benchmark::State& state, const std::string& text)
{
    loadBuiltinJsTypes();
    if (text.empty()) {
        state.SkipWithError("script missing (install the packages of packages.txt)");
        return;
    }
    Es3ParseOptions options;
    options.lexerSinkSet = true;
    double parseSeconds = 0;
    double walkSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        Es3ParseResult parsed = parseEs3Text(text, options);
        const auto parsedAt = Clock::now();
        JsWalkResult walked = walkEs3Program(parsed.tree, [](const std::string&) {});
        const auto walkedAt = Clock::now();
        parseSeconds += std::chrono::duration<double>(parsedAt - start).count();
        walkSeconds += std::chrono::duration<double>(walkedAt - parsedAt).count();
        state.PauseTiming();
        walked = JsWalkResult();
        parsed = Es3ParseResult();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.counters["parse_ms"] = 1000 * parseSeconds / static_cast<double>(state.iterations());
    state.counters["parse_walk_ms"] = 1000 * (parseSeconds + walkSeconds) / static_cast<double>(state.iterations());
    state.counters["ratio_to_parse"] = parseSeconds > 0 ? (parseSeconds + walkSeconds) / parseSeconds : 0;
}

void BM_JsModelUnderscore(benchmark::State& state)
{
    runParseAndWalk(state, underscore());
}
BENCHMARK(BM_JsModelUnderscore)->Unit(benchmark::kMillisecond);

void BM_JsModelGenerated1MB(benchmark::State& state)
{
    runParseAndWalk(state, generated());
}
BENCHMARK(BM_JsModelGenerated1MB)->Unit(benchmark::kMillisecond);

// The library as the program loads it at start (each pass unloads it first, untimed).
void BM_JsLibraryLoad(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        unloadBuiltinJsTypes();
        state.ResumeTiming();
        loadBuiltinJsTypes();
    }
}
BENCHMARK(BM_JsLibraryLoad)->Unit(benchmark::kMillisecond);

void BM_JsEvaluateFormsElements(benchmark::State& state)
{
    loadBuiltinJsTypes();
    Es3ParseResult parsed = parseEs3Text("var form = document.forms[0];\nfunction submit(){ return form.elements; }\n");
    JsWalkResult walked = walkEs3Program(parsed.tree);
    JsClass* scope = walked.unit->globalHolder();
    const String expression("document.forms[0].elements.");
    for (auto _ : state) {
        JsTypeRef type = evaluateJsExpressionType(expression, scope, nullptr, nullptr, nullptr, nullptr, false, false);
        benchmark::DoNotOptimize(type.resolve());
    }
}
BENCHMARK(BM_JsEvaluateFormsElements)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The open editor's parse after a one-character edit in the middle of the script (a blank typed,
// then taken away again, in turns): the document's token stream re-lexes around the edit and the
// parser takes over the functions it left alone. The full parse of the same text is the
// full_parse_ms counter, so the gain is the speedup counter.
void runReparseAfterOneCharacter(benchmark::State& state, const std::string& original)
{
    if (original.empty()) {
        state.SkipWithError("script missing (install the packages of packages.txt)");
        return;
    }
    Es3ParseOptions options;
    options.lexerSinkSet = true;
    IncTokenStreamImpl::setTraceSink({});
    double fullSeconds = 0;
    const int fullRuns = 3;
    for (int i = 0; i < fullRuns; ++i) {
        const auto start = Clock::now();
        Es3ParseResult parsed = parseEs3Text(original, options);
        fullSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::string text = original;
    const size_t middle = text.find("return", text.size() / 2);
    const int at = static_cast<int>(middle == std::string::npos ? text.size() / 2 : middle);
    IncTokenStreamImpl stream;
    Es3ParseResult kept = Es3LexerContext::reparse(stream, TextSnapshot(text, 8), IncEdit(), options);
    bool inserted = false;
    double reparseSeconds = 0;
    for (auto _ : state) {
        IncEdit edit;
        if (inserted) {
            text.erase(static_cast<size_t>(at), 1);
            edit = IncEdit{at, 0, -1};
        } else {
            text.insert(static_cast<size_t>(at), 1, ' ');
            edit = IncEdit{at, 1, 1};
        }
        inserted = !inserted;
        const auto start = Clock::now();
        kept = Es3LexerContext::reparse(stream, TextSnapshot(text, 8), edit, options);
        reparseSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(kept.tree.get());
    }
    const double fullMs = 1000 * fullSeconds / fullRuns;
    const double reparseMs = 1000 * reparseSeconds / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["full_parse_ms"] = fullMs;
    state.counters["reparse_ms"] = reparseMs;
    state.counters["speedup"] = reparseMs > 0 ? fullMs / reparseMs : 0;
}

void BM_JsReparseAfterOneCharacterUnderscore(benchmark::State& state)
{
    runReparseAfterOneCharacter(state, underscore());
}
BENCHMARK(BM_JsReparseAfterOneCharacterUnderscore)->Unit(benchmark::kMillisecond);

void BM_JsReparseAfterOneCharacterGenerated1MB(benchmark::State& state)
{
    runReparseAfterOneCharacter(state, generated());
}
BENCHMARK(BM_JsReparseAfterOneCharacterGenerated1MB)->Unit(benchmark::kMillisecond);

} // namespace
