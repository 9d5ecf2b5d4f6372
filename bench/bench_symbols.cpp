// The symbols database over this JDK: scan of all jmods, batch loads of java.util and
// javax.swing, exact and containment name searches over the whole JDK, and the longest wait
// for the model's write side while a scan runs.

#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolSearch.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

const QString JdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

QStringList jmods()
{
    return bootClassPathOfJdk(JdkHome);
}

// Fresh managers scan the jmods the way the boot loader does; they must run before the core
// packages are attached, or their indexes would start with the JDK already in them.
void BM_ScanAllJmods(benchmark::State& state)
{
    const QStringList list = jmods();
    if (list.isEmpty()) {
        state.SkipWithError("no jmods");
        return;
    }
    getGlobalSymbolsDatabase(); // managers register with it
    int64_t classes = 0;
    for (auto _ : state) {
        auto manager = std::make_unique<PackageManager>(nullptr);
        manager->keepJarsOpen(true, list);
        manager->setClassPathUnlocked(list, PackageManager::ClassPathList);
        state.PauseTiming();
        classes = getGlobalClassIndex().getCount();
        manager->keepJarsOpen(false, list);
        manager.reset();
        state.ResumeTiming();
    }
    state.counters["classes"] = double(classes);
}
BENCHMARK(BM_ScanAllJmods)->Unit(benchmark::kMillisecond)->Iterations(5);

void loadPackage(benchmark::State& state, const char* name)
{
    const QStringList list = jmods();
    for (auto _ : state) {
        state.PauseTiming();
        auto manager = std::make_unique<PackageManager>(nullptr);
        manager->keepJarsOpen(true, list);
        manager->setClassPathUnlocked(list, PackageManager::ClassPathList);
        PackageInfoRef package(manager->getPackageIndex()->get(String(name)));
        state.ResumeTiming();
        manager->loadPackageNow(package.get());
        state.PauseTiming();
        state.counters["classes"] = double(package ? package->classes.getCount() : 0);
        package = nullptr;
        manager->keepJarsOpen(false, list);
        manager.reset();
        state.ResumeTiming();
    }
}
void BM_LoadJavaUtil(benchmark::State& state)
{
    loadPackage(state, "java.util");
}
void BM_LoadJavaxSwing(benchmark::State& state)
{
    loadPackage(state, "javax.swing");
}
BENCHMARK(BM_LoadJavaUtil)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadJavaxSwing)->Unit(benchmark::kMillisecond)->Iterations(5);

// The real boot load, once: the searches below run over the whole JDK.
void BM_BootLoad(benchmark::State& state)
{
    for (auto _ : state) {
        GlobalSymbolsDatabase& db = getGlobalSymbolsDatabase();
        db.setBootClassPath(jmods());
        db.waitForBootstrap(600000);
    }
    state.counters["members"] = double(getGlobalMemberIndex().getCount());
}
BENCHMARK(BM_BootLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SearchExact(benchmark::State& state)
{
    size_t found = 0;
    for (auto _ : state)
        found = size_t(findSymbolsNamed(String("HashMap"), nullptr, false, true).size());
    state.counters["found"] = double(found);
}
BENCHMARK(BM_SearchExact)->Unit(benchmark::kMicrosecond);

void BM_SearchContainsIgnoringCase(benchmark::State& state)
{
    size_t found = 0;
    for (auto _ : state)
        found = size_t(findSymbolsContaining(String("hashmap"), nullptr, false, false).size());
    state.counters["found"] = double(found);
}
BENCHMARK(BM_SearchContainsIgnoringCase)->Unit(benchmark::kMillisecond);

// The user-interface thread takes the write side again and again while another thread
// scans every jmod; the figure is the longest single wait.
void BM_LockWaitDuringScan(benchmark::State& state)
{
    const QStringList list = jmods();
    double worstMs = 0;
    std::vector<double> waits;
    for (auto _ : state) {
        // The core packages are attached by now: the scanning manager gets an index of its own
        // entries plus the JDK's, and registers the classes again under its own packages only
        // where the names are new; the walk over every archive entry is the same.
        auto manager = std::make_unique<PackageManager>(nullptr);
        std::atomic<bool> done{false};
        std::thread scanner([&] {
            manager->setClassPathUnlocked(list, PackageManager::ClassPathList);
            done = true;
        });
        while (!done) {
            const auto start = std::chrono::steady_clock::now();
            {
                SymbolsLockState::WriteLock lock(getSymbolsLockState());
                benchmark::DoNotOptimize(lock.isLocked());
            }
            const double waited = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worstMs = std::max(worstMs, waited);
            waits.push_back(waited);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        scanner.join();
        manager.reset();
    }
    std::sort(waits.begin(), waits.end());
    state.counters["worst_wait_ms"] = worstMs;
    state.counters["p99_wait_ms"] = waits.empty() ? 0 : waits[waits.size() * 99 / 100];
    state.counters["median_wait_ms"] = waits.empty() ? 0 : waits[waits.size() / 2];
    state.counters["waits"] = double(waits.size());
}
BENCHMARK(BM_LockWaitDuringScan)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
