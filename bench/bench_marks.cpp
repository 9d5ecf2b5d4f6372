// Marking every occurrence of a word that occurs 10,000 times, on the real (offscreen) view,
// as the occurrence marker and Mark All do.

#include "editors/CGenericEditorDoc.h"
#include "editors/EditorHost.h"
#include "editors/VemtoView.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <benchmark/benchmark.h>

namespace {
// Writes a Java file of 10,000 lines to a temporary folder, opens it as a document and times
// MarkOccurrences on its view, with the set-up outside the timed loop.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_marks";
    static char* argv[] = { name, nullptr };
    // Qt picks its platform plugin while the application is constructed, so this must come first;
    // a platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

void markOccurrences(benchmark::State& state)
{
    application();
    QTemporaryDir dir;
    QFile file(dir.path() + QStringLiteral("/marks.java"));
    file.open(QIODevice::WriteOnly);
    // Each line holds "compute" once, so the lines give the 10,000 occurrences; "value" would
    // occur twice a line.
    for (int i = 0; i < 10000; ++i)
        file.write("        value = compute(value, other" + QByteArray::number(i) + ");\n");
    file.close();
    CGenericEditorDoc document(nullptr, EditorHost::quiet());
    if (!document.OnOpenDocument(file.fileName())) {
        state.SkipWithError("cannot open the file");
        return;
    }
    VemtoView* view = document.GetView();
    int marks = 0;
    for (auto _ : state)
        marks = view->MarkOccurrences(-1, QStringLiteral("compute"), QsciScintillaBase::SCFIND_MATCHCASE, -1);
    state.counters["marks"] = marks;
}
BENCHMARK(markOccurrences)->Unit(benchmark::kMillisecond);
} // namespace
