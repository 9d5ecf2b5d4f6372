// JSP parse throughput in lines per second, with trees built and every block registered in an
// element index: over Tomcat's example pages (package tomcat10-examples) and over a generated
// page of 20,000 lines of scriptlets between template text. One core.

#include "parsers/jsp/JspParse.h"
#include "parsers/jsp/RecordingJspElementIndex.h"

#include <benchmark/benchmark.h>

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
};

long long countLines(const std::string& text)
{
    long long n = 0;
    for (char ch : text)
        n += ch == '\n';
    return n;
}

const Corpus& examplePages()
{
    static const Corpus c = [] {
        Corpus result;
        const std::filesystem::path dir = "/usr/share/tomcat10-examples/examples";
        if (!std::filesystem::exists(dir))
            return result;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".jsp")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            result.lines += countLines(s.str());
            result.texts.push_back(s.str());
        }
        return result;
    }();
    return c;
}

const Corpus& generatedPage()
{
    static const Corpus c = [] {
        Corpus result;
        std::string page = "<%@ page import=\"java.util.*\" %>\n<%! int counter; %>\n";
        // Lines counted as the page grows: counting the whole page each round made the set-up
        // quadratic.
        long long lines = countLines(page);
        for (int i = 0; lines < 20000; ++i) {
            const size_t before = page.size();
            page += "<tr><td>row</td>\n<% for (int i" + std::to_string(i) + " = 0; i" + std::to_string(i)
                    + " < 10; i" + std::to_string(i) + "++) {\n"
                    + "     String s = \"value\" + counter++;\n"
                    + "     if (s.length() > 3 && counter % 2 == 0) { out.println(s); } %>\n"
                    + "<td><%= counter * 2 %></td>\n<% } %></tr>\n";
            lines += countLines(page.substr(before));
        }
        result.lines = countLines(page);
        result.texts.push_back(page);
        return result;
    }();
    return c;
}

void parseCorpus(benchmark::State& state, const Corpus& c)
{
    if (c.texts.empty()) {
        state.SkipWithError("tomcat10-examples is not installed");
        return;
    }
    for (auto _ : state) {
        for (const std::string& text : c.texts) {
            RecordingJspElementIndex index;
            JspParseOptions options;
            options.index = &index;
            JspParseResult r = parseJspText(text, options);
            benchmark::DoNotOptimize(r.tree);
        }
    }
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(c.lines), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ParseExamplePages(benchmark::State& state)
{
    parseCorpus(state, examplePages());
}

void BM_ParseGeneratedScriptletPage(benchmark::State& state)
{
    parseCorpus(state, generatedPage());
}

BENCHMARK(BM_ParseExamplePages)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ParseGeneratedScriptletPage)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
