// The HTML page reader (htmlparse, a process per run, as a user runs it) over inputs that grow
// on one line at two sizes each: a JSP page of "<%= i %>" expressions (each reported, the
// same message again and again) and one element with that many attributes none of which its
// tag knows (a finding each). Linear growth: the doubled input takes about twice the time and
// memory. Counters: ms (the run), us_per_item, rss_mb (the process's peak resident memory).
#include "bench/MeasuredRun.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray jspExpressions(int count)
{
    QByteArray page = "<html><body>";
    for (int i = 0; i < count; ++i)
        page += "<%= i %> ";
    return page + "</body></html>\n";
}

QByteArray manyAttributes(int count)
{
    QByteArray page = "<html><body><div";
    for (int i = 0; i < count; ++i)
        page += " a" + QByteArray::number(i) + "=\"v" + QByteArray::number(i) + "\"";
    return page + ">x</div></body></html>\n";
}

void readGrowingPage(benchmark::State& state, const QByteArray& page, const char* name)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(page) != page.size()) {
        state.SkipWithError("the page could not be written");
        return;
    }
    out.close();
    double ms = 0;
    double rssMb = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!runMeasured({QUENDRAIL_BIN_DIR "/htmlparse", "--check", path.toStdString()}, QStringLiteral("/dev/null"), &seconds, &rssMb)) {
            state.SkipWithError("htmlparse did not end by itself");
            return;
        }
        ms = seconds * 1000.0;
        state.SetIterationTime(seconds);
    }
    state.counters["ms"] = ms;
    state.counters["us_per_item"] = ms * 1000.0 / double(state.range(0));
    state.counters["rss_mb"] = rssMb;
}

void JspExpressionsOnOneLine(benchmark::State& state)
{
    readGrowingPage(state, jspExpressions(int(state.range(0))), "expressions.jsp");
}
BENCHMARK(JspExpressionsOnOneLine)->Arg(16000)->Arg(32000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void AttributesOfOneElement(benchmark::State& state)
{
    readGrowingPage(state, manyAttributes(int(state.range(0))), "attributes.html");
}
BENCHMARK(AttributesOfOneElement)->Arg(5000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
