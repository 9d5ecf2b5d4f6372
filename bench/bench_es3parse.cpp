// ECMAScript 3 parse throughput (bytes and lines per second, trees and token ranges built, their
// release not timed) over
// the scripts of the Debian packages that the tests read and over a generated 1 MB script, and
// the ratio of our parse time to acorn's (ecmaVersion 3, timed inside node without its start-up)
// on the same texts. The dev script installs acorn (npm) under the build folder and names its
// node_modules folder in QUENDRAIL_NODE_MODULES.

#include "parsers/web/ES3Parse.h"

#include "bench/ScriptTexts.h"
#include "parsers/web/ES3TreeDump.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const scriptPaths[] = {
    "/usr/share/javascript/underscore/underscore.js",
    "/usr/share/javascript/sphinxdoc/1.0/language_data.js",
    "/usr/share/javascript/sphinxdoc/1.0/css3-mediaqueries.js",
    "/usr/share/javascript/sphinxdoc/1.0/_sphinx_javascript_frameworks_compat.js",
    "/usr/share/javascript/jquery/jquery.js",
};

// A script of about 1 MB: functions with loops, object and array literals, calls and regular
// expressions, the way library code looks.
std::string script()
{
    return generatedScript("var registry = {};\n", [](std::string& s, const std::string& n) {
        s += "/* helper " + n + " */\n";
        s += "function helper" + n + "(list, options) {\n";
        s += "  var result = [], i, item, key = options && options.key || 'id' + " + n + ";\n";
        s += "  for (i = 0; i < list.length; i++) {\n";
        s += "    item = list[i];\n";
        s += "    if (typeof item === 'string' && /^[a-z]+\\d*$/i.test(item)) {\n";
        s += "      result.push({name: item, index: i, tag: \"t" + n + "\"});\n";
        s += "    } else if (item != null) {\n";
        s += "      result[result.length] = item[key] ? item[key] * 2 + 1 : -1;\n";
        s += "    }\n";
        s += "  }\n";
        s += "  registry['h" + n + "'] = function (x) { return x ? result.slice(0, x) : result; };\n";
        s += "  return result.length > 0 ? result : null;\n";
        s += "}\n";
    });
}

struct Corpus
{
    std::vector<std::string> paths;
    std::vector<std::string> texts;
    long long bytes = 0;
    long long lines = 0;
};

const Corpus& realScripts()
{
    static const Corpus c = [] {
        Corpus r;
        for (const char* path : scriptPaths) {
            std::string text = readScriptFile(path);
            if (text.empty())
                continue;
            r.paths.push_back(path);
            r.bytes += static_cast<long long>(text.size());
            for (char ch : text)
                r.lines += ch == '\n';
            r.texts.push_back(std::move(text));
        }
        return r;
    }();
    return c;
}

const Corpus& generated()
{
    static const Corpus c = [] {
        Corpus r;
        const std::filesystem::path path = std::filesystem::temp_directory_path() / "quendrail-bench-es3-generated.js";
        std::string text = script();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        r.paths.push_back(path.string());
        r.bytes = static_cast<long long>(text.size());
        for (char ch : text)
            r.lines += ch == '\n';
        r.texts.push_back(std::move(text));
        return r;
    }();
    return c;
}

// Parses every text; the trees are kept in `kept` so that their release is not timed as parsing.
void parseAll(const Corpus& c, std::vector<Es3ParseResult>& kept)
{
    Es3ParseOptions options;
    options.lexerSinkSet = true;
    for (const std::string& text : c.texts)
        kept.push_back(parseEs3Text(text, options));
}

