// Rename of a method with 500 references across 200 files: the change set computed and the
// preview's change list filled (target 300 ms), apply with backups of the 200 closed files
// (target 1 s) and undo (target 1 s); each step's time is printed as a counter.
// Change method signature of a method with 1,000 calls in 200 files, moving, adding and
// removing a parameter: the change set computed (target 400 ms each).
// Extract method of a 200-line selection in a 5,000-line file, from the strategy's
// construction to the change set (target 100 ms).

#include "analysis/SourceFileSet.h"
#include "codemodel/PackageManager.h"
#include "refactor/ApplyReport.h"
#include "refactor/OpenDocuments.h"
#include "refactor/PreviewTree.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorPrompts.h"
#include "refactor/RefactorUndoList.h"
#include "refactor/EditText.h"
#include "refactor/ExtractMethod.h"
#include "refactor/ExtractSuperclass.h"
#include "codemodel/MethodInfo.h"
#include "refactor/ui/DlgExtractSuperclass.h"
#include "refactor/ui/MemberCheckList.h"
#include "refactor/ParameterModifier.h"
#include "refactor/Renamer.h"
#include "refactor/RefactorEditorContext.h"
#include "refactor/RefactorStrategyDialogs.h"
#include "tools/JavaEditorRig.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include <sys/resource.h>

// Under callgrind (--instr-atstart=no) only the steps a user waits for are counted.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace {

// Times refactorings from the target symbol or selection to the finished change set, and for the
// rename also its writing to disk and its undo. Each workload generates Java sources in a
// temporary folder, adds them to a source set and parses them once. The benchmarks then look up
// their target in that model and build a new strategy per iteration. Apart from the rename that is
// applied and undone, the change sets are only computed, so the sources stay the same between
// iterations. The deep-nest rename instead opens its file in a real editor rig, and its closing is
// timed too.
constexpr int Files = 200;

