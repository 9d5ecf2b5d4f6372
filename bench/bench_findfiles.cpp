// Find in Files of a literal word over the unpacked sources of this JDK's src.zip, into the
// Search pane as the find page does it, next to `grep -rn` over the same tree (warm cache).
// Target: at most 3 times grep's time.

#include "editors/search/SearchEditors.h"
#include "editors/search/SearchTxtUtil.h"
#include "rundebug/ui/PanOutputSearch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const char* const Archive = "/usr/lib/jvm/java-17-openjdk-amd64/lib/src.zip";
const char* const Word = "ConcurrentHashMap";

// Built on the first call and kept for the life of the process. QApplication holds on to argc and
// argv by reference, so both are static as well.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_findfiles";
    static char* argv[] = {name, nullptr};
    // Qt reads the platform name while the application is constructed, so this must come first; a
    // value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// The archive unpacked once; empty when it or unzip is missing.
const QString& tree()
{
    // Declared before root because the lambda unpacks into it; the folder is deleted when the
    // process ends.
    static QTemporaryDir dir;
    static const QString root = [] {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-q"), QString::fromLatin1(Archive), QStringLiteral("-d"), dir.path()});
        // The wait also returns false when unzip could not be started, so that case, a run over
        // ten minutes and a non-zero exit code all give the empty string.
        if (!unzip.waitForFinished(600000) || unzip.exitCode() != 0)
            return QString();
        return dir.path();
    }();
    return root;
}

// Makes a new engine and pane for each call, so results of one run don't add to the next. The
// count is the pane's line records less three: 120 records give 117.
int findInFiles(const QString& root)
{
    SearchEditors none;
    SearchTxtUtil engine(none);
    PanOutputSearch pane;
    engine.setOutputPane(&pane);
    SearchOptions options;
    options.findText = QString::fromLatin1(Word);
    options.scope = 8;
    options.folder = root;
    options.includeSubfolders = 1;
    engine.setOptions(options);
    engine.addFolder(root, true);
    engine.findInFiles();
    return int(pane.lineInfos().size()) - 3;
}

// Measures from before the process starts until its output has been read and counted, one newline
// per line printed. lines must not be null.
qint64 grepMilliseconds(const QString& root, int* lines)
{
    QElapsedTimer timer;
    timer.start();
    QProcess grep;
    grep.start(QStringLiteral("grep"), {QStringLiteral("-rn"), QString::fromLatin1(Word), root});
    grep.waitForFinished(600000);
    const QByteArray out = grep.readAllStandardOutput();
    *lines = int(out.count('\n'));
    return timer.elapsed();
}

void BM_FindInFilesJdkSources(benchmark::State& state)
{
    application();
    const QString root = tree();
    if (root.isEmpty()) {
        state.SkipWithError("src.zip or unzip missing");
        return;
    }
    int grepLines = 0;
    grepMilliseconds(root, &grepLines); // warms the cache
    int matches = 0;
    qint64 findTime = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        matches = findInFiles(root);
        // Overwritten in each pass, so the figure compared with grep's is that of the last pass,
        // when the cache is warm.
        findTime = timer.elapsed();
        benchmark::DoNotOptimize(matches);
    }
    // Only this second grep run is compared; the time of the first, which may have read from disk,
    // is dropped.
    const qint64 grepTime = grepMilliseconds(root, &grepLines);
    state.counters["matches"] = matches;
    state.counters["grep_lines"] = grepLines;
    state.counters["find_ms"] = double(findTime);
    state.counters["grep_ms"] = double(grepTime);
    // The ratio is find time over grep time, so 900 ms against 300 ms prints 3.00x; a grep time of
    // 0 ms prints 0.00x instead of dividing by zero.
    std::printf("Find in Files \"%s\": %d matches in %lld ms; grep -rn: %d lines in %lld ms (%.2fx)\n", Word, matches,
                static_cast<long long>(findTime), grepLines, static_cast<long long>(grepTime),
                grepTime > 0 ? double(findTime) / double(grepTime) : 0.0);
}
BENCHMARK(BM_FindInFilesJdkSources)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
