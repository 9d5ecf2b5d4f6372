// Rename of a method with 500 references across 200 files: the change set computed and the
// preview's change list filled (target 300 ms), apply with backups of the 200 closed files
// (target 1 s) and undo (target 1 s); each step's time is printed as a counter.

#include "analysis/SourceFileSet.h"
#include "codemodel/PackageManager.h"
#include "refactor/ApplyReport.h"
#include "refactor/OpenDocuments.h"
#include "refactor/PreviewTree.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorPrompts.h"
#include "refactor/RefactorUndoList.h"
#include "refactor/Renamer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int Files = 200;

// p/Api.java declares call(); 199 users call it 2 or 3 times (500 references with the
// declaration).
struct Workload
{
    QTemporaryDir dir;
    QTemporaryDir backups;
    std::unique_ptr<SourceFileSet> set = std::make_unique<SourceFileSet>();
    int references = 1;

    Workload()
    {
        QString error;
        if (!SourceFileSet::loadJdk(SourceFileSet::defaultJdkHome(), &error))
            return;
        QDir().mkpath(dir.filePath(QStringLiteral("p")));
        write(QStringLiteral("p/Api.java"), "package p;\n\npublic interface Api {\n    int call();\n}\n");
        for (int i = 1; i < Files; ++i) {
            const int calls = i <= 101 ? 3 : 2; // 101 * 3 + 98 * 2 + the declaration = 500
            QByteArray text = "package p;\n\npublic class User" + QByteArray::number(i) + " {\n    int use(Api api) {\n        int sum = 0;\n";
            for (int k = 0; k < calls; ++k)
                text += "        sum += api.call();\n";
            text += "        return sum;\n    }\n}\n";
            references += calls;
            write(QStringLiteral("p/User%1.java").arg(i), text);
        }
        set->parseAll();
    }
    void write(const QString& name, const QByteArray& text)
    {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
        set->addFile(dir.filePath(name));
    }
};

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_RenameComputeApplyUndo(benchmark::State& state)
{
    static Workload work;
    PackageManager* manager = work.set->packageManager();
    LSymbolRef method = manager ? manager->resolveQualifiedIdentifier(QStringLiteral("p.Api.call")) : LSymbolRef();
    if (!method) {
        state.SkipWithError("the workload did not parse");
        return;
    }
    double compute = 0, apply = 0, undo = 0;
    int changes = 0;
    int written = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto renamer = std::make_shared<Renamer>(RefactorRoles{});
        renamer->setTarget(manager, method);
        std::unique_ptr<RefactorOperation> operation = renamer->createOperation(QStringLiteral("invoke"), 4);
        const std::vector<PreviewItem> tree = buildPreviewTree(operation->changeSet);
        compute += msSince(start);
        changes = countChanges(operation->changeSet).changes;

        RefactorUndoList list(OpenDocuments::none(), RefactorPrompts::quiet(), work.backups.path());
        ApplyReport applied;
        start = std::chrono::steady_clock::now();
        list.apply(*operation, RefactorStrategy::Rename, applied);
        apply += msSince(start);
        written = applied.count(ApplyEvent::Wrote);

        ApplyReport undone;
        start = std::chrono::steady_clock::now();
        list.undoLast(undone);
        undo += msSince(start);
        renamer->setTarget(manager, method);
    }
    const double n = double(state.iterations());
    state.counters["files"] = written;
    state.counters["changes"] = changes;
    state.counters["compute_preview_ms"] = compute / n;
    state.counters["apply_ms"] = apply / n;
    state.counters["undo_ms"] = undo / n;
}
BENCHMARK(BM_RenameComputeApplyUndo)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
