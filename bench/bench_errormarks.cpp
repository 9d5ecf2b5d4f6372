// A keystroke in a 10,000- or 40,000-line Java file until its error marks are up to date again: the
// incremental re-parse, the checks of the changed lines and the marking, with the views'
// waits skipped by the rig's clock. Counters: work per keystroke and the user-interface
// thread's share of it (the idle steps and the marking slices it serves). Then a file of one
// long line with N syntax errors (generated or minified code gone wrong) opened until all
// its errors are marked: each error's place is found along that one line.

#include "tools/JavaEditorRig.h"

#include "analysis/IncTokenStreamImpl.h"
#include "project/CGlobalSetting.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_errormarks";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

QString jdkHome()
{
    const QString env = qEnvironmentVariable("JAVA_HOME");
    return env.isEmpty() ? QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64") : env;
}

// About `size` lines: methods of ten statements, one of them using an undeclared name.
QByteArray largeFile(int size)
{
    QByteArray text = "package app;\n\npublic class Big {\n    int total;\n";
    int lines = 4;
    for (int m = 0; lines < size - 10; ++m) {
        text += "    int method" + QByteArray::number(m) + "(int a) {\n";
        for (int s = 0; s < 8; ++s)
            text += "        total = total + a * " + QByteArray::number(s) + ";\n";
        text += m == 500 ? "        return missing;\n" : "        return total;\n";
        text += "    }\n";
        lines += 11;
    }
    return text + "}\n";
}

// The application, the JDK's class library and the settings the editor needs; false (the
// benchmark skipped) without a JDK.
bool prepare(benchmark::State& state)
{
    application();
    if (!JavaEditorRig::bootJdk(jdkHome())) {
        state.SkipWithError("no JDK");
        return false;
    }
    CGlobalSetting::getInstance();
    IncTokenStreamImpl::setTraceSink({});
    return true;
}

void writeSource(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
}

void BM_KeystrokeToMarks(benchmark::State& state)
{
    if (!prepare(state))
        return;
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/app/Big.java");
    writeSource(path, largeFile(int(state.range(0))));
    JavaEditorRig rig(dir.path(), dir.path());
    std::unique_ptr<CJavaEditorDoc> doc = rig.openJava(path);
    CJavaEditorView* view = JavaEditorRig::view(*doc);
    if (!rig.settle(*view)) {
        state.SkipWithError("did not settle");
        return;
    }
    const int at = int(view->GetText().indexOf("total = total + a * 3;")) + 8;
    qint64 uiNs = 0;
    for (auto _ : state) {
        QElapsedTimer ui;
        ui.start();
        view->SendMessage(QsciScintillaBase::SCI_INSERTTEXT, at, "x");
        view->SendMessage(QsciScintillaBase::SCI_DELETERANGE, at, 1);
        uiNs += ui.nsecsElapsed();
        rig.advance(10);
        rig.settle(*view, std::chrono::seconds(30));
    }
    state.counters["marks"] = double(doc->errorList().size());
    state.counters["ui_ms_per_key"] = benchmark::Counter(double(uiNs) / 1e6, benchmark::Counter::kAvgIterations);
    rig.close(doc);
}
BENCHMARK(BM_KeystrokeToMarks)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(20);

// One line: "class A { int x = ; int x = ; ... }", an error at every "=".
void BM_MarksOfOneLongLine(benchmark::State& state)
{
    if (!prepare(state))
        return;
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/A.java");
    writeSource(path, "class A { " + QByteArray("int x = ; ").repeated(int(state.range(0))) + "}\n");
    size_t marks = 0;
    for (auto _ : state) {
        JavaEditorRig rig(dir.path(), dir.path());
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<CJavaEditorDoc> doc = rig.openJava(path);
        if (!rig.settle(*JavaEditorRig::view(*doc))) {
            state.SkipWithError("did not settle");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        marks = doc->errorList().size();
        rig.close(doc);
    }
    state.counters["marks"] = double(marks);
}
BENCHMARK(BM_MarksOfOneLongLine)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A file declaring one top-level class N times over (generated code gone wrong), opened in the
// editor until every declaration after the first is marked: the project's parse of the file,
// the editor's parse and checks, the marks. Linear in N.
void BM_MarksOfDuplicateClasses(benchmark::State& state)
{
    if (!prepare(state))
        return;
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/p/A.java");
    writeSource(path, "package p;\n" + QByteArray("class A { int f; }\n").repeated(int(state.range(0))));
    size_t marks = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        JavaEditorRig rig(dir.path(), dir.path());
        std::unique_ptr<CJavaEditorDoc> doc = rig.openJava(path);
        if (!rig.settle(*JavaEditorRig::view(*doc), std::chrono::minutes(10))) {
            state.SkipWithError("did not settle");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        marks = doc->errorList().size();
        rig.close(doc);
    }
    state.counters["classes"] = double(state.range(0));
    state.counters["marks"] = double(marks);
}
BENCHMARK(BM_MarksOfDuplicateClasses)->Arg(10000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