// Writes a source into the folder and adds it to the set.
void writeSource(const QTemporaryDir& dir, SourceFileSet& set, const QString& name, const QByteArray& text)
{
    QFile f(dir.filePath(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
    // The file is written first, so the set is given a path that already exists. Nothing is parsed
    // until the workload calls parseAll.
    set.addFile(dir.filePath(name));
}

// p/Api.java declares call(); 199 users call it 2 or 3 times (500 references with the
// declaration).
struct Workload
{
    QTemporaryDir dir;
    QTemporaryDir backups;
    std::unique_ptr<SourceFileSet> set = std::make_unique<SourceFileSet>();
    // Starts at one for the declaration in Api.java; the calls are added as the users are written.
    int references = 1;

    Workload()
    {
        QString error;
        // Without a JDK the set stays empty. The benchmark then finds no target symbol and ends
        // with its own error, so the constructor need not report one.
        if (!SourceFileSet::loadJdk(SourceFileSet::defaultJdkHome(), &error))
            return;
        // QFile creates no folders, so the package folder must be there before the first write.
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
        // One parse after all files are in the set, so that the calls in the users can be resolved
        // to the declaration in Api.java.
        set->parseAll();
    }
    void write(const QString& name, const QByteArray& text) { writeSource(dir, *set, name, text); }
};

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// User and system time of a usage record.
double cpuMicroseconds(const rusage& usage)
{
    // Seconds and microseconds are joined into one number: 2 s and 500,000 µs give 2,500,000.
    const auto us = [](const timeval& t) { return double(t.tv_sec) * 1e6 + double(t.tv_usec); };
    return us(usage.ru_utime) + us(usage.ru_stime);
}

void BM_RenameComputeApplyUndo(benchmark::State& state)
{
    // Static, so the 200 files are written and parsed once even if the benchmark function is
    // entered again.
    static Workload work;
    PackageManager* manager = work.set->packageManager();
    // A missing package manager and an unresolved name both end as a null reference, caught by the
    // one check below.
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
        // The tree is not used further; it is built because filling the preview is part of the
        // wait being measured.
        const std::vector<PreviewItem> tree = buildPreviewTree(operation->changeSet);
        compute += msSince(start);
        changes = countChanges(operation->changeSet).changes;

        // A new undo list per iteration holds just this one operation. With no open documents
        // given, all files count as closed and are changed on disk, with backups in the second
        // temporary folder.
        RefactorUndoList list(OpenDocuments::none(), RefactorPrompts::quiet(), work.backups.path());
        ApplyReport applied;
        start = std::chrono::steady_clock::now();
        list.apply(*operation, RefactorStrategy::Rename, applied);
        apply += msSince(start);
        written = applied.count(ApplyEvent::Wrote);

        ApplyReport undone;
        start = std::chrono::steady_clock::now();
        // Undo is more than a measured step: it brings back the name call in the files, so the
        // next iteration renames the same text again.
        list.undoLast(undone);
        undo += msSince(start);
        renamer->setTarget(manager, method);
    }
    // The three times are sums over all iterations and are divided here, while the file and change
    // counts are those of the last iteration.
    const double n = double(state.iterations());
    state.counters["files"] = written;
    state.counters["changes"] = changes;
    state.counters["compute_preview_ms"] = compute / n;
    state.counters["apply_ms"] = apply / n;
    state.counters["undo_ms"] = undo / n;
}
BENCHMARK(BM_RenameComputeApplyUndo)->Unit(benchmark::kMillisecond)->Iterations(3);

// p/Calc.java declares calc(a, b, c); 199 users call it 5 times and p/Last.java 5 times too.
struct SignatureWorkload
{
    QTemporaryDir dir;
    std::unique_ptr<SourceFileSet> set = std::make_unique<SourceFileSet>();

    // The 199 callers with 5 calls each make 995, and the 5 in Last.java bring the total to 1,000.
    SignatureWorkload()
    {
        QString error;
        if (!SourceFileSet::loadJdk(SourceFileSet::defaultJdkHome(), &error))
            return;
        QDir().mkpath(dir.filePath(QStringLiteral("p")));
        write(QStringLiteral("p/Calc.java"), "package p;\n\npublic class Calc {\n    public static int calc(int a, int b, int c) {\n"
                                            "        return a + b + c;\n    }\n}\n");
        for (int i = 1; i < Files; ++i) {
            QByteArray text = "package p;\n\npublic class Caller" + QByteArray::number(i) + " {\n    int use() {\n        int sum = 0;\n";
            // The first argument runs from 0 to 4 while the others stay 2 and 3, so the arguments
            // of a call can be told apart after a move.
            for (int k = 0; k < 5; ++k)
                text += "        sum += Calc.calc(" + QByteArray::number(k) + ", 2, 3);\n";
            text += "        return sum;\n    }\n}\n";
            write(QStringLiteral("p/Caller%1.java").arg(i), text);
        }
        QByteArray last = "package p;\n\npublic class Last {\n    int use() {\n";
        for (int k = 0; k < 5; ++k)
            last += "        Calc.calc(1, 2, 3);\n";
        write(QStringLiteral("p/Last.java"), last + "        return 0;\n    }\n}\n");
        set->parseAll();
    }
    void write(const QString& name, const QByteArray& text) { writeSource(dir, *set, name, text); }
};

void BM_ChangeSignature(benchmark::State& state)
{
    static SignatureWorkload work;
    PackageManager* manager = work.set->packageManager();
    LSymbolRef symbol = manager ? manager->resolveQualifiedIdentifier(QStringLiteral("p.Calc.calc")) : LSymbolRef();
    // The cast gives null both for an unresolved name and for a symbol that is not a method, so
    // one check covers the two.
    MethodInfoRef method(dynamic_cast<MethodInfo*>(symbol.get()));
    if (!method) {
        state.SkipWithError("the workload did not parse");
        return;
    }
    // The leading number is the parameter's position in the present declaration, and -1 marks one
    // it does not have yet.
    const SignatureRow a{0, "int", "a", ""}, b{1, "int", "b", ""}, c{2, "int", "c", ""}, x{-1, "int", "x", "0"};
    // The order is move, add, remove, and the counters at the end read ms by the same positions. A
    // call calc(4, 2, 3) is to become calc(3, 4, 2) under the first plan, gain a fourth argument
    // under the second and become calc(4, 3) under the third.
    const std::vector<std::vector<SignatureRow>> plans = {{c, a, b}, {a, b, c, x}, {a, c}};
    std::vector<double> ms(plans.size(), 0.0);
    int changes = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < plans.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            // Each plan gets its own modifier, so no plan sees the rows of another. No operation
            // is applied, which keeps the method at three parameters for all of them.
            auto modifier = std::make_shared<ParameterModifier>(RefactorRoles{});
            modifier->setTarget(manager, method);
            std::unique_ptr<RefactorOperation> operation = modifier->createOperation(plans[i], modifier->currentTexts(), 4);
            ms[i] += msSince(start);
            changes = countChanges(operation->changeSet).changes;
        }
    }
    const double n = double(state.iterations());
    state.counters["changes"] = changes;
    state.counters["move_ms"] = ms[0] / n;
    state.counters["add_ms"] = ms[1] / n;
    state.counters["remove_ms"] = ms[2] / n;
}
BENCHMARK(BM_ChangeSignature)->Unit(benchmark::kMillisecond)->Iterations(3);

