// JSP parse throughput in lines per second, with trees built and every block registered in an
// element index: over Tomcat's example pages (package tomcat10-examples) and over a generated
// page of 20,000 lines of scriptlets between template text. One core.
//
// Measured on a quiet 8-core machine, pinned with taskset, the earlier and the new binary taking
// turns (four pairs): the common tokens read straight from the page text, a released tree freed
// in one prefetching loop and the node pool's inline hand-out took the scriptlet page from
// 305-318k to 423-428k lines/s; the example pages 2.89M -> 2.91M lines/s.

#include "parsers/java/JavaParse.h"
#include "parsers/jsp/JspParse.h"
#include "parsers/jsp/RecordingJspElementIndex.h"

#include "grammars/JavaLexer.hpp"

#include <antlr/CharInputBuffer.hpp>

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

// One round of the generated page: a loop opened in one scriptlet and closed in another, with an
// expression block between.
std::string scriptletRound(int i)
{
    const std::string v = "i" + std::to_string(i);
    return "<tr><td>row</td>\n<% for (int " + v + " = 0; " + v + " < 10; " + v + "++) {\n"
           + "     String s = \"value\" + counter++;\n"
           + "     if (s.length() > 3 && counter % 2 == 0) { out.println(s); } %>\n"
           + "<td><%= counter * 2 %></td>\n<% } %></tr>\n";
}

// The same statements as a Java method body, line for line (the template lines become empty
// statements, the expression block a statement), for a comparison with the Java parser.
std::string javaRound(int i)
{
    const std::string v = "i" + std::to_string(i);
    return ";\n for (int " + v + " = 0; " + v + " < 10; " + v + "++) {\n"
           + "     String s = \"value\" + counter++;\n"
           + "     if (s.length() > 3 && counter % 2 == 0) { out.println(s); }\n"
           + " out.print(counter * 2);\n }\n";
}

Corpus generatedText(std::string text, std::string (*round)(int), const std::string& end)
{
    Corpus result;
    // Lines counted as the text grows: counting the whole text each round made the set-up
    // quadratic.
    long long lines = countLines(text);
    for (int i = 0; lines < 20000; ++i) {
        const std::string part = round(i);
        lines += countLines(part);
        text += part;
    }
    text += end;
    result.lines = countLines(text);
    result.texts.push_back(text);
    return result;
}

const Corpus& generatedPage()
{
    static const Corpus c = generatedText("<%@ page import=\"java.util.*\" %>\n<%! int counter; %>\n", scriptletRound, "");
    return c;
}

const Corpus& generatedJavaMethod()
{
    static const Corpus c = generatedText("import java.util.*;\nclass Page { int counter; java.io.PrintWriter out;\nvoid run() {\n",
        javaRound, "}\n}\n");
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

// The Java parser over the generated page's statements in a method body: what the statements
// cost without the page around them.
void BM_ParseGeneratedStatementsAsJava(benchmark::State& state)
{
    const Corpus& c = generatedJavaMethod();
    for (auto _ : state) {
        JavaParseResult r = parseJavaText(c.texts.front());
        benchmark::DoNotOptimize(r.tree);
    }
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(c.lines), benchmark::Counter::kIsIterationInvariantRate);
}

// The Java lexer alone over the same text: the share of the statements' cost that is lexing, by
// the generated rules, or with the tokens read as the parsers read them (directly from memory
// where they can).
void lexGeneratedStatements(benchmark::State& state, bool direct)
{
    const Corpus& c = generatedJavaMethod();
    const std::string& text = c.texts.front();
    for (auto _ : state) {
        antlr::CharInputBuffer input(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), text.size(), false);
        JavaLexer lexer(input);
        lexer.useDirectInput(text.data(), text.size());
        long long tokens = 0;
        if (direct) {
            int type = 0;
            while (lexer.nextTokenWithType(type), type != antlr::Token::EOF_TYPE)
                ++tokens;
        } else {
            while (lexer.nextToken()->getType() != antlr::Token::EOF_TYPE)
                ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
    }
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(c.lines), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LexGeneratedStatementsAsJava(benchmark::State& state)
{
    lexGeneratedStatements(state, false);
}

void BM_LexGeneratedStatementsDirectly(benchmark::State& state)
{
    lexGeneratedStatements(state, true);
}

BENCHMARK(BM_ParseExamplePages)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ParseGeneratedScriptletPage)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ParseGeneratedStatementsAsJava)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LexGeneratedStatementsAsJava)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LexGeneratedStatementsDirectly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
