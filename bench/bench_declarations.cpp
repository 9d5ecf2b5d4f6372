// The declaration checks on generated sources that used to cost time and memory by the
// square of their size: one class with N fields of one name (each reported as a duplicate)
// and N classes each nested in the one before (2,000: the parser's nesting bound). Runs
// javaparse --check on each and reports its wall time, the time of the parse and checks that
// the tool prints (without the class library's load) and peak resident memory, so that
// doubling N shows how they grow.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

QByteArray duplicateFields(int count)
{
    QByteArray text = "public class Fields {\n";
    for (int i = 0; i < count; ++i)
        text += "    int x;\n";
    return text + "}\n";
}

// count classes in all: the outermost and count - 1 nested in it, one in the other.
QByteArray nestedClasses(int count)
{
    QByteArray text = "public class Nested {\n";
    for (int i = 1; i < count; ++i)
        text += "class C" + QByteArray::number(i) + " {\n";
    for (int i = 1; i < count; ++i)
        text += "}\n";
    return text + "}\n";
}

struct Run {
    double seconds = 0;
    double checkMs = 0;
    int errors = 0;
    long peakKb = 0;
    bool ok = false;
};

// javaparse --check on the file, its output into out; the child's own time and memory.
Run check(const QString& file, const QString& out)
{
    const std::string outPath = out.toStdString();
    const std::string tool = QUENDRAIL_BIN_DIR "/javaparse";
    const std::string path = file.toStdString();
    std::vector<char*> argv{const_cast<char*>(tool.c_str()), const_cast<char*>("--check"), const_cast<char*>(path.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    Run run;
    if (posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.seconds = double(clock.nsecsElapsed()) / 1e9;
            run.peakKb = usage.ru_maxrss;
            // 1: errors were found (the duplicates); anything else is a failure.
            run.ok = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
        }
    }
    // The last line: files=N errors=N ms=N.
    QFile printed(out);
    if (printed.open(QIODevice::ReadOnly)) {
        const QByteArray text = printed.readAll();
        const int at = text.lastIndexOf("ms=");
        if (at >= 0)
            run.checkMs = text.mid(at + 3).trimmed().toDouble();
        const int errorsAt = text.lastIndexOf("errors=");
        if (errorsAt >= 0)
            run.errors = text.mid(errorsAt + 7, text.indexOf(' ', errorsAt) - errorsAt - 7).toInt();
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

void runOn(benchmark::State& state, const QByteArray& source)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/Source.java");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(source) != source.size()) {
            state.SkipWithError("cannot write the source");
            return;
        }
    }
    Run last;
    for (auto _ : state) {
        last = check(file, dir.path() + QStringLiteral("/check.txt"));
        if (!last.ok) {
            state.SkipWithError("javaparse failed");
            return;
        }
        state.SetIterationTime(last.seconds);
    }
    state.counters["seconds"] = last.seconds;
    state.counters["check_ms"] = last.checkMs;
    // The nest's check finds nothing: an error here is the parser refusing it.
    state.counters["errors"] = last.errors;
    state.counters["peak_MB"] = double(last.peakKb) / 1024.0;
}

void DuplicateFields(benchmark::State& state)
{
    runOn(state, duplicateFields(int(state.range(0))));
}

void NestedClasses(benchmark::State& state)
{
    runOn(state, nestedClasses(int(state.range(0))));
}

} // namespace

BENCHMARK(DuplicateFields)->Arg(2500)->Arg(5000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(NestedClasses)->Arg(500)->Arg(1000)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
