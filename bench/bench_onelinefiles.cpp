// 1 MB on one line (a minified page, JSP page or script) in its editor view, shown offscreen, as
// a user works in it: at places spread over the line the caret is put there and moved with the
// arrow keys, Home and End, and a character is typed and taken back with the keyboard
// (QTest::keyClick), each followed by the pending events (painting) and the view's idle step.
// Then the typing is parsed again in the background and its results taken in by the idle steps.
// Counters (target: each step under 50 ms):
// - caret_ms, caret_max_ms: mean and longest caret move, key to idle step done;
// - key_ms, key_max_ms: the same for a typed character or backspace;
// - idle_max_ms: the longest idle step while the background parse of the typing settles;
// - settle_ms: from the last key to the settled view; open_ms: opening and the first parse;
// - rss_mb: the process's peak resident memory.

#include "bench/FileInEditor.h"
#include "bench/PeakMemory.h"

#include "webmodel/JsTypeLibrary.h"

#include <QTest>

#include <algorithm>
#include <numeric>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// 1 MB of markup rows with expressions and a scriptlet, on one line.
std::string oneLineJsp()
{
    return generatedScript("<%@ page contentType=\"text/html\" %><html><body><% int rows = 0; %>", [](std::string& s, const std::string& n) {
        s += "<div class=\"row\" id=\"r" + n + "\"><a href=\"p.jsp?n=<%= " + n + " + 1 %>\">link</a> <b>bold</b></div>";
    }) + "</body></html>";
}

// 1 MB of minified functions, calls and object literals on one line.
std::string oneLineScript()
{
    return generatedScript("var m={};", [](std::string& s, const std::string& n) {
        s += "m.f" + n + "=function(a,b){var c=a?b+" + n + ":{k:'v" + n + "',n:[a,b]};return c;};m.f" + n + "(1,2);";
    });
}

struct Times
{
    std::vector<double> caret;
    std::vector<double> key;
    double idleMax = 0;
    double settle = 0;
};

// A key pressed and released on the view, then the events it left and the idle step: the time.
double keyToIdle(CJavaBaseView& view, Qt::Key key)
{
    const auto start = Clock::now();
    QTest::keyClick(&view, key);
    QCoreApplication::processEvents();
    view.OnIdle();
    return msSince(start);
}

void workOnOneLine(benchmark::State& state, const std::string& text, const char* name, int templateId)
{
    benchApplication();
    loadBuiltinJsTypes();
    const auto opening = Clock::now();
    FileInEditor file(text, name, templateId);
    CJavaBaseView* view = file.view(state);
    if (!view)
        return;
    file.settle();
    const double openMs = msSince(opening);
    Times times;
    constexpr int Places = 8;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < Places; ++i) {
            const int place = int(text.size() * size_t(2 * i + 1) / (2 * Places));
            auto jump = Clock::now();
            view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, place);
            QCoreApplication::processEvents();
            view->OnIdle();
            times.caret.push_back(msSince(jump));
            times.caret.push_back(keyToIdle(*view, Qt::Key_Right));
            times.caret.push_back(keyToIdle(*view, Qt::Key_Left));
            times.key.push_back(keyToIdle(*view, Qt::Key_X));
            view->SendMessage(QsciScintillaBase::SCI_AUTOCCANCEL);
            times.key.push_back(keyToIdle(*view, Qt::Key_Backspace));
            view->SendMessage(QsciScintillaBase::SCI_AUTOCCANCEL);
        }
        times.caret.push_back(keyToIdle(*view, Qt::Key_Home));
        times.caret.push_back(keyToIdle(*view, Qt::Key_End));
        times.settle = std::max(times.settle, file.settle(&times.idleMax));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    const auto mean = [](const std::vector<double>& v) { return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size()); };
    const auto longest = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
    state.counters["caret_ms"] = mean(times.caret);
    state.counters["caret_max_ms"] = longest(times.caret);
    state.counters["key_ms"] = mean(times.key);
    state.counters["key_max_ms"] = longest(times.key);
    state.counters["idle_max_ms"] = times.idleMax;
    state.counters["settle_ms"] = times.settle;
    state.counters["open_ms"] = openMs;
    state.counters["bytes"] = double(text.size());
    state.counters["rss_mb"] = peakResidentMb();
    if (view->GetText().size() != qsizetype(text.size()))
        state.SkipWithError("the typing did not leave the text as it was");
}

void OneLinePage(benchmark::State& state)
{
    workOnOneLine(state, oneLinePage(), "minified.html", 304);
}
BENCHMARK(OneLinePage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void OneLineJspPage(benchmark::State& state)
{
    workOnOneLine(state, oneLineJsp(), "minified.jsp", 305);
}
BENCHMARK(OneLineJspPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void OneLineScript(benchmark::State& state)
{
    workOnOneLine(state, oneLineScript(), "minified.js", 306);
}
BENCHMARK(OneLineScript)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