void runThroughput(benchmark::State& state, const Corpus& c)
{
    if (c.texts.empty()) {
        state.SkipWithError("no scripts (install the packages of packages.txt)");
        return;
    }
    std::vector<Es3ParseResult> kept;
    for (auto _ : state) {
        parseAll(c, kept);
        state.PauseTiming();
        kept.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * c.bytes);
    state.counters["lines_per_s"] = benchmark::Counter(static_cast<double>(c.lines), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Es3ParseRealScripts(benchmark::State& state)
{
    runThroughput(state, realScripts());
}
BENCHMARK(BM_Es3ParseRealScripts)->Unit(benchmark::kMillisecond);

void BM_Es3ParseGenerated1MB(benchmark::State& state)
{
    runThroughput(state, generated());
}
BENCHMARK(BM_Es3ParseGenerated1MB)->Unit(benchmark::kMillisecond);

// Long chains as minified and generated scripts hold them, range(0) links each, parsed and then
// dumped (the dump of a deep tree indents no deeper than a fixed level): the time per link must
// stay the same from 20,000 to 80,000 links. range(1) picks the chain.
void BM_Es3LongChain(benchmark::State& state)
{
    const char* const links[] = {" + a", ".b()", " = a", "a ? b : "};
    const int shape = int(state.range(1));
    std::string text = shape == 3 ? "x = " : "x = a";
    for (int64_t i = 0; i < state.range(0); ++i)
        text += links[shape];
    text += shape == 3 ? "c;\n" : ";\n";
    Es3ParseOptions options;
    options.lexerSinkSet = true;
    size_t dumped = 0;
    for (auto _ : state) {
        Es3ParseResult result = parseEs3Text(text, options);
        dumped += dumpEs3Tree(result.tree).size();
        state.PauseTiming();
        result = Es3ParseResult();
        state.ResumeTiming();
    }
    state.SetLabel(std::string(links[shape]) + " dump bytes/run " + std::to_string(dumped / std::max<size_t>(1, state.iterations())));
    state.counters["time_per_link"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Es3LongChain)->ArgsProduct({{20000, 40000, 80000}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);

// Mean milliseconds of one pass of acorn over the files, inside node, after warm-up; < 0 when
// node or acorn is missing.
double acornMilliseconds(const Corpus& c, int passes)
{
    const char* modules = std::getenv("QUENDRAIL_NODE_MODULES");
    if (!modules || !std::filesystem::exists(std::filesystem::path(modules) / "acorn"))
        return -1;
    const std::filesystem::path script = std::filesystem::temp_directory_path() / "quendrail-bench-es3-acorn.js";
    std::ofstream(script, std::ios::trunc)
        << "const acorn = require(process.argv[2] + '/acorn');\n"
           "const fs = require('fs');\n"
           "const passes = Number(process.argv[3]);\n"
           "const texts = process.argv.slice(4).map(f => fs.readFileSync(f, 'utf8'));\n"
           "const pass = () => { for (const t of texts) acorn.parse(t, {ecmaVersion: 3, allowReserved: true}); };\n"
           "for (let i = 0; i < 3; i++) pass();\n"
           "const start = process.hrtime.bigint();\n"
           "for (let i = 0; i < passes; i++) pass();\n"
           "console.log(Number(process.hrtime.bigint() - start) / 1e6 / passes);\n";
    std::string command = "node " + script.string() + " " + modules + " " + std::to_string(passes);
    for (const std::string& p : c.paths)
        command += " " + p;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char line[128] = {};
    const bool read = fgets(line, sizeof line, pipe) != nullptr;
    const int status = pclose(pipe);
    return read && status == 0 ? std::atof(line) : -1;
}

// Our parse time and acorn's on the same texts, both warmed up and averaged over the same passes.
void runRatio(benchmark::State& state, const Corpus& c)
{
    const int passes = 10;
    const double acorn = acornMilliseconds(c, passes);
    if (acorn <= 0) {
        state.SkipWithError("node with acorn not found (QUENDRAIL_NODE_MODULES; ./dev bench installs it)");
        return;
    }
    double ours = 0;
    std::vector<Es3ParseResult> kept;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            parseAll(c, kept);
            kept.clear();
        }
        // Timed like acorn's passes: the parses only; the trees are released afterwards, as
        // acorn's garbage is collected outside its parse calls.
        double total = 0;
        for (int i = 0; i < passes; ++i) {
            const auto start = std::chrono::steady_clock::now();
            parseAll(c, kept);
            total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            kept.clear();
        }
        ours = total / passes;
    }
    state.counters["ours_ms"] = ours;
    state.counters["acorn_ms"] = acorn;
    state.counters["ratio"] = ours / acorn;
}

void BM_Es3RatioToAcornRealScripts(benchmark::State& state)
{
    runRatio(state, realScripts());
}
BENCHMARK(BM_Es3RatioToAcornRealScripts)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Es3RatioToAcornGenerated1MB(benchmark::State& state)
{
    runRatio(state, generated());
}
BENCHMARK(BM_Es3RatioToAcornGenerated1MB)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
