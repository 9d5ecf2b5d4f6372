// The page model: a generated 5,000-line HTML page (200 script elements, 1,000 event
// attributes) parsed, walked and checked by its source object (target 30 ms); a generated
// 5,000-line JSP page the same way (target 40 ms); and a page parse whose included script is
// taken from the include cache (the directive's load, target 20 µs).

#include "webmodel/HtmlSource.h"
#include "webmodel/JsIncludeFile.h"
#include "webmodel/JsTypeLibrary.h"
#include "webmodel/JspSource.h"
#include "webmodel/ScriptFetcher.h"

#include "analysis/SourceParseInput.h"
#include "codemodel/SimplePackageOwner.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <string>

namespace {

// Builds a page as text and times two jobs on it: parsing plus checking by one long-lived source
// object, and loading an include directive again once its script has been loaded. The HTML and JSP
// rows share one template, which makes the text, parses it on every iteration and reads the script
// and handler counts of the last parse. The include row writes a small script to a temporary
// folder and loads it once before the loop. The built-in script types are loaded ahead of each
// loop, so that cost stays out of the figures.
std::string generatedPage(bool jsp)
{
    std::string s = jsp ? "<%@ page import=\"java.util.*\" %>\n<html>\n<head><title>Generated</title></head>\n<body>\n"
                        : "<html>\n<head><title>Generated</title></head>\n<body>\n";
    int lines = 4;
    int scripts = 0;
    int handlers = 0;
    // For the JSP page the head's 4 lines, 200 scripts of 5 lines and 1,000 rows of 2 lines make
    // 3,004. Filler rows of one line then run up to 4,998, and the two closing tags make 5,000.
    for (int i = 0; lines < 4998; ++i) {
        const std::string n = std::to_string(i);
        if (scripts < 200 && i % 5 == 0) {
            s += "<script type=\"text/javascript\">\nfunction update" + n + "(form) {\n  var v = form.elements[0].value;\n"
                 "  return v.length > " + n + ";\n}</script>\n";
            lines += 5;
            ++scripts;
        }
        if (handlers < 1000) {
            s += "<div class=\"row\" id=\"r" + n + "\"><p>Row " + n + " <b>bold</b> <br> <img src=\"i" + n + ".png\" alt=\"\"></p>\n";
            // The integer division rounds down to the last row that got a script: row 7 calls
            // update5, and row 999 calls update995, the last one defined.
            s += "  <input type=\"button\" value=\"Go\" onclick=\"update" + std::to_string(i / 5 * 5) + "(this.form)\"></div>\n";
            lines += 2;
            ++handlers;
        } else if (jsp) {
            s += "<p><% int count" + n + " = " + n + "; %><%= count" + n + " %></p>\n";
            ++lines;
        } else {
            s += "<p>Text of line " + n + " with <i>some</i> markup.</p>\n";
            ++lines;
        }
    }
    s += "</body>\n</html>\n";
    return s;
}

template <class Source>
void parseAndCheck(benchmark::State& state, bool jsp)
{
    loadBuiltinJsTypes();
    const std::string text = generatedPage(jsp);
    // Declared before the page, which is given its address, so that the page is destroyed first.
    SimplePackageOwner owner;
    antlr_improved::RefCount<Source> page(new Source(&owner, nullptr, PackageInfoRef()));
    page->setFilePath(String(jsp ? "./bench.jsp" : "./bench.html"));
    for (auto _ : state) {
        page->parse(SourceParseInput::fromText(QStringLiteral("bench"), TextSnapshot(text, 8)));
        SourceFileInfo::StopFlags flags;
        page->checkPage(flags, false);
    }
    state.counters["lines"] = 5000;
    state.counters["scripts"] = page->lastScriptCount();
    state.counters["handlers"] = page->lastHandlerCount();
    page->cleanUpSerialized();
}

void BM_HtmlPageParseWalkCheck(benchmark::State& state)
{
    parseAndCheck<HtmlSource>(state, false);
}
BENCHMARK(BM_HtmlPageParseWalkCheck)->Unit(benchmark::kMillisecond);

void BM_JspPageParseWalkCheck(benchmark::State& state)
{
    parseAndCheck<JspSource>(state, true);
}
BENCHMARK(BM_JspPageParseWalkCheck)->Unit(benchmark::kMillisecond);

void BM_IncludeCacheHit(benchmark::State& state)
{
    loadBuiltinJsTypes();
    const QString folder = QDir::temp().filePath(QStringLiteral("bench_pagemodel_include"));
    QDir().mkpath(folder);
    QFile script(folder + QStringLiteral("/lib.js"));
    script.open(QIODevice::WriteOnly);
    script.write("function cached(a, b) { return a + b; }\n");
    script.close();
    // No page.html is written: the directive needs only its path beside the relative name lib.js.
    const String page((folder + QStringLiteral("/page.html")).toStdString().c_str());
    JsIncludeDirective first(String("lib.js"), page);
    // This first load fills the cache, so the loop times hits alone.
    loadIncludeDirective(first, QString(), ScriptFetcher::quiet());
    for (auto _ : state) {
        JsIncludeDirective directive(String("lib.js"), page);
        loadIncludeDirective(directive, QString(), ScriptFetcher::quiet());
        benchmark::DoNotOptimize(directive.unit.get());
    }
    QDir(folder).removeRecursively();
}
BENCHMARK(BM_IncludeCacheHit)->Unit(benchmark::kMicrosecond);

} // namespace
