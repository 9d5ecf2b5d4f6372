// Time per keystroke-sized edit on a 10,000- and a 40,000-line Java file: the window re-lex alone, and re-lex
// plus incremental re-parse of the document's token list, beside a full parse of the same text.
// Each edit types one character into a method body or deletes it again, at positions spread
// over the file; the snapshot is taken outside the timing (the user-interface thread takes it).
// The re-parse alone is not all the editor's parse after a pause: that one goes through the
// file's model (its parse ticket and claim, the model's locks, the walk of the new tree into
// the model), timed apart below, with the ticket's own cost beside it.

#include "tools/JavaRelexWorkload.h"

#include "analysis/IncTokenStreamImpl.h"
#include "analysis/SourceFileInfo.h"
#include "analysis/SourceFileSet.h"
#include "analysis/SourceParseInput.h"
#include "analysis/SourceParseState.h"
#include "analysis/TextSnapshot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

#include <benchmark/benchmark.h>

namespace {

// The generated source of a number of lines (15 to a method).
const std::string& source(int lines)
{
    static std::map<int, std::string> texts;
    std::string& text = texts[lines];
    if (text.empty())
        text = generatedJavaSource(lines);
    return text;
}

// The generated source of one line of about `bytes` bytes.
const std::string& oneLineSource(int bytes)
{
    static std::map<int, std::string> texts;
    std::string& text = texts[bytes];
    if (text.empty())
        text = generatedOneLineJavaSource(bytes / int(generatedOneLineJavaSource(1).size()));
    return text;
}

// How many methods the generated source has.
int methodCount(const std::string& text)
{
    int count = 0;
    const std::string parameters = "(int a, List<String> l)";
    for (size_t at = text.find(parameters); at != std::string::npos; at = text.find(parameters, at + 1))
        ++count;
    return count;
}

// The n-th keystroke: typing a digit into "a * N +" of some method, or deleting it again; the
// methods typed into are spread over the whole file.
IncEdit keystroke(std::string& text, int n, std::vector<int>& typedAt, const char* typed = "7")
{
    if (n % 2 == 1) {
        const int at = typedAt.back();
        typedAt.pop_back();
        return applyEdit(text, at, 1, "");
    }
    const int methods = methodCount(text) - 1;
    const std::string method = "method" + std::to_string((n * 7919) % methods) + "(";
    const size_t at = text.find("a * ", text.find(method)) + 4;
    typedAt.push_back(static_cast<int>(at));
    return applyEdit(text, static_cast<int>(at), 0, typed);
}

void BM_KeystrokeReparse(benchmark::State& state)
{
    IncTokenStreamImpl::setTraceSink({});
    std::string text = source(int(state.range(0)));
    IncTokenStreamImpl stream;
    JavaParseOptions options;
    options.fileName = "Big.java";
    stream.reparse(TextSnapshot(text, 4), IncEdit{}, options);
    std::vector<int> typedAt;
    int n = 0;
    long long reused = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const IncEdit edit = keystroke(text, n++, typedAt);
        const TextSnapshot snapshot(text, 4);
        state.ResumeTiming();
        JavaParseResult result = stream.reparse(snapshot, edit, options);
        benchmark::DoNotOptimize(result.tree);
        reused += stream.getReuseCount();
        state.PauseTiming();
        result = JavaParseResult(); // the previous tree is released by the model, not the editor
        state.ResumeTiming();
    }
    state.counters["reused_blocks"] = benchmark::Counter(static_cast<double>(reused), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KeystrokeReparse)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_KeystrokeRelexOnly(benchmark::State& state)
{
    IncTokenStreamImpl::setTraceSink({});
    std::string text = source(int(state.range(0)));
    IncTokenStreamImpl stream;
    relex(stream, text, IncEdit{});
    std::vector<int> typedAt;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const IncEdit edit = keystroke(text, n++, typedAt);
        state.ResumeTiming();
        relex(stream, text, edit);
    }
}
BENCHMARK(BM_KeystrokeRelexOnly)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// The editor's road: the document's incremental parse into the file's model, as an editor's
// parse after a pause runs it (ticket, claim, locks, re-parse, walk of the tree into the model).
void keystrokesIntoTheModel(benchmark::State& state, const char* typed, const std::string& original)
{
    IncTokenStreamImpl::setTraceSink({});
    QString error;
    if (!SourceFileSet::loadJdk(SourceFileSet::defaultJdkHome(), &error)) {
        state.SkipWithError("no JDK");
        return;
    }
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("gen")));
    std::string text = original;
    const QString path = dir.filePath(QStringLiteral("gen/Big.java"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        state.SkipWithError("cannot write the file");
        return;
    }
    file.close();
    SourceFileSet set;
    set.addFile(path);
    set.parseAll();
    SourceFileInfo* model = set.fileCount() ? set.file(0) : nullptr;
    if (!model) {
        state.SkipWithError("the file did not parse");
        return;
    }
    IncTokenStreamImpl tokens;
    uint32_t tick = 1;
    model->parse(SourceParseInput::incremental(path, TextSnapshot(text, 4, tick), tokens, IncEdit{}));
    std::vector<int> typedAt;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const IncEdit edit = keystroke(text, n++, typedAt, typed);
        TextSnapshot snapshot(text, 4, ++tick);
        state.ResumeTiming();
        model->parse(SourceParseInput::incremental(path, std::move(snapshot), tokens, edit));
    }
    state.counters["reused_blocks"] = double(tokens.getReuseCount());
}
void BM_KeystrokeParseIntoTheModel(benchmark::State& state)
{
    keystrokesIntoTheModel(state, "7", source(int(state.range(0))));
}
BENCHMARK(BM_KeystrokeParseIntoTheModel)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// The same with a line break typed and deleted again: every line after it moves.
void BM_LineBreakParseIntoTheModel(benchmark::State& state)
{
    keystrokesIntoTheModel(state, "\n", source(int(state.range(0))));
}
BENCHMARK(BM_LineBreakParseIntoTheModel)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// A keystroke into a file of one line of 250 KB and 1 MB: every member shares the line, so each
// is walked again; what that costs grows with the line, not with its square.
void BM_KeystrokeIntoOneLongLine(benchmark::State& state)
{
    keystrokesIntoTheModel(state, "7", oneLineSource(int(state.range(0))));
}
BENCHMARK(BM_KeystrokeIntoOneLongLine)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The parse ticket of one parse: begin, claim the model, finish.
void BM_ParseTicketBookkeeping(benchmark::State& state)
{
    SourceParseState parseState;
    uint32_t tick = 0;
    for (auto _ : state) {
        SourceParseState::Ticket ticket;
        if (parseState.tryBegin(true, ++tick, ticket))
            benchmark::DoNotOptimize(parseState.claimModel(ticket));
        parseState.finish(ticket);
    }
}
BENCHMARK(BM_ParseTicketBookkeeping);

void BM_FullParse(benchmark::State& state)
{
    const std::string& text = source(int(state.range(0)));
    JavaParseOptions options;
    options.fileName = "Big.java";
    options.tabSize = 4;
    for (auto _ : state) {
        JavaParseResult result = parseJavaText(text, options);
        benchmark::DoNotOptimize(result.tree);
    }
}
BENCHMARK(BM_FullParse)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace
