// The edit control's Java lexer: styling and folding a 10,000-line Java text whole, and the
// restyle after a one-character edit (the edited line and the screenful below it, as a view
// asks for them). The text is real JDK source (ConcurrentHashMap, then Collections). Also the
// JSP colouriser over a 10,000-line page of markup, scripts and server code.

#include "editcontrol/CScintillaCtrl.h"
#include "editcontrol/LexDump.h"

#include <QApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

namespace {

constexpr int Lines = 10000;
constexpr int ScreenLines = 60;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_editcontrol";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

QByteArray javaText()
{
    QByteArray text;
    for (const char* member : {"java.base/java/util/concurrent/ConcurrentHashMap.java", "java.base/java/util/Collections.java"}) {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64/lib/src.zip"), QString::fromLatin1(member)});
        unzip.waitForFinished(60000);
        text += unzip.readAllStandardOutput();
    }
    // Exactly the first 10,000 lines.
    qsizetype at = -1;
    for (int line = 0; line < Lines && (at = text.indexOf('\n', at + 1)) >= 0;)
        ++line;
    return at >= 0 ? text.left(at + 1) : text;
}

QByteArray jspPage()
{
    const QByteArray block = "<%@ page import=\"java.util.*\" %>\n<html>\n<body class=\"<%= style %>\">\n"
                             "<!-- rows -->\n<% for (int i = 0; i < rows.size(); i++) { /* each row */ %>\n"
                             "  <tr><td><%= rows.get(i) %></td></tr>\n<% } %>\n<script>\nfunction f(a) {\n"
                             "  return a > 1 ? \"big\" : 'small'; // size\n}\n</script>\n</body>\n</html>\n";
    QByteArray text;
    while (text.count('\n') < Lines)
        text += block;
    return text;
}

struct Fixture {
    std::unique_ptr<CScintillaCtrl> control;
    explicit Fixture(const QString& lexer = QStringLiteral("java"))
    {
        application();
        control = std::make_unique<CScintillaCtrl>();
        LexDump::selectLexer(*control, lexer);
        LexDump::applyViewDefaults(*control, lexer);
        LexDump::lexWhole(*control, lexer == QLatin1String("jsp") ? jspPage() : javaText());
    }
    long send(unsigned int message, unsigned long w = 0, long l = 0) { return control->SendMessage(message, w, l); }
};

void BM_StyleAndFoldWhole(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state)
        fixture.send(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    state.counters["lines"] = static_cast<double>(fixture.send(QsciScintillaBase::SCI_GETLINECOUNT));
}
BENCHMARK(BM_StyleAndFoldWhole)->Unit(benchmark::kMillisecond);

void BM_StyleJspPageWhole(benchmark::State& state)
{
    Fixture fixture(QStringLiteral("jsp"));
    for (auto _ : state)
        fixture.send(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    state.counters["lines"] = static_cast<double>(fixture.send(QsciScintillaBase::SCI_GETLINECOUNT));
}
BENCHMARK(BM_StyleJspPageWhole)->Unit(benchmark::kMillisecond);

// One edit at a time (insert, then delete, one character in the middle of the text): the
// restyle of what a view shows afterwards (argument 1), or the edit alone (argument 0, which is
// Scintilla's own cost of the change and not part of the restyle).
void BM_RestyleAfterOneCharacterEdit(benchmark::State& state)
{
    const bool restyle = state.range(0) != 0;
    Fixture fixture;
    const unsigned long line = Lines / 2;
    const long position = fixture.send(QsciScintillaBase::SCI_POSITIONFROMLINE, line) + 4;
    const long screenEnd = fixture.send(QsciScintillaBase::SCI_POSITIONFROMLINE, line + ScreenLines);
    bool inserted = false;
    for (auto _ : state) {
        if (restyle)
            state.PauseTiming();
        if (inserted)
            fixture.send(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(position), 1);
        else
            fixture.send(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(position), reinterpret_cast<long>("x"));
        inserted = !inserted;
        if (restyle) {
            state.ResumeTiming();
            fixture.send(QsciScintillaBase::SCI_COLOURISE, static_cast<unsigned long>(fixture.send(QsciScintillaBase::SCI_GETENDSTYLED)), screenEnd);
        }
    }
}
BENCHMARK(BM_RestyleAfterOneCharacterEdit)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
