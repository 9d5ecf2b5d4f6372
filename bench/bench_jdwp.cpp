// The debugger engine against a real JVM on loopback: command round trips per second, and
// the time to fetch the frames and locals of a stop 200 frames deep.
#include "tools/JdwpDebuggee.h"

#include "rundebug/jdwp/Event.h"
#include "rundebug/jdwp/EventQueue.h"
#include "rundebug/jdwp/JdwpTransport.h"
#include "rundebug/jdwp/Method.h"
#include "rundebug/jdwp/StackFrame.h"
#include "rundebug/jdwp/Type.h"
#include "rundebug/jdwp/Value.h"
#include "rundebug/jdwp/VirtualMachine.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace jdwp;

namespace {

// Both benchmarks run on a DeepSession. Its start() launches the compiled Java program, attaches
// to it and waits for the VM start; breakInDeep() arms the breakpoints when the class is prepared,
// and each nextStop() resumes to the next hit. Events arrive in StopSink, which owns the current
// stop, and the waits poll its state. start() must succeed first, since vm is null until then.
QCoreApplication& app()
{
    // QCoreApplication keeps references to argc and argv, so both need static storage.
    static int argc = 1;
    static char name[] = "bench_jdwp";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

const QString& classes()
{
    // QTemporaryDir deletes its folder when destroyed, so it has to live as long as the path. A
    // failed compile is remembered as an empty path, and later sessions then fail in start()
    // without compiling again.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString source = QStringLiteral(QUENDRAIL_SOURCE_DIR "/tests/rundebug/data/Deep.java");
        return JdwpDebuggee::compile({source}, dir.path()) ? dir.path() : QString();
    }();
    return path;
}

int deepStopLine()
{
    QFile f(QStringLiteral(QUENDRAIL_SOURCE_DIR "/tests/rundebug/data/Deep.java"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Counted from 1, so a marker on the file's third line gives 3; -1 means an unreadable file or
    // no marker.
    for (int line = 1; !f.atEnd(); ++line) {
        if (f.readLine().contains("//@deep-stop"))
            return line;
    }
    return -1;
}

// Keeps the last stop as the session does: the previous one (and its mirrors) goes first.
class StopSink : public DebugEventSink
{
public:
    void eventsQueued(EventQueue& queue) override
    {
        // take() passes ownership, so events of other kinds are destroyed at the end of their
        // pass.
        while (auto e = queue.take()) {
            if (dynamic_cast<LocatableEvent*>(e.get())) {
                // reset(p) stores the new pointer before deleting the old one; the empty reset
                // deletes the old stop while the sink holds none.
                stop.reset();
                stop.reset(static_cast<LocatableEvent*>(e.release()));
            } else if (auto* prepare = dynamic_cast<ClassPrepareEvent*>(e.get())) {
                // Empty until breakInDeep() sets it, and calling an empty std::function throws.
                if (onPrepare)
                    onPrepare(prepare->signature());
            }
        }
    }
    void connectionClosed() override { closed = true; }

    std::unique_ptr<LocatableEvent> stop;
    std::function<void(const QString&)> onPrepare;
    bool closed = false;
};

bool waitFor(const std::function<bool()>& condition)
{
    return JdwpDebuggee::pumpUntil(condition, 60000);
}

struct DeepSession
{
    JdwpDebuggee debuggee;
    StopSink sink;
    std::unique_ptr<VirtualMachine> vm;

    bool start(int depth, int rounds)
    {
        app();
        if (classes().isEmpty()
            || !debuggee.start(classes(), QStringLiteral("Deep"), {QString::number(depth), QString::number(rounds)}))
            return false;
        vm = VirtualMachine::attach(QStringLiteral("127.0.0.1"), debuggee.port(), &sink);
        if (!vm)
            return false;
        vm->setReplyTimeout(20000);
        return vm->transport().waitForVmStart(20000);
    }

    bool breakInDeep()
    {
        bool set = false;
        sink.onPrepare = [&](const QString& signature) {
            QList<ReferenceType*> types;
            vm->classesBySignature(types, signature);
            QList<Location*> locations;
            if (!types.isEmpty())
                types.first()->locationsOfLine(locations, deepStopLine());
            // One source line can have several code locations. The resume follows the enabling, or
            // the program could pass the line first.
            for (Location* loc : locations)
                vm->eventRequestManager().createBreakpointRequest(loc)->enable();
            set = !locations.isEmpty();
            vm->transport().vmResume();
        };
        // Enabled before the first resume, or the class could be prepared unnoticed.
        vm->eventRequestManager().createClassPrepareRequest(QStringLiteral("Deep"))->enable();
        return vm->transport().vmResume() == 0 && waitFor([&] { return set; });
    }

    bool nextStop()
    {
        // The old stop would satisfy the wait below at once.
        sink.stop.reset();
        if (vm->transport().vmResume() != 0)
            return false;
        // A closed connection also ends the wait; the last test turns that case into false.
        return waitFor([&] { return sink.stop != nullptr || sink.closed; }) && sink.stop;
    }

    ~DeepSession()
    {
        // Without this order the members would go in reverse of their declaration, the VM before
        // the stop that came from it.
        sink.stop.reset();
        vm.reset();
        debuggee.kill();
    }
};

void BM_JdwpRoundTrip(benchmark::State& state)
{
    DeepSession s;
    if (!s.start(1, 1)) {
        state.SkipWithError("no JVM");
        return;
    }
    for (auto _ : state) {
        if (s.vm->transport().vmIdSizes() != 0) {
            state.SkipWithError("command failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["round_trips_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
// Real time, because CPU time would leave out the waiting for the JVM's reply.
BENCHMARK(BM_JdwpRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_JdwpFramesAndLocalsOfDeepStop(benchmark::State& state)
{
    const int depth = int(state.range(0));
    DeepSession s;
    if (!s.start(depth, 1000000) || !s.breakInDeep()) {
        state.SkipWithError("no JVM");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        // The program's run to its next stop is not part of the measured fetch.
        state.PauseTiming();
        const bool stopped = s.nextStop();
        state.ResumeTiming();
        if (!stopped) {
            state.SkipWithError("no stop");
            break;
        }
        QList<StackFrame*> list;
        s.sink.stop->thread()->frames(list);
        for (StackFrame* f : list) {
            benchmark::DoNotOptimize(f->methodText());
            QList<LocalVariable*> vars;
            f->variables(vars);
            for (LocalVariable* v : vars) {
                // Variables without a value are skipped.
                if (v->value())
                    benchmark::DoNotOptimize(v->value()->getText());
            }
        }
        frames = int(list.size());
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_JdwpFramesAndLocalsOfDeepStop)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace
