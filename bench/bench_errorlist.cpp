// The error list and the process runner: the time to fill the error list with 5,000 real
// compiler messages (fed as the build pane receives them, and from a whole build run up to
// the finished notice), and the runner's throughput on a program that writes 50 MB.
#include "foundation/ProcessUtils.h"
#include "rundebug/process/ProcessRunner.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanError.h"
#include "rundebug/ui/PanOutputBuild.h"
#include "rundebug/ui/PanOutputs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int MessageCount = 5000;

QApplication& app()
{
    static int argc = 1;
    static char name[] = "bench_errorlist";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *instance;
}

// Runs the event loop until the flag is set (a real loop: no sleeps between turns).
bool runUntil(const bool& flag, int timeoutMs)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] { if (flag) loop.quit(); });
    poll.start(1);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!flag)
        loop.exec();
    return flag;
}

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// What javac writes for a source with 5,000 errors, captured once into a file.
const QString& compilerOutputFile()
{
    static const QString path = [] {
        const QString source = workDir().filePath(QStringLiteral("Many.java"));
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write("public class Many {\n    void f() {\n");
        for (int i = 0; i < MessageCount; ++i)
            file.write(QByteArray("        int v") + QByteArray::number(i) + " = undefined" + QByteArray::number(i) + ";\n");
        file.write("    }\n}\n");
        file.close();
        QProcess javac;
        javac.start(QStringLiteral("javac"), {QStringLiteral("-Xmaxerrs"), QString::number(MessageCount * 2),
                                               QStringLiteral("-d"), workDir().path(), source});
        javac.waitForFinished(600000);
        const QString out = workDir().filePath(QStringLiteral("javac-stderr.txt"));
        QFile capture(out);
        if (!capture.open(QIODevice::WriteOnly))
            return QString();
        capture.write(javac.readAllStandardError());
        return out;
    }();
    return path;
}

// The captured output fed to the error list in the runner's chunks, then the build's end.
void BM_ErrorListFill(benchmark::State& state)
{
    app();
    QFile file(compilerOutputFile());
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no compiler output");
        return;
    }
    const QByteArray bytes = file.readAll();
    PanError pane;
    for (auto _ : state) {
        pane.clearErrors();
        ProcessOutputDecoder decoder;
        for (qsizetype at = 0; at < bytes.size(); at += 64 * 1024)
            pane.parseCompilerOutput(decoder.decodeStandardError(bytes.mid(at, 64 * 1024)));
        pane.completeCompilerOutput();
        if (pane.records().size() != MessageCount)
            state.SkipWithError("wrong row count");
    }
    state.counters["rows"] = double(pane.records().size());
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ErrorListFill)->Unit(benchmark::kMillisecond);

// A whole build run through the build pane (a program that writes the captured compiler
// output to standard error): from the start to the finished notice, and how much of it is
// left for the error list after the program has ended.
void BM_BuildRunToFilledErrorList(benchmark::State& state)
{
    app();
    if (compilerOutputFile().isEmpty()) {
        state.SkipWithError("no compiler output");
        return;
    }
    PanError errors;
    PanOutputs outputs;
    outputs.setErrorList(&errors);
    PanOutputBuild* build = outputs.buildPane();
    bool finished = false;
    QObject::connect(build, &PanOutputCommandBase::commandFinished, [&] { finished = true; });
    const QString command = QStringLiteral("/bin/sh -c \"cat '%1' >&2\"").arg(compilerOutputFile());
    for (auto _ : state) {
        build->edit()->clearAll();
        finished = false;
        build->runCommand(command);
        if (!runUntil(finished, 600000) || errors.records().size() != MessageCount)
            state.SkipWithError("build did not fill the list");
    }
    state.counters["rows"] = double(errors.records().size());
}
BENCHMARK(BM_BuildRunToFilledErrorList)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The runner alone on 50 MB of output: bytes per second from the pipes to decoded text.
void BM_RunnerThroughput(benchmark::State& state)
{
    app();
    constexpr qint64 Size = 50 * 1024 * 1024;
    ProcessRunner runner;
    qint64 received = 0;
    bool finished = false;
    QObject::connect(&runner, &ProcessRunner::output, [&](const QString& text, int) { received += text.size(); });
    QObject::connect(&runner, &ProcessRunner::finished, [&] { finished = true; });
    for (auto _ : state) {
        received = 0;
        finished = false;
        runner.start(QStringLiteral("/bin/sh -c \"yes 0123456789abcdefghijklmnopqrstuvwxyz | head -c %1\"").arg(Size));
        if (!runUntil(finished, 600000) || received != Size)
            state.SkipWithError("output lost");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * Size);
}
BENCHMARK(BM_RunnerThroughput)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
