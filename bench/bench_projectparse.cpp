// Whole-project parse throughput of a project's background parse worker over this JDK's
// java.util sources (java.base/java/util from lib/src.zip, all sub-packages): files and
// lines per second from the start of the worker to its parse-done signal, the model locks
// and the tree walk included; and the cost of a re-run that finds every file up to date.

#include "foundation/RestartableWorker.h"
#include "project/AdmFolder.h"
#include "project/ProjectRoles.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"

#include <benchmark/benchmark.h>

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace {

// Projects with real package managers.
class ModelHost : public CodeModelFactory {
public:
    std::unique_ptr<ProjectPackageManager> createPackageManager(AdmProject& project) override
    {
        return createCodeModelPackageManager(project);
    }
};

struct Sources {
    QTemporaryDir dir;
    QString root;
    long long files = 0;
    long long lines = 0;
};

const Sources& sources()
{
    static Sources s;
    static const bool ready = [] {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64/lib/src.zip"),
                                              QStringLiteral("java.base/java/util/*"), QStringLiteral("-d"), s.dir.path()});
        if (!unzip.waitForFinished(120000) || unzip.exitCode() != 0)
            return false;
        s.root = s.dir.path() + QStringLiteral("/java.base");
        QDirIterator it(s.root, {QStringLiteral("*.java")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly)) {
                ++s.files;
                s.lines += f.readAll().count('\n');
            }
        }
        return true;
    }();
    (void)ready;
    return s;
}

std::unique_ptr<AdmProject> openProject()
{
    static ModelHost host;
    ProjectRoles roles;
    roles.codeModel = &host;
    std::unique_ptr<AdmProject> project = createProjectOfType(0, roles);
    project->setPath(sources().dir.path() + QStringLiteral("/bench.cpj"));
    project->quietRelease = true;
    project->addSourceFolder(sources().root);
    project->updateSourcePaths();
    project->sourceFolders().front()->scanDirectory();
    return project;
}

bool startParse(AdmProject& project)
{
    return parseChildFilesInSeparateThread(&project, false) && project.parseDoneEvent().wait(600000);
}

// The end of the job: after the first complete parse of a project it runs the semantic checks
// of every file (the error marks of the project tree).
bool finishJob(AdmProject& project)
{
    return project.parseWorker()->waitDone(600000);
}

bool parseAll(AdmProject& project)
{
    return startParse(project) && finishJob(project);
}

// Timed up to the parse-done signal, or with `withChecks` up to the end of the job.
void wholeProject(benchmark::State& state, bool withChecks)
{
    if (sources().files == 0) {
        state.SkipWithError("lib/src.zip could not be extracted");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<AdmProject> project = openProject();
        state.ResumeTiming();
        if (!startParse(*project) || (withChecks && !finishJob(*project)))
            state.SkipWithError("the parse did not finish");
        state.PauseTiming();
        finishJob(*project);
        project.reset();
        state.ResumeTiming();
    }
    state.counters["files"] = double(sources().files);
    state.counters["files/s"] = benchmark::Counter(double(sources().files), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["lines/s"] = benchmark::Counter(double(sources().lines), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_WholeProjectParse(benchmark::State& state)
{
    wholeProject(state, false);
}
BENCHMARK(BM_WholeProjectParse)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

void BM_WholeProjectParseAndCheck(benchmark::State& state)
{
    wholeProject(state, true);
}
BENCHMARK(BM_WholeProjectParseAndCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpToDateRerun(benchmark::State& state)
{
    if (sources().files == 0) {
        state.SkipWithError("lib/src.zip could not be extracted");
        return;
    }
    std::unique_ptr<AdmProject> project = openProject();
    parseAll(*project);
    for (auto _ : state)
        if (!parseAll(*project))
            state.SkipWithError("the parse did not finish");
    state.counters["files/s"] = benchmark::Counter(double(sources().files), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_UpToDateRerun)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
