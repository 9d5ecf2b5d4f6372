// Start-up of the program: from process start to the main window shown (offscreen), and
// the resident memory at that point. The first measurement is the figure that counts
// (everything is cold); later iterations time a start inside a warm process.
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/kit/PromptService.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <unistd.h>

namespace {

// Milliseconds since this process was started (from /proc, in clock ticks since boot).
double msSinceProcessStart()
{
    // The kernel's stat record for this process is one line of blank-separated fields. An
    // unreadable file gives -1, not a time.
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The command name stands in parentheses and may itself hold blanks or ')', so the split
    // starts two characters past the last ')'. Index 0 is then field 3, which puts field 22 at
    // index 19.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble(); // field 22 of the record
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    // The start is in clock ticks: at 100 ticks a second, 12345 ticks are 123450 ms after boot.
    // CLOCK_BOOTTIME counts from boot too, so the difference is the age of the process.
    return nowMs - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Takes the number out of a line such as "VmRSS:   12345 kB": the six characters of the label go,
// then the padding, then the unit. The result is -1 if the file or the line is absent.
double residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble();
    return -1;
}

class NoPrompts : public PromptService::Backend
{
public:
    int ask(QWidget*, const PromptService::Request& r) override { return r.buttons.isEmpty() ? 1 : r.buttons.first().result; }
    QStringList chooseFiles(QWidget*, const PromptService::FileRequest&) override { return {}; }
    int exec(QDialog*) override { return 0; }
};

QApplication* application()
{
    // QApplication keeps a reference to argc and uses argv for its whole life, so both are static.
    static int argc = 1;
    static char name[] = "bench_startup";
    static char* argv[] = { name, nullptr };
    // Built on the first call alone, which therefore bears the cost of the QApplication; the
    // platform variable must be set before its constructor runs.
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return app;
}

void BM_StartupToMainWindowShown(benchmark::State& state)
{
    static bool first = true;
    NoPrompts prompts;
    // The backend lives on this function's stack, so it is unset again at the end, also after a
    // failed start.
    PromptService::setBackend(&prompts);
    for (auto _ : state) {
        QTemporaryDir home;
        // An empty configuration folder for each start, so none reads settings left by the one
        // before.
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        QElapsedTimer timer;
        timer.start();
        application();
        CTarnGuiApp app;
        app.setProgramFolder(QStringLiteral(QUENDRAIL_SOURCE_DIR));
        app.setShowMainWindow(false);
        if (!app.InitInstance({})) {
            state.SkipWithError("start-up failed");
            break;
        }
        app.mainFrame()->show();
        // show() only requests the window; the time is taken once it is exposed and pending events
        // are handled.
        QTest::qWaitForWindowExposed(app.mainFrame());
        QApplication::processEvents();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (first) {
            state.counters["process_start_to_shown_ms"] = msSinceProcessStart();
            state.counters["resident_kb_at_shown"] = residentKb();
            first = false;
        }
        state.PauseTiming();
        app.ExitInstance(0);
        state.ResumeTiming();
    }
    PromptService::setBackend(nullptr);
}
BENCHMARK(BM_StartupToMainWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
