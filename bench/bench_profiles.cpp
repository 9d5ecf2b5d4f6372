// The JDK Profiles dialog: opening it on a list of 50 profiles and shown on screen
// (offscreen), and Auto Detect on this machine (PATH and the installation folders).
#include "options/DlgJDKProfiles.h"

#include "project/AdmCompiler.h"
#include "project/CGlobalSetting.h"
#include "shell/kit/PromptService.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

// Times the profiles dialog, once from construction to its first processed events and once running
// its detect command, without a screen or a user. Both benchmarks create the one application
// first, point the settings at a temporary folder, install prompts that answer by themselves and
// then fill the global profile list the dialog works on. The prompts are declared before the
// dialog, so they are still installed while it is destroyed.
QApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_profiles";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // Qt picks its platform plugin while the application is constructed, so the variable must
        // be set before that.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return app;
}

// Questions take their first button; no modal loop runs.
class QuietPrompts : public PromptService::Backend
{
public:
    QuietPrompts() { PromptService::setBackend(this); }
    ~QuietPrompts() override { PromptService::setBackend(nullptr); }
    int ask(QWidget*, const PromptService::Request& r) override { return r.buttons.isEmpty() ? PromptService::IDOK : r.buttons.first().result; }
    QStringList chooseFiles(QWidget*, const PromptService::FileRequest&) override { return {}; }
    int exec(QDialog*) override { return QDialog::Rejected; }
};

void fillProfiles(int count)
{
    AdmCompilerList& list = CGlobalSetting::getInstance()->jdkProfiles();
    list.clear();
    for (int i = 0; i < count; ++i) {
        auto jdk = std::make_unique<AdmCompiler>();
        jdk->setName(QStringLiteral("JDK %1").arg(i));
        jdk->setHomePath(QStringLiteral("/opt/jdk-%1").arg(i));
        jdk->addEntry(QStringLiteral("/opt/jdk-%1/lib/rt.jar").arg(i));
        // The list takes over the object and jdk is null after the move, so the default profile is
        // set through the returned pointer.
        AdmCompiler* added = list.append(std::move(jdk));
        if (i == 0)
            list.setDefaultProfile(added);
    }
}

void BM_OpenJdkProfilesWith50(benchmark::State& state)
{
    application();
    QTemporaryDir dir;
    CGlobalSetting::setSettingsFilePath(dir.path() + QStringLiteral("/settings.xml"));
    QuietPrompts prompts;
    fillProfiles(50);
    for (auto _ : state) {
        DlgJDKProfiles dialog;
        dialog.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog.rowCount());
    }
}
BENCHMARK(BM_OpenJdkProfilesWith50)->Unit(benchmark::kMillisecond);

void BM_AutoDetect(benchmark::State& state)
{
    application();
    QTemporaryDir dir;
    CGlobalSetting::setSettingsFilePath(dir.path() + QStringLiteral("/settings.xml"));
    QuietPrompts prompts;
    for (auto _ : state) {
        state.PauseTiming();
        // Every iteration starts from the same one-profile list, whatever the run before left in
        // it.
        fillProfiles(1);
        DlgJDKProfiles dialog;
        state.ResumeTiming();
        // The dialog is never shown here. Its destruction at the end of the body falls inside the
        // timed part.
        dialog.runCommand(ProfileListDialog::AutoDetect);
        benchmark::DoNotOptimize(dialog.rowCount());
    }
}
BENCHMARK(BM_AutoDetect)->Unit(benchmark::kMillisecond);

} // namespace
