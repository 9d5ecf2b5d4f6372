// The debug session with its real panes against a real JVM: from a breakpoint event to the
// call-stack, locals and watch panes filled for a stop 200 frames deep with 50 locals, a
// step over with the panes refilled, and a remote attach to a program that runs already.
#include "tools/DebugSessionRig.h"
#include "tools/JdwpDebuggee.h"

#include "project/AdmProject.h"
#include "project/AdmRemoteDebugProfile.h"
#include "project/AdmSource.h"
#include "project/AdmWorkspace.h"
#include "rundebug/jdwp/VirtualMachine.h"
#include "rundebug/session/DebugSession.h"
#include "rundebug/ui/DebugPaneSet.h"
#include "rundebug/ui/PanBreakpoint.h"
#include "rundebug/ui/PanCallStack.h"
#include "rundebug/ui/PanLocal.h"
#include "rundebug/ui/PanWatch.h"
#include "rundebug/ui/CLocalGridCtrl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times a debugger session against a live JVM in three benchmarks. The first two share one
// fixture, built on first use, which compiles a generated Java program, attaches to it and waits
// for the first stop. Each of their passes resumes or steps, then pumps events until the program
// halts again, so a pass has to end halted for the next one to start from. The remote benchmark
// has a session of its own and starts a fresh program for every pass.
QApplication& app()
{
    // QApplication keeps references to argc and argv, so they are static to live as long as it
    // does.
    static int argc = 1;
    static char name[] = "bench_debugsession";
    static char* argv[] = {name, nullptr};
    // The platform is chosen while the application is constructed, so the default must be set
    // before that; a value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication instance(argc, argv);
    return instance;
}

constexpr int StopLine = 58;

// Bench.java: deep(200) recursion, then a loop calling stop() whose frame has 50 locals.
QString benchSource()
{
    QString locals, sum;
    for (int i = 0; i < 49; ++i) {
        // arg() replaces both markers, so i = 48 gives "int a48 = i + 48;".
        locals += QStringLiteral("        int a%1 = i + %1;\n").arg(i);
        sum += QStringLiteral(" + a%1").arg(i);
    }
    // deep(200) down to deep(0) makes 201 frames; with main below and stop on top, the stack is
    // 203 deep at the stop. The loop in deep(0) calls stop again after each resume, which brings
    // the next hit.
    return QStringLiteral("public class Bench {\n"                                 // 1
                          "    static int sink;\n"                                 // 2
                          "    static void deep(int n) {\n"                        // 3
                          "        if (n > 0) { deep(n - 1); return; }\n"          // 4
                          "        for (int i = 0; i < 100000000; i++) stop(i);\n" // 5
                          "    }\n"                                                // 6
                          "    static void stop(int i) {\n"                        // 7
                          "        int[] arr = {1, 2, 3};\n")                      // 8
           + locals                                                                // 9..57
           + QStringLiteral("        sink += arr.length;\n"                         // 58 (stop)
                            "        sink ^= 0") + sum                              // 59
           + QStringLiteral(";\n    }\n    public static void main(String[] a) { deep(200); }\n}\n");
}

// ok holds only if the compile, start, attach and first stop all succeeded, so benchmarks test it
// first. session and panes are borrowed from rig and dangle once it is reset.
struct Fixture
{
    Fixture()
    {
        app();
        src = dir.path() + QStringLiteral("/src");
        classes = dir.path() + QStringLiteral("/classes");
        QDir().mkpath(src);
        QFile f(src + QStringLiteral("/Bench.java"));
        f.open(QIODevice::WriteOnly);
        f.write(benchSource().toUtf8());
        f.close();
        ok = JdwpDebuggee::compile({src + QStringLiteral("/Bench.java")}, classes);
        rig = std::make_unique<DebugSessionRig>(src, dir.path() + QStringLiteral("/B.cpj"));
        project = rig->project;
        session = rig->session.get();
        panes = rig->panes.get();
        // An array, the last numbered local, and a name that the program does not declare.
        rig->workspace->watches() = {QStringLiteral("arr"), QStringLiteral("a48"), QStringLiteral("nothing")};
        panes->breakpoints()->insertBreakpoint(src + QStringLiteral("/Bench.java"), StopLine);
        // The order matters: the port is asked for only after a successful start, and the
        // breakpoint is already in place when the session attaches.
        ok = ok && debuggee.start(classes, QStringLiteral("Bench")) && rig->attach(debuggee.port()) && waitForStop();
    }
    ~Fixture()
    {
        // Members would be destroyed in reverse order, debuggee first; the explicit reset ends the
        // session while its program still exists.
        rig.reset();
        debuggee.kill();
    }
    // State 2 keeps the wait going and any other ends it, but only 1 counts as a stop, so a
    // session that ends fails without using up the timeout. If the state is still 1 on entry, the
    // old stop passes for the new one.
    bool waitForStop()
    {
        return JdwpDebuggee::pumpUntil([this] { return project->debugState != 2; }, 60000) && project->debugState == 1;
    }

