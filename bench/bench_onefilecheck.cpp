// One Java file checked as `javaparse --check` checks it (parse, tree walk into the code model,
// typing and the semantic checks, against this JDK's class library), on one thread:
// - a generated 5 MB class of 89,239 small methods, against its parse alone (the ratio
//   counter; target: 3 at most);
// - classes nested N deep (N = 200, 400, 800): the time should grow no faster than N².

#include "analysis/SourceFileSet.h"
#include "parsers/java/JavaParse.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

std::string smallMethods()
{
    std::string text = "public class Big {\n";
    for (int i = 0; i < 89239; ++i)
        text += "    int m" + std::to_string(i) + "(int a) { int b = a * 2; return b + " + std::to_string(i % 97) + "; }\n";
    return text + "}\n";
}

std::string nestedClasses(int depth)
{
    std::string text = "class A { ";
    for (int i = 1; i < depth; ++i)
        text += "class B { ";
    text += "int f() { return hashCode(); } ";
    for (int i = 0; i < depth; ++i)
        text += "} ";
    return text + "\n";
}

bool jdkLoaded(benchmark::State& state)
{
    static const QString error = [] {
        QString message;
        const QString jdk = SourceFileSet::defaultJdkHome();
        if (jdk.isEmpty() || !SourceFileSet::loadJdk(jdk, &message))
            return message.isEmpty() ? QStringLiteral("no JDK") : message;
        return QString();
    }();
    if (!error.isEmpty())
        state.SkipWithError(error.toStdString().c_str());
    return error.isEmpty();
}

// Writes the text to a file and checks it; the seconds of the parse, walk and check, as the
// tool counts them (the model's take-down after them is not counted).
double checkSeconds(const std::string& text)
{
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/F.java");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()))
        return 0;
    file.close();
    SourceFileSet set;
    set.setParseWorkers(0);
    if (!set.addFile(path))
        return 0;
    const auto start = Clock::now();
    set.parseAll();
    set.checkAll();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_CheckSmallMethods5MB(benchmark::State& state)
{
    if (!jdkLoaded(state))
        return;
    static const std::string text = smallMethods();
    double parseSeconds = 0;
    double checkTotal = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            JavaParseResult parsed = parseJavaText(text, JavaParseOptions());
            benchmark::DoNotOptimize(parsed.tree);
        }
        parseSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        checkTotal += checkSeconds(text);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["parse_s"] = parseSeconds / n;
    state.counters["check_s"] = checkTotal / n;
    state.counters["ratio_to_parse"] = parseSeconds > 0 ? checkTotal / parseSeconds : 0;
}
BENCHMARK(BM_CheckSmallMethods5MB)->Iterations(2)->Unit(benchmark::kSecond);

void BM_CheckNestedClasses(benchmark::State& state)
{
    if (!jdkLoaded(state))
        return;
    const std::string text = nestedClasses(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.SetIterationTime(checkSeconds(text));
    }
}
BENCHMARK(BM_CheckNestedClasses)->Arg(200)->Arg(400)->Arg(800)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