// Declared ahead because the deep-nest benchmark calls it before its definition further down.
QApplication& application();

// What the rename command asks of the Java editor: the symbol at its caret, the project's model.
class CaretContext : public RefactorEditorContext
{
public:
    // Both are borrowed: the view and the model must outlive this object. The scope may be null
    // when the project has no such model.
    CaretContext(CJavaEditorView& view, PackageManager* scope) : view(view), scope(scope) {}
    bool checkDocumentInProject() override { return true; }
    PackageManager* activeScope() override { return scope; }
    LSymbolRef symbolAtCaret() override { return view.ResolveSymbolAtCaret(); }
    // Answers at once, since the benchmark lets the view settle before it starts the command.
    bool waitForBackgroundParsing() override { return true; }

private:
    CJavaEditorView& view;
    PackageManager* scope;
};

// The rename dialog answered at once: the new name, the change set computed.
class RenameAnswer : public RefactorStrategyDialogs
{
public:
    // Called from within run(). It keeps the operation for the benchmark, and a null operation
    // afterwards means that the command never came as far as the dialog.
    void runRenameDialog(Renamer& renamer) override { operation = renamer.createOperation(QStringLiteral("Inner"), 4); }
    std::unique_ptr<RefactorOperation> operation;
};

// Rename of the innermost class of a nest N deep (N1 in N2 ... in NN, the innermost using its
// own name) as the user starts it: the file open in the Java editor with the caret on the
// innermost class's name, the rename command from the symbol at the caret to the change set
// (target: 2,000 deep under 2 s, growing about linearly with the depth), then the editor and
// the project closed; the Time column is the whole wait, release_ms the closing alone.
void BM_RenameInnermostOfDeepNest(benchmark::State& state)
{
    // The editor is a widget, so the application has to exist before the rig opens it.
    application();
    const int depth = int(state.range(0));
    QTemporaryDir dir;
    QString error;
    if (!SourceFileSet::loadJdk(SourceFileSet::defaultJdkHome(), &error)) {
        state.SkipWithError("no JDK");
        return;
    }
    QDir().mkpath(dir.filePath(QStringLiteral("p")));
    QByteArray text = "package p;\n\npublic class N" + QByteArray::number(depth) + " {\n";
    for (int i = depth - 1; i >= 1; --i)
        text += "class N" + QByteArray::number(i) + " {\n";
    const int innermostLine = depth + 1; // "class N1 {", lines from 0
    // The name N1 thus stands in two places, its declaration and this field's type.
    text += "N1 self;\n";
    for (int i = depth; i >= 1; --i)
        text += "}\n";
    QFile file(dir.filePath(QStringLiteral("p/N%1.java").arg(depth)));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        state.SkipWithError("cannot write the nest");
        return;
    }
    file.close();
    double resolveMs = 0;
    double renameMs = 0;
    double releaseMs = 0;
    double cpuUs = 0;
    double releaseCpuUs = 0;
    double faults = 0;
    int changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that the project can be destroyed at a chosen point inside the timed
        // part, not at the end of the scope.
        auto rigHolder = std::make_unique<JavaEditorRig>(dir.path(), dir.path());
        JavaEditorRig& rig = *rigHolder;
        std::unique_ptr<CJavaEditorDoc> document = rig.openJava(file.fileName());
        CJavaEditorView* view = document ? JavaEditorRig::view(*document) : nullptr;
        if (!view || !rig.settle(*view)) {
            state.SkipWithError("the nest did not open");
            // The document is closed through the rig that opened it, while that rig still exists;
            // the same holds for the other early exit.
            rig.close(document);
            return;
        }
        // In "class N1 {" the N is column 6, so column 7 puts the caret between N and 1, inside
        // the name. The inner message turns line and column into the position the outer one needs.
        view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, view->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, innermostLine, 7));
        auto* binding = dynamic_cast<AdmPackageManagerBinding*>(rig.project->packageManager());
        CaretContext editor(*view, binding ? &binding->codeModel() : nullptr);
        RenameAnswer dialogs;
        state.ResumeTiming();

        CALLGRIND_START_INSTRUMENTATION;
        rusage usageBefore{};
        // Counts the calling thread alone, so work on background threads shows in the elapsed
        // times but not in these CPU figures.
        getrusage(RUSAGE_THREAD, &usageBefore);
        auto start = std::chrono::steady_clock::now();
        const LSymbolRef symbol = view->ResolveSymbolAtCaret();
        resolveMs += msSince(start);
        start = std::chrono::steady_clock::now();
        // The renamer is a temporary that ends with this statement, so its destruction is part of
        // the rename time.
        std::make_shared<Renamer>(RefactorRoles{nullptr, &editor, &dialogs})->run();
        renameMs += msSince(start);
        CALLGRIND_STOP_INSTRUMENTATION;
        rusage usageAfter{};
        getrusage(RUSAGE_THREAD, &usageAfter);
        cpuUs += cpuMicroseconds(usageAfter) - cpuMicroseconds(usageBefore);
        // Minor faults are those served without reading from disk, which makes them a measure of
        // newly touched memory.
        faults += double(usageAfter.ru_minflt - usageBefore.ru_minflt);

        state.PauseTiming();
        // The symbol is tested before its name is read. This check keeps a quick run on a wrong
        // symbol, or one without a change set, from passing as a good figure.
        if (!symbol || !dialogs.operation || symbol->name.toCString() != QLatin1String("N1")) {
            state.SkipWithError("the caret's symbol is not the innermost class");
            rig.close(document);
            return;
        }
        changes = countChanges(dialogs.operation->changeSet).changes;
        // The change set is freed while the timer is paused, so that the release time covers the
        // editor and the project and not the operation.
        dialogs.operation.reset();
        state.ResumeTiming();

        // The user's wait goes on until the project is closed: the editor and the project
        // release their model, nested class by nested class.
        getrusage(RUSAGE_THREAD, &usageBefore);
        start = std::chrono::steady_clock::now();
        // The document goes first because the rig that owns the project is destroyed on the next
        // line.
        rig.close(document);
        rigHolder.reset();
        releaseMs += msSince(start);
        getrusage(RUSAGE_THREAD, &usageAfter);
        releaseCpuUs += cpuMicroseconds(usageAfter) - cpuMicroseconds(usageBefore);
    }
    const double n = double(state.iterations());
    state.counters["depth"] = depth;
    state.counters["changes"] = changes;
    state.counters["resolve_ms"] = resolveMs / n;
    state.counters["rename_command_ms"] = renameMs / n;
    state.counters["release_ms"] = releaseMs / n;
    state.counters["release_cpu_us_per_level"] = releaseCpuUs / n / depth;
    // Both steps per level of the nest: the same at every depth while the growth is linear.
    state.counters["us_per_level"] = (resolveMs + renameMs) / n * 1000 / depth;
    // The same in CPU time of the thread, which other work on a loaded machine does not add to,
    // and the pages it faulted in.
    state.counters["cpu_us_per_level"] = cpuUs / n / depth;
    state.counters["page_faults"] = faults / n;
}
// The depth doubles from row to row. Linear work keeps the per-level counters level, while
// quadratic work would double them each time.
BENCHMARK(BM_RenameInnermostOfDeepNest)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A 5,000-line class whose method holds a 200-line run of statements.
struct ExtractWorkload
{
    QTemporaryDir dir;
    std::unique_ptr<SourceFileSet> set = std::make_unique<SourceFileSet>();
    QByteArray text;
    int start = 0;
    int end = 0;

    ExtractWorkload()
    {
        QString error;
        if (!SourceFileSet::loadJdk(SourceFileSet::defaultJdkHome(), &error))
            return;
        QDir().mkpath(dir.filePath(QStringLiteral("p")));
        text = "package p;\n\npublic class Big {\n    int work(int a, int b) {\n        int total = 0;\n";
        // The offset skips the eight spaces that indent the first statement, so the selection
        // starts at its first letter.
        start = int(text.size()) + 8;
        // The statements read a and b and assign nothing, so the extracted method has two values
        // to take in and none to give back.
        for (int i = 0; i < 200; ++i)
            text += "        System.out.println(a + b * " + QByteArray::number(i) + ");\n";
        // Leaves out the last line break, so the selection ends right behind the final semicolon.
        end = int(text.size()) - 1;
        text += "        return total;\n    }\n";
        // The text has 207 lines at this point and each method adds 4, counting its blank line.
        // After 1,197 methods it is at 4,995, and the closing brace makes 4,996.
        for (int m = 0; text.count('\n') < 4995; ++m)
            text += "\n    int other" + QByteArray::number(m) + "(int v) {\n        return v + " + QByteArray::number(m) + ";\n    }\n";
        text += "}\n";
        writeSource(dir, *set, QStringLiteral("p/Big.java"), text);
        set->parseAll();
    }
};

