// Re-indenting 10,000 Java lines from the Java lexer's fold levels, on the real (offscreen)
// edit control. Target: at most 100 ms. Each changed line sends its modification
// notifications; the control keeps their cost the same wherever the line is.

#include "editcontrol/CScintillaCtrl.h"
#include "editcontrol/LexDump.h"
#include "editors/Reindenter.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using Sci = QsciScintillaBase;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_reindent";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// A class of methods with nested blocks and Javadoc, every line flush left.
QByteArray flushLeftJava(int lines)
{
    QByteArray text = "package bench;\n\nimport java.util.List;\nimport java.util.Map;\n\npublic class Big {\n";
    int count = 6;
    for (int m = 0; count < lines - 1; ++m) {
        text += "/**\n* Method " + QByteArray::number(m) + ".\n*/\npublic int method" + QByteArray::number(m)
            + "(int a) {\nint sum = 0;\nfor (int i = 0; i < a; i++) {\nif (i % 2 == 0) {\nsum += i;\n} else {\nsum -= i;\n}\n}\nreturn sum;\n}\n";
        count += 15;
    }
    return text + "}\n";
}

// range(0): 0 every line flush left (every line changes), 1 already indented (none changes).
void BM_ReindentJava10000Lines(benchmark::State& state)
{
    application();
    CScintillaCtrl control;
    LexDump::selectLexer(control, QStringLiteral("java"));
    LexDump::applyViewDefaults(control, QStringLiteral("java"));
    control.SendMessage(Sci::SCI_SETUNDOCOLLECTION, 0);
    QByteArray text = flushLeftJava(10000);
    if (state.range(0) == 1) {
        control.SendMessage(Sci::SCI_SETTEXT, 0, text.constData());
        control.SendMessage(Sci::SCI_COLOURISE, 0, -1);
        ReindentRange(control, 0, -1, false, false, CommentStyles{ 1, 3 });
        text = QByteArray(int(control.length()), Qt::Uninitialized);
        control.copyRange(0, text.size(), text.data());
    }
    for (auto _ : state) {
        state.PauseTiming();
        control.SendMessage(Sci::SCI_SETTEXT, 0, text.constData());
        control.SendMessage(Sci::SCI_COLOURISE, 0, -1);
        state.ResumeTiming();
        ReindentRange(control, 0, -1, false, false, CommentStyles{ 1, 3 });
    }
    state.counters["lines"] = double(control.SendMessage(Sci::SCI_GETLINECOUNT));
}
BENCHMARK(BM_ReindentJava10000Lines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

