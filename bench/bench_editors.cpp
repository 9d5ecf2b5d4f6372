// Opening and saving 10 MB files through an editor document on the real (offscreen) view:
// UTF-8 (passes through) and UCS-2 little endian (converted both ways); opening files of mixed
// line ends (all converted at the open), whose time must grow with the line count alone.

#include "editors/CGenericEditorDoc.h"
#include "editors/EditorHost.h"
#include "editors/VemtoView.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype FileBytes = 10 * 1024 * 1024;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_editors";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// Java-like lines with some non-ASCII text, about 10 MB in the given form.
QString writeFile(const QString& folder, bool ucs2)
{
    const QString line = QStringLiteral("    int caf\u00E9 = compute(\u4E2D, value); // line text\n");
    QString text;
    while (text.size() * (ucs2 ? 2 : 1) < FileBytes)
        text += line;
    const QString path = folder + (ucs2 ? QStringLiteral("/ucs2.txt") : QStringLiteral("/utf8.txt"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    if (ucs2) {
        f.write("\xFF\xFE", 2);
        f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    } else {
        f.write(text.toUtf8());
    }
    return path;
}

void openAndSave(benchmark::State& state, bool ucs2, bool save)
{
    application();
    QTemporaryDir dir;
    const QString path = writeFile(dir.path(), ucs2);
    const QString out = dir.path() + QStringLiteral("/out.txt");
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<CGenericEditorDoc>(nullptr, EditorHost::quiet());
        if (save)
            document->OnOpenDocument(path);
        state.ResumeTiming();
        if (save)
            document->WriteTextTo(out, true, nullptr);
        else
            document->OnOpenDocument(path);
        state.PauseTiming();
        document.reset(); // the view goes outside the timing
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(path).size());
}

// A file of the given line count whose line ends change kind line by line (CR LF, LF, CR):
// opening it converts every line end to the default kind.
void BM_OpenMixedLineEnds(benchmark::State& state)
{
    application();
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/mixed.java");
    const char* const ends[] = {"\r\n", "\n", "\r"};
    QByteArray text;
    for (int64_t i = 0; i < state.range(0); ++i)
        text += "    int value" + QByteArray::number(qlonglong(i)) + " = compute(value);" + ends[i % 3];
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    f.close();
    for (auto _ : state) {
        auto document = std::make_unique<CGenericEditorDoc>(nullptr, EditorHost::quiet());
        document->OnOpenDocument(path);
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

void BM_OpenUtf8(benchmark::State& state) { openAndSave(state, false, false); }
void BM_SaveUtf8(benchmark::State& state) { openAndSave(state, false, true); }
void BM_OpenUcs2Le(benchmark::State& state) { openAndSave(state, true, false); }
void BM_SaveUcs2Le(benchmark::State& state) { openAndSave(state, true, true); }

} // namespace

BENCHMARK(BM_OpenUtf8)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenMixedLineEnds)->Arg(15000)->Arg(30000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SaveUtf8)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenUcs2Le)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveUcs2Le)->Unit(benchmark::kMillisecond)->Iterations(5);