void BM_ExtractMethod(benchmark::State& state)
{
    static ExtractWorkload work;
    // The set has no file when the JDK did not load, and asking for file 0 is avoided in that
    // case.
    SourceFileInfo* file = work.set->fileCount() ? work.set->file(0) : nullptr;
    if (!file) {
        state.SkipWithError("the workload did not parse");
        return;
    }
    BufferEditText text(work.text, 4, 4);
    // The offsets were taken while the same text was built, so they fit this buffer exactly. They
    // stay valid in every iteration because the operation is never applied.
    text.select(work.start, work.end);
    double ms = 0;
    int changes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto strategy = std::make_shared<ExtractMethod>(RefactorRoles{}, &text, file);
        // The strategy judges the selection while it is constructed. A non-empty text is its
        // reason to decline, and it is passed on as the benchmark's error.
        if (!strategy->refusal().isEmpty()) {
            state.SkipWithError(strategy->refusal().toStdString().c_str());
            return;
        }
        std::unique_ptr<RefactorOperation> operation = strategy->createOperation(4);
        ms += msSince(start);
        changes = countChanges(operation->changeSet).changes;
    }
    state.counters["lines"] = work.text.count('\n');
    state.counters["changes"] = changes;
    state.counters["extract_ms"] = ms / double(state.iterations());
}
BENCHMARK(BM_ExtractMethod)->Unit(benchmark::kMillisecond)->Iterations(3);

// A class of the given number of members (a field for every fifth, methods for the rest).
struct MembersWorkload
{
    QTemporaryDir dir;
    std::unique_ptr<SourceFileSet> set = std::make_unique<SourceFileSet>();
    QByteArray text;

    explicit MembersWorkload(int members)
    {
        QString error;
        if (!SourceFileSet::loadJdk(SourceFileSet::defaultJdkHome(), &error))
            return;
        QDir().mkpath(dir.filePath(QStringLiteral("p")));
        text = "package p;\n\nimport java.util.List;\n\npublic class Big extends Thread implements Cloneable {\n";
        for (int i = 0; i < members; ++i) {
            const QByteArray n = QByteArray::number(i);
            // Counting from 0, every fifth member is a field: 100 members give 20 fields and 80
            // methods, 500 give 100 and 400.
            if (i % 5 == 0)
                text += "    /** Field " + n + ". */\n    protected int field" + n + " = " + n + ";\n\n";
            else
                text += "    /** Method " + n + ". */\n    public int method" + n + "(List<String> list) {\n        return list.size() + " + n + ";\n    }\n\n";
        }
        text += "}\n";
        writeSource(dir, *set, QStringLiteral("p/Big.java"), text);
        set->parseAll();
    }

