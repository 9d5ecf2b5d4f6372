// Classes read per second from java.base.jmod: the archive walk alone, and the walk with
// every class parsed into the model.
//
// Measured (6,499 classes): on a quiet machine before the one-pass member tables, the shared
// descriptors and the direct inflate, the read took 373 ms (inflating 139 ms). Under a load
// of 25 on 8 cores, wall times swing by 40% between runs, so the change was measured in
// instructions (valgrind --tool=callgrind, BM_ParseJavaBaseClasses): inflating
// 868M -> 828M, parsing 1,726M -> 1,489M, together 2,594M -> 2,317M (-10.7%).
// Overloads entered in the member index after the first of their name without a descent:
// parsing 1,512M -> 1,506M (-0.4%; the descents saved are mostly cache misses, which
// instruction counts do not show).
// Code attributes checked and read only when asked, descriptors and signatures found by
// their bytes, no detaching copies of descriptor texts, signatures' class names copied
// by runs, parameter types taken straight from the cache: parsing 1,506M -> 981M (-35%).
// Best of 9 runs each, old and new binaries taking turns under a load of about 7 on 8
// cores: parse 320.7 -> 242.9 ms, read 473.9 -> 393.7 ms, inflate 126.2 -> 126.5 ms (read
// over inflate 3.75 -> 3.11). What is left is mostly the member index's descents (cache
// misses) and allocation.
// A signature's parameters and bounds checked without building their types, the method
// descriptors of java.base all held by the cache (a bound of 4,096 parsed about 2,000 of
// its 12,300 again), class names of descriptors and signatures split once per thread,
// superclass and interface names split once per thread by their bytes, ASCII found eight
// bytes at a time: parsing 981M -> 852M (-13%), the whole read 2,171M -> 2,040M (-6%).
// Best of 6-15 runs each, old and new binaries taking turns under a load of 7-8 on 8
// cores: parse 303 -> 265 ms, read 461 -> 445 ms (medians 478 and 480: no change the
// noise lets through), inflate 151 -> 150 ms. The read is bound by writing the new
// model's memory (about 2.2M last-level write misses in valgrind's cache model, the same
// before and after), not by instructions; peak RSS of the read bench 155 -> 161 MB (the
// larger caches). Interning member names by their bytes was tried and cost more
// instructions than the decoding it saved.
// Read against inflate and parse apart (379 ms against 135 + 170 ms on a quiet machine):
// the instructions add up (the read runs the inflate loop's and the parse loop's). In a
// throw-away variant of this bench, inflating all entries first and then parsing them all
// took what the two loops take apart (399-446 ms against 170-178 + 235-242 ms under a load
// of about 14), and taking turns entry by entry took 6-13% more in each paired run. What
// taking turns adds is in memory: minizip's open and close of each entry allocated and
// freed its state and a 16 KB buffer (a large-chunk request among the parse's small ones),
// and the two working sets push each other out of the caches (valgrind's cache model:
// inflating's L1 misses 1.0M alone, 3.2M taking turns). The reader now finds an entry's
// data from its central and local headers itself (minizip opens the first entry, to settle
// where the zip data starts, and any entry whose headers are out of the ordinary), and
// checksums are computed by carry-less multiplication (zlib's crc32 otherwise). In
// instructions (callgrind, one iteration): inflate loop 886M -> 780M (-12%; checksums 99M
// -> 14M, opening and closing entries 21M -> 0), the read's timed part 1,739M -> 1,630M
// (-6.3%; the parse 851M -> 849M). Wall times could not be compared in this round: under
// a load of 8-35 on 8 cores, CPU times of the inflate loop over eight runs each were
// 183-217 ms for the old and 188-213 ms for the new binary, and the read's first iteration
// often took 2.0-2.7 s of CPU in both (a third of it in malloc, a tenth in page faults),
// which the bench then reports alone; later iterations took 0.48-0.58 s.
// The package loader now inflates the entries on a thread of its own ahead of the parse
// (ArchiveReadAhead), and the class keeps the inflated buffer instead of a copy; the read
// below is timed that way in wall time (BM_ReadJavaBaseClasses, pinned to two processors)
// and as on one processor (BM_ReadJavaBaseClassesOneThread, each entry inflated and parsed
// in turn). Load 1-2 on 8 cores, pinned with taskset, the earlier and the new binary
// taking turns (three pairs): read 365-382 ms before; 214-223 ms with the read-ahead,
// 359-368 ms on one processor; inflating 143-148 ms. The loading thread is now the parse's
// alone: its CPU time (213-221 ms) is the wall time. Starting from memory given back to
// the system (malloc_trim between iterations) the same reads took 1.5-1.7 times as long:
// in this virtual machine page faults are dear, and a first load in a fresh process pays
// them.

