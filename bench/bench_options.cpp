// The Options dialog: opening it with all 21 pages built (from a settings file holding every
// option), and OK on a dialog nobody changed (every page saved, the settings file written).
// Targets: open 150 ms or less, OK 50 ms or less.
#include "options/DlgOptions.h"
#include "project/AdmFileTypes.h"
#include "project/CGlobalSetting.h"
#include "shell/kit/PromptService.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

class NoPrompts : public PromptService::Backend
{
public:
    int ask(QWidget*, const PromptService::Request&) override { return PromptService::IDOK; }
    QStringList chooseFiles(QWidget*, const PromptService::FileRequest&) override { return {}; }
    int exec(QDialog*) override { return 0; }
};

struct Scene {
    Scene()
    {
        static int argc = 1;
        static char name[] = "bench_options";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
        app = new QApplication(argc, argv);
        PromptService::setBackend(&prompts);
        CGlobalSetting::setSettingsFilePath(home.path() + QStringLiteral("/settings.xml"));
        CGlobalSetting::getInstance()->loadSettings();
        DlgOptions first; // writes a file with every section, read back as at start-up
        first.accept();
        CGlobalSetting::removeInstance();
        CGlobalSetting::getInstance()->loadSettings();
        CGlobalSetting::getInstance()->fileTypes().loadSettings(CGlobalSetting::settingsFilePath());
    }
    QTemporaryDir home;
    NoPrompts prompts;
    QApplication* app = nullptr;
};

Scene& scene()
{
    static Scene s;
    return s;
}

void BM_OpenWithAllPages(benchmark::State& state)
{
    scene();
    for (auto _ : state) {
        DlgOptions dialog;
        benchmark::DoNotOptimize(dialog.pages().size());
    }
}
BENCHMARK(BM_OpenWithAllPages)->Unit(benchmark::kMillisecond);

void BM_OkUnchanged(benchmark::State& state)
{
    scene();
    for (auto _ : state) {
        state.PauseTiming();
        auto* dialog = new DlgOptions;
        state.ResumeTiming();
        dialog->accept();
        state.PauseTiming();
        delete dialog;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OkUnchanged)->Unit(benchmark::kMillisecond);

} // namespace
