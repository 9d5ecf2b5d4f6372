// The project manager's tree: a full RebuildTree of a workspace of 20 projects (a fresh pane
// each time, so every item is made), and the first expansion of a source folder that
// holds 5,000 files.
#include "projectui/PanProjectManager.h"
#include "projectui/ProjectManagerHost.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeItem.h"

#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/AdmWorkspace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times how the project pane fills its tree, for many small projects and for one folder of many
// files. A workspace is written to disk and loaded back once per benchmark, and a host object
// hands it to a new pane in each iteration. Making and destroying the pane happens while the timer
// is paused, so only the tree work counts. The application must exist before the first pane, and
// the host must outlive each pane made on it.
QApplication& app()
{
    static int argc = 1;
    static char name[] = "bench_projecttree";
    static char* argv[] = { name, nullptr };
    static QApplication* instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *instance;
}

void touch(const QString& path)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("class X {}\n");
}

// Owns the workspace and lends the pane a bare pointer to it, null until the workspace is
// assigned.
class Host : public ProjectManagerHost {
public:
    AdmWorkspace* workspace() const override { return ws.get(); }
    std::unique_ptr<AdmWorkspace> ws;
};

// A workspace of projects with one source folder of files each, written to disk.
std::unique_ptr<AdmWorkspace> makeWorkspace(const QString& root, int projects, int filesPerProject)
{
    AdmWorkspace ws;
    ws.setName("bench");
    ws.setWorkspacePath(root + "/bench.cws");
    for (int p = 0; p < projects; ++p) {
        const QString folder = root + QStringLiteral("/P%1").arg(p);
        QDir().mkpath(folder + "/src/pkg");
        for (int f = 0; f < filesPerProject; ++f)
            touch(folder + QStringLiteral("/src/pkg/F%1.java").arg(f));
        auto project = createProjectOfType(0);
        project->setName(QStringLiteral("P%1").arg(p));
        project->setPath(folder + QStringLiteral("/P%1.cpj").arg(p));
        project->createFile(project->getPath());
        project->addSourceFolder(folder + "/src");
        project->setOutputRoot(folder + "/output");
        project->saveProjectFile(false);
        ws.addProject(std::move(project), p == 0);
    }
    // The projects and the workspace are saved first, because the returned workspace is a second
    // object read back from these files. The one built here ends with the function.
    ws.saveWorkspaceFile(false);
    auto loaded = std::make_unique<AdmWorkspace>();
    loaded->setWorkspacePath(root + "/bench.cws");
    loaded->loadWorkspaceFile();
    return loaded;
}

void BM_RebuildTree20Projects(benchmark::State& state)
{
    app();
    QTemporaryDir dir;
    Host host;
    host.ws = makeWorkspace(dir.path(), 20, 50);
    for (auto _ : state) {
        state.PauseTiming();
        auto pane = std::make_unique<PanProjectManager>(host);
        state.ResumeTiming();
        pane->RebuildTree();
        state.PauseTiming();
        pane.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RebuildTree20Projects)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FirstExpansionOf5000Files(benchmark::State& state)
{
    app();
    QTemporaryDir dir;
    Host host;
    host.ws = makeWorkspace(dir.path(), 1, 5000);
    for (auto _ : state) {
        state.PauseTiming();
        auto pane = std::make_unique<PanProjectManager>(host);
        pane->RebuildTree();
        AdmSource* source = host.ws->projects().front()->sourceFolders().front().get();
        // The workspace lives on through all iterations while the pane does not, so the shown
        // flags are put back each time. Otherwise a run could start from what the last one left.
        for (const auto& child : source->children())
            if (auto* folder = dynamic_cast<AdmFolder*>(child.get()))
                folder->setShown(false);
        source->setShown(false);
        ProjectTreeItem* sourceItem = pane->itemOf(source);
        sourceItem->setExpanded(true);
        // The source folder on disk holds nothing but pkg, so its item is the first child.
        QTreeWidgetItem* pkg = sourceItem->child(0);
        state.ResumeTiming();
        pkg->setExpanded(true); // fills 5,000 items
        state.PauseTiming();
        // Guards the figure: an expansion that made fewer items than the 5,000 files written would
        // look fast.
        if (pkg->childCount() != 5000)
            state.SkipWithError("the folder was not filled");
        pane.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstExpansionOf5000Files)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