    // Declared first so that it is destroyed last, after the program that runs from its classes
    // folder.
    QTemporaryDir dir;
    QString src, classes;
    bool ok = false;
    std::unique_ptr<DebugSessionRig> rig;
    AdmProject* project = nullptr;
    DebugSession* session = nullptr;
    DebugPaneSet* panes = nullptr;
    JdwpDebuggee debuggee;
};

Fixture& fixture()
{
    // The application's static is completed inside this constructor, so at exit it is destroyed
    // after the fixture and its panes.
    static Fixture f;
    return f;
}

void BM_BreakpointToPanesFilled(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no debuggee");
        return;
    }
    for (auto _ : state) {
        f.session->showDebuggeeRunning();
        if (!f.waitForStop()) {
            state.SkipWithError("no stop");
            return;
        }
    }
    state.counters["frames"] = f.panes->callStack()->rowCount();
    state.counters["locals"] = f.panes->locals()->grid()->topLevelItemCount();
}
BENCHMARK(BM_BreakpointToPanesFilled)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StepOverWithPanesRefilled(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no debuggee");
        return;
    }
    for (auto _ : state) {
        if (!f.session->stepOver() || !f.waitForStop()) {
            state.SkipWithError("no step");
            return;
        }
        state.PauseTiming();
        // Back to the breakpoint for the next step.
        f.session->showDebuggeeRunning();
        f.waitForStop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StepOverWithPanesRefilled)->Unit(benchmark::kMillisecond)->Iterations(20);

// Remote Debug on a program that runs already (its agent started without suspending, so it
// sends no start event): from the attach to the session running with a breakpoint set,
// then Disconnect.
void BM_RemoteAttachToARunningProgram(benchmark::State& state)
{
    app();
    QTemporaryDir dir;
    const QString src = dir.path() + QStringLiteral("/src");
    const QString classes = dir.path() + QStringLiteral("/classes");
    QDir().mkpath(src);
    QFile f(src + QStringLiteral("/Waiter.java"));
    f.open(QIODevice::WriteOnly);
    f.write(JdwpDebuggee::waitingProgram());
    f.close();
    if (!JdwpDebuggee::compile({f.fileName()}, classes)) {
        state.SkipWithError("no debuggee");
        return;
    }
    DebugSessionRig rig(src, dir.path() + QStringLiteral("/R.cpj"));
    // Set once, before the loop, as the same rig serves every attach.
    rig.panes->breakpoints()->insertBreakpoint(f.fileName(), 7);
    for (auto _ : state) {
        state.PauseTiming();
        JdwpDebuggee debuggee;
        debuggee.setSuspendAtStart(false);
        if (!debuggee.start(classes, QStringLiteral("Waiter"))) {
            state.SkipWithError("the program did not start");
            return;
        }
        AdmRemoteDebugProfile profile;
        profile.host = QStringLiteral("127.0.0.1");
        profile.port = debuggee.port();
        state.ResumeTiming();
        // The state is read before the detach below can change it, and the result is checked only
        // once the timer is paused.
        const bool attached = rig.session->startRemoteDebug(profile) && rig.project->debugState == 4;
        rig.session->detachDebugger();
        state.PauseTiming();
        if (!attached) {
            state.SkipWithError("no remote session");
            return;
        }
        debuggee.kill();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemoteAttachToARunningProgram)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