#include "codemodel/ArchiveReadAhead.h"
#include "codemodel/ClassFileParser.h"
#include "codemodel/JarReader.h"
#include "codemodel/SymbolsLockState.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char* const JavaBase = "/usr/lib/jvm/java-17-openjdk-amd64/jmods/java.base.jmod";

bool isClassEntry(std::string_view name)
{
    return name.size() > 6 && name.substr(name.size() - 6) == ".class" && name.find("module-info") == std::string_view::npos;
}

enum class ReadMode { InflateOnly, OneThread, InflateAhead };

// Reads every class entry; unless only inflating, also builds the class model of each, as
// the package loader does: with the entries inflated on another thread ahead of the parse,
// or (as on one processor) each inflated and parsed in turn.
void readJavaBase(benchmark::State& state, ReadMode mode)
{
    if (!QFile::exists(QString::fromLatin1(JavaBase))) {
        state.SkipWithError("java.base.jmod not found");
        return;
    }
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    int64_t classes = 0;
    std::vector<uint8_t> bytes;
    // The classes read stay alive, as they do in the model; releasing them is not timed.
    std::vector<ClassInfoRef> kept;
    kept.reserve(8000);
    for (auto _ : state) {
        JarReader jar{String(JavaBase)};
        jar.open();
        std::optional<ArchiveReadAhead> ahead;
        if (mode == ReadMode::InflateAhead)
            ahead.emplace(jar.getPath(), 1, [](int, const std::string& name) { return isClassEntry(name); });
        for (jar.goToFirstFile(); jar.getFlags() == 0; jar.goToNextFile()) {
            if (!isClassEntry(jar.getCurrentNameView()))
                continue;
            if (!(ahead && ahead->take(1, jar, bytes)))
                jar.readCurrentEntry(bytes);
            if (mode != ReadMode::InflateOnly) {
                ClassInfoRef cls;
                parseClassFileSafely(std::move(bytes), cls);
                if (cls)
                    cls->constantPool = nullptr; // as the class entry does when it takes the class
                kept.push_back(cls);
            }
            ++classes;
        }
        state.PauseTiming();
        ahead.reset();
        kept.clear();
        state.ResumeTiming();
    }
    state.counters["classes"] = benchmark::Counter(double(classes) / double(state.iterations()));
    state.counters["classes_per_s"] = benchmark::Counter(double(classes), benchmark::Counter::kIsRate);
}

void BM_InflateJavaBase(benchmark::State& state)
{
    readJavaBase(state, ReadMode::InflateOnly);
}

void BM_ReadJavaBaseClasses(benchmark::State& state)
{
    readJavaBase(state, ReadMode::InflateAhead);
}

void BM_ReadJavaBaseClassesOneThread(benchmark::State& state)
{
    readJavaBase(state, ReadMode::OneThread);
}

// Parsing alone, over the class files read once beforehand (each parse takes a copy, as
// the reads above hand theirs over).
void BM_ParseJavaBaseClasses(benchmark::State& state)
{
    std::vector<std::vector<uint8_t>> files;
    {
        JarReader jar{String(JavaBase)};
        if (!jar.open()) {
            state.SkipWithError("java.base.jmod not found");
            return;
        }
        for (jar.goToFirstFile(); jar.getFlags() == 0; jar.goToNextFile())
            if (isClassEntry(jar.getCurrentNameView())) {
                files.emplace_back();
                jar.readCurrentEntry(files.back());
            }
    }
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    std::vector<ClassInfoRef> kept;
    kept.reserve(files.size());
    for (auto _ : state) {
        for (const auto& bytes : files) {
            ClassInfoRef cls;
            parseClassFileSafely(bytes.data(), bytes.size(), cls);
            if (cls)
                cls->constantPool = nullptr; // as the class entry does when it takes the class
            kept.push_back(cls);
        }
        state.PauseTiming();
        kept.clear();
        state.ResumeTiming();
    }
    state.counters["classes_per_s"] = benchmark::Counter(double(files.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_ParseJavaBaseClasses)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_InflateJavaBase)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadJavaBaseClassesOneThread)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadJavaBaseClasses)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
