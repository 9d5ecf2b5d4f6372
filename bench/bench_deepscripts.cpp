// Scripts of nested functions ("function f(){" nested in itself, as generated code may hold
// them) 10,000 and 100,000 deep, on one line and one level a line, on each road a user takes
// (target: each under 2 s, memory growing with the input):
// - the JavaScript editor: opened, parsed in the background until its view settles, the member
//   list asked for inside the outermost function (as "webassist --complete f.js:1:14");
// - the script outline: the file parsed into its model and the outline filled from it;
// - a page holding the script: opened in the HTML editor until its view settles.
// "errors": the syntax errors of the file (the nest past the parser's bound is one);
// "rss_mb": the process's peak resident memory after the run.

#include "bench/FileInEditor.h"
#include "bench/PeakMemory.h"

#include "analysis/SourceParseInput.h"
#include "assist/ui/OutlineServices.h"
#include "assist/ui/PanJsView.h"
#include "codemodel/SimplePackageOwner.h"
#include "resources/ResourceIds.h"
#include "tests/support/RepeatedText.h"
#include "webmodel/JsSource.h"
#include "webmodel/JsTypeLibrary.h"

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// range(0) functions, one line (range(1) 0) or one a line (1).
std::string nestedFunctions(const benchmark::State& state)
{
    const int depth = int(state.range(0));
    const bool lines = state.range(1) != 0;
    return repeatedText(lines ? "function f(){\n" : "function f(){", depth) + repeatedText(lines ? "}\n" : "}", depth) + "\n";
}

size_t syntaxErrors(const FileInEditor& file)
{
    const SourceFileInfo* info = file.editor->document().GetSourceFileInfo();
    return info ? info->getErrorLists().syntax().size() : 0;
}

void counters(benchmark::State& state, size_t bytes, size_t errors)
{
    state.counters["bytes"] = double(bytes);
    state.counters["errors"] = double(errors);
    state.counters["rss_mb"] = peakResidentMb();
}

void DeepScriptInEditor(benchmark::State& state)
{
    benchApplication();
    loadBuiltinJsTypes();
    const std::string text = nestedFunctions(state);
    size_t errors = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        FileInEditor file(text, "f.js", 306);
        CJavaBaseView* view = file.view(state);
        if (!view)
            return;
        file.settle();
        view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, 13);
        view->OnCmdMsg(JavaEditorIds::ID_SHOW_MEMBER_LIST);
        file.settle();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        errors = syntaxErrors(file);
        if (!view->SendMessage(QsciScintillaBase::SCI_AUTOCACTIVE))
            state.SkipWithError("no member list");
    }
    counters(state, text.size(), errors);
}
BENCHMARK(DeepScriptInEditor)->ArgsProduct({{10000, 100000}, {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void DeepScriptOutline(benchmark::State& state)
{
    benchApplication();
    loadBuiltinJsTypes();
    const std::string text = nestedFunctions(state);
    size_t errors = 0;
    int items = 0;
    for (auto _ : state) {
        SimplePackageOwner owner;
        antlr_improved::RefCount<JsSource> source(new JsSource(&owner, nullptr, PackageInfoRef()));
        source->setFilePath(String(QStringLiteral("./f.js")));
        source->parse(SourceParseInput::fromText(QStringLiteral("f.js"), TextSnapshot(text, 8)));
        PanJsView view(OutlineServices::quiet());
        view.ShowUnit(source->getJsFileUnit().get());
        items = view.itemCount();
        errors = source->getErrorLists().syntax().size();
        source->cleanUpSerialized();
    }
    counters(state, text.size(), errors);
    state.counters["items"] = items;
}
BENCHMARK(DeepScriptOutline)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);

void DeepScriptInPage(benchmark::State& state)
{
    benchApplication();
    loadBuiltinJsTypes();
    const std::string text = "<html><body><script>\n" + nestedFunctions(state) + "</script></body></html>\n";
    size_t errors = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        FileInEditor file(text, "f.html", 304);
        if (!file.view(state))
            return;
        file.settle();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        errors = syntaxErrors(file);
    }
    counters(state, text.size(), errors);
}
BENCHMARK(DeepScriptInPage)->ArgsProduct({{10000, 100000}, {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
