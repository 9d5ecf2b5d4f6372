// Source analysis throughput: parse and walk (the whole road of a project worker's parse,
// model locks and merge included) over the first files of this JDK's java.base sources,
// in lines per second; and the time to parse and re-walk an unchanged large file
// (java/lang/Character.java), which keeps every class and member object.

#include "analysis/SourceFileInfo.h"
#include "codemodel/JarReader.h"
#include "codemodel/SimplePackageOwner.h"

#include <benchmark/benchmark.h>


#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const Archive = "/usr/lib/jvm/java-17-openjdk-amd64/lib/src.zip";

struct Corpus
{
    std::vector<std::string> names;
    std::vector<std::string> texts;
    long long lines = 0;
};

const Corpus& corpus()
{
    static const Corpus c = [] {
        Corpus result;
        JarReader jar{String(Archive)};
        if (!jar.open())
            return result;
        std::vector<std::string> names;
        for (jar.goToFirstFile(); !(jar.getFlags() & 2); jar.goToNextFile()) {
            std::string name = jar.getCurrentNameBytes();
            if (name.rfind("java.base/java/", 0) == 0 && name.size() > 5 && name.compare(name.size() - 5, 5, ".java") == 0)
                names.push_back(name);
        }
        jar.close();
        if (!jar.open())
            return result;
        for (const std::string& name : names) {
            if (!jar.locateFile(String::fromStdString(name)))
                continue;
            std::vector<uint8_t> bytes;
            if (!jar.readCurrentEntry(bytes))
                continue;
            std::string text(bytes.begin(), bytes.end());
            for (char ch : text)
                result.lines += ch == '\n';
            result.names.push_back(name);
            result.texts.push_back(std::move(text));
            if (result.texts.size() >= 400)
                break;
        }
        return result;
    }();
    return c;
}

void parseInto(SourceFileInfo& file, const std::string& text, const std::string& name)
{
    file.parse(SourceParseInput::fromText(QString::fromStdString(name), TextSnapshot(text, 4)));
}

void BM_ParseAndWalkJavaBase(benchmark::State& state)
{
    const Corpus& c = corpus();
    if (c.texts.empty()) {
        state.SkipWithError("no JDK source archive");
        return;
    }
    SimplePackageOwner owner;
    for (auto _ : state) {
        for (size_t i = 0; i < c.texts.size(); ++i) {
            SourceFileInfoRef file(new SourceFileInfo(&owner, nullptr, PackageInfoRef()));
            parseInto(*file, c.texts[i], c.names[i]);
            file->cleanUpSerialized();
        }
    }
    state.counters["files"] = double(c.texts.size());
    state.counters["lines_per_s"] = benchmark::Counter(double(c.lines) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseAndWalkJavaBase)->Unit(benchmark::kMillisecond);

void BM_ReparseUnchangedLargeFile(benchmark::State& state)
{
    JarReader jar{String(Archive)};
    std::vector<uint8_t> bytes;
    if (!jar.open() || !jar.locateFile(String("java.base/java/lang/Character.java")) || !jar.readCurrentEntry(bytes)) {
        state.SkipWithError("no JDK source archive");
        return;
    }
    const std::string text(bytes.begin(), bytes.end());
    SimplePackageOwner owner;
    SourceFileInfoRef file(new SourceFileInfo(&owner, nullptr, PackageInfoRef()));
    parseInto(*file, text, "Character.java");
    for (auto _ : state)
        parseInto(*file, text, "Character.java");
    file->cleanUpSerialized();
}
BENCHMARK(BM_ReparseUnchangedLargeFile)->Unit(benchmark::kMillisecond);

// A file declaring one top-level class N times over: each declaration after the first is
// reported, in time linear in N (first parse, then a re-parse of the same text).
void BM_DuplicateClasses(benchmark::State& state)
{
    const int n = int(state.range(0));
    std::string text = "package p;\n";
    for (int i = 0; i < n; ++i)
        text += "class A { int f; }\n";
    size_t errors = 0;
    for (auto _ : state) {
        SimplePackageOwner owner;
        SourceFileInfoRef file(new SourceFileInfo(&owner, nullptr, PackageInfoRef()));
        file->setFilePath(String("p/A.java"));
        parseInto(*file, text, "A.java");
        parseInto(*file, text, "A.java");
        errors = file->getErrorLists().combined().size();
        file->cleanUpSerialized();
    }
    state.counters["classes"] = n;
    state.counters["errors"] = double(errors);
}
BENCHMARK(BM_DuplicateClasses)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
