// Web runs on a real private server: a cold start from Run to the first page answered, a
// warm second Run to the page opened, a debug run from Debug to the page's breakpoint, its
// continue and the server stopped (what "webrun run --debug --break --stop" does), and the
// reading of a 5,000-line page's line map
// from the class the server compiled (what "webrun smap" does).
#include "tools/WebProjectFixture.h"
#include "tools/WebRunRig.h"

#include "project/CPreCompileJspMap.h"
#include "project/JspServletMap.h"
#include "rundebug/process/HttpWebServerProbe.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

// One QApplication for the whole process, built on the first call. The offscreen platform is only
// a default: a QT_QPA_PLATFORM that is already set stays in force.
QApplication& app()
{
    static int argc = 1;
    static char name[] = "bench_webrun";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication instance(argc, argv);
    return instance;
}

// A page of 5,000 lines: scriptlet and template lines in turn.
QByteArray bigPage()
{
    QByteArray text = "<%@ page contentType=\"text/html; charset=UTF-8\" %>\n";
    for (int i = 2; i <= 5000; ++i)
        text += (i % 2) ? "<% int v" + QByteArray::number(i) + " = " + QByteArray::number(i) + "; %>\n"
                        : "<p>line " + QByteArray::number(i) + "</p>\n";
    return text;
}

// A web project on disk and the rig that has it open. Callers must check ok before using the rig.
// The fixture is declared first, so the rig is destroyed while the project still exists.
struct Session {
    WebProjectFixture fixture;
    WebRunRig rig;
    bool ok = false;
    explicit Session(const QList<QPair<QString, QByteArray>>& pages = {})
    {
        app();
        QString error;
        // The rig opens the project only if it was created; error then tells of the step that
        // failed.
        ok = fixture.create(QStringLiteral("Bench"), 10000, &error, pages) && rig.open(fixture.projectFile, &error);
        if (!ok)
            std::fprintf(stderr, "bench_webrun: %s\n", qPrintable(error));
    }
};

void BM_ColdStartToFirstPage(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // A new session in each iteration, set up while the timing is paused, keeps the start
        // cold.
        Session s;
        if (!s.ok) {
            state.SkipWithError("no server instance");
            return;
        }
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const bool opened = s.rig.run(false, QString(), 60000);
        // opened.first() is read only after a successful run; otherwise the status stays -1 and
        // the check for 200 below fails.
        const int status = opened ? HttpWebServerProbe::fetch(s.rig.opened.first(), 30000) : -1;
        const qint64 ms = clock.elapsed();
        state.PauseTiming();
        state.counters["ms"] = double(ms);
        if (status != 200)
            state.SkipWithError("the first page did not answer 200");
        s.rig.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ColdStartToFirstPage)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WarmSecondRun(benchmark::State& state)
{
    Session s;
    // This untimed run brings the server up, so the loop measures only runs that find it there.
    if (!s.ok || !s.rig.run(false, QString(), 60000)) {
        state.SkipWithError("the first run failed");
        return;
    }
    for (auto _ : state) {
        if (!s.rig.run(false, QString(), 10000))
            state.SkipWithError("the second run did not open the page");
    }
    s.rig.close();
}
BENCHMARK(BM_WarmSecondRun)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_DebugStopContinueAndStop(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Session s;
        if (!s.ok) {
            state.SkipWithError("no server instance");
            return;
        }
        // Set before the run, so that the first request for the page already meets the breakpoint.
        s.rig.panes->breakpoints()->insertBreakpoint(s.rig.project->getWebRoot() + QStringLiteral("/index.jsp"),
                                                    WebProjectFixture::FirstScriptletLine);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        bool stopped = false;
        int status = -1;
        if (s.rig.run(true, QString(), 60000)) {
            // The request cannot be answered while the page is held at its breakpoint, so it is
            // started here and its answer collected only after the debuggee runs on. Waiting for
            // the answer first would block until the time-out.
            auto request = s.rig.startRequest(s.rig.opened.first());
            stopped = s.rig.waitForStop(60000);
            state.counters["stopMs"] = double(clock.elapsed());
            s.rig.session->showDebuggeeRunning();
            status = s.rig.finishRequest(std::move(request), 60000);
        }
        // Reached also when the run or the stop failed, so the server is stopped before the
        // outcome is judged. "ms" includes this shutdown, while "stopMs" ends at the breakpoint.
        s.rig.session->detachDebugger();
        s.rig.stopServer();
        state.counters["ms"] = double(clock.elapsed());
        state.PauseTiming();
        if (!stopped || status != 200)
            state.SkipWithError("the page did not stop at its breakpoint and answer 200");
        s.rig.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DebugStopContinueAndStop)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LineMapOf5000LinePage(benchmark::State& state)
{
    Session s({{QStringLiteral("big.jsp"), bigPage()}});
    // Fetching the page makes the server compile it, which puts the class file read below in
    // place. The conditions run in order, each needing the one before.
    if (!s.ok || !s.rig.run(false, QString(), 60000)
        || HttpWebServerProbe::fetch(s.fixture.pageUrl(QStringLiteral("Bench"), QStringLiteral("big.jsp")), 60000) != 200) {
        state.SkipWithError("the big page did not compile");
        return;
    }
    const QString classFile = s.rig.project->getCompiledJspFolder() + QStringLiteral("big_jsp.class");
    size_t lines = 0;
    for (auto _ : state) {
        // A new map for each pass, so lines of an earlier pass are not counted again. If the class
        // has no source map, the count is 0.
        CPreCompileJspMap map;
        const std::optional<QByteArray> smap = JspServletMap::readSourceDebugExtension(classFile);
        if (smap)
            JspServletMap::parseSmap(JspServletMap::decodeModifiedUtf8(*smap), map);
        lines = map.jspLines().size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["pageLines"] = double(lines);
    s.rig.close();
}
BENCHMARK(BM_LineMapOf5000LinePage)->Unit(benchmark::kMillisecond);

} // namespace
