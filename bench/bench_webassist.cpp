// JavaScript assistance of the web editors: the "document." member list of the completion
// engine on underscore.js with the typed text at its end (target p95 20 ms, the p95_ms
// counter), and the script outline of underscore.js built from its model (target 30 ms).

#include "assist/EditorAutoCodeCompletion.h"
#include "assist/TextCompletionHost.h"
#include "assist/ui/OutlineServices.h"
#include "assist/ui/PanJsView.h"
#include "analysis/SourceParseInput.h"
#include "codemodel/SimplePackageOwner.h"
#include "webmodel/JsSource.h"
#include "webmodel/JsTypeLibrary.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string underscore()
{
    std::ifstream in("/usr/share/javascript/underscore/underscore.js", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_webassist";
    static char* argv[] = { name, nullptr };
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// A script parsed into its model.
struct ParsedScript
{
    explicit ParsedScript(const std::string& text)
    {
        loadBuiltinJsTypes();
        source->setFilePath(String("./underscore.js"));
        source->parse(SourceParseInput::fromText(QStringLiteral("underscore.js"), TextSnapshot(text, 8)));
    }
    ~ParsedScript() { source->cleanUpSerialized(); }
    SimplePackageOwner owner;
    antlr_improved::RefCount<JsSource> source{ new JsSource(&owner, nullptr, PackageInfoRef()) };
};

void DocumentMemberList(benchmark::State& state)
{
    const std::string text = underscore() + "\ndocument.";
    ParsedScript script(text);
    TextCompletionHost host(text, script.source.get(), CompletionHost::ViewKind::JavaScript);
    EditorAutoCodeCompletion::RequestBlock requests;
    EditorAutoCodeCompletion engine(&requests, &host);
    const int end = int(text.size());
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine.requestList(host.lineOf(end, true), host.columnOf(end, true), true, false, false, -1);
        engine.computeMemberList();
        requests.listState = 0;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        if (engine.getListText().empty())
            state.SkipWithError("no list");
    }
    std::sort(times.begin(), times.end());
    if (!times.empty())
        state.counters["p95_ms"] = times[size_t(double(times.size() - 1) * 0.95)] * 1000.0;
}
BENCHMARK(DocumentMemberList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void ScriptOutline(benchmark::State& state)
{
    application();
    ParsedScript script(underscore());
    PanJsView view(OutlineServices::quiet());
    for (auto _ : state) {
        view.ShowUnit(script.source->getJsFileUnit().get());
        benchmark::DoNotOptimize(view.itemCount());
    }
    state.counters["items"] = view.itemCount();
}
BENCHMARK(ScriptOutline)->Unit(benchmark::kMillisecond);

} // namespace