    // Makes a new extractor on each call, so choices made in one iteration do not reach the next.
    // The class found by name stands in for the symbol at a caret, and null is returned when it
    // cannot be found.
    std::shared_ptr<ExtractSuperclass> strategy()
    {
        PackageManager* manager = set->packageManager();
        LSymbolRef cls = manager ? manager->resolveQualifiedIdentifier(QStringLiteral("p.Big")) : LSymbolRef();
        if (!cls)
            return nullptr;
        auto extractor = std::make_shared<ExtractSuperclass>(RefactorRoles{});
        extractor->caretSymbol = cls;
        return extractor;
    }
};

void BM_ExtractSuperclass(benchmark::State& state)
{
    static MembersWorkload work(100);
    BufferEditText text(work.text, 4, 4);
    // A trial call whose result is dropped. Once it has succeeded, the loop uses the extractor
    // without testing it again.
    if (!work.strategy()) {
        state.SkipWithError("the workload did not parse");
        return;
    }
    double ms = 0;
    int changes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::shared_ptr<ExtractSuperclass> extractor = work.strategy();
        int abstracts = 0;
        for (const MemberRow& row : extractor->dialogRows(text)) {
            // A row without a member is an interface, known by its text alone, so it takes another
            // path than fields and methods.
            if (!row.member) {
                extractor->addMovedInterface(row.text);
                continue;
            }
            extractor->addMember(row.member);
            // The increment sits in the condition and is reached only for a usable row while fewer
            // than 20 are counted. Its result is never zero, so the first 20 such rows become
            // abstract and the later ones move with their bodies.
            if (row.box == MemberRow::Usable && abstracts < 20 && ++abstracts)
                extractor->setAbstractMethod(dynamic_cast<const MethodInfo*>(row.member.get()), true);
        }
        extractor->setSuperclassName(QStringLiteral("Base"));
        std::unique_ptr<RefactorOperation> operation = extractor->createOperation(text, 4);
        ms += msSince(start);
        changes = countChanges(operation->changeSet).changes;
    }
    state.counters["members"] = 100;
    state.counters["changes"] = changes;
    state.counters["extract_superclass_ms"] = ms / double(state.iterations());
}
BENCHMARK(BM_ExtractSuperclass)->Unit(benchmark::kMillisecond)->Iterations(3);

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_refactor";
    static char* argv[] = {name, nullptr};
    // Set before the static application below is constructed, since the platform is chosen then.
    // Later calls only set the same value again.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

void BM_SuperclassDialogFill(benchmark::State& state)
{
    application();
    // This static is separate from the one in the superclass benchmark, so the two sizes do not
    // share a source set.
    static MembersWorkload work(500);
    BufferEditText text(work.text, 4, 4);
    if (!work.strategy()) {
        state.SkipWithError("the workload did not parse");
        return;
    }
    double ms = 0;
    int rows = 0;
    for (auto _ : state) {
        std::shared_ptr<ExtractSuperclass> extractor = work.strategy();
        // The clock starts after the extractor is made, so the counter covers the dialog alone.
        // The Time column also includes the lookup before it and the dialog's destruction after
        // it.
        const auto start = std::chrono::steady_clock::now();
        DlgExtractSuperclass dialog(*extractor, text, 4, {});
        dialog.show();
        // Handles the events that showing the dialog has queued, so that its first layout and
        // painting are counted.
        QApplication::processEvents();
        ms += msSince(start);
        rows = dialog.memberList()->rowCount();
    }
    state.counters["rows"] = rows;
    state.counters["dialog_fill_ms"] = ms / double(state.iterations());
}
BENCHMARK(BM_SuperclassDialogFill)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
