// The benchmark programs' main: the heap is set up as the IDE's own main sets it, so that
// they measure what the IDE does.
#include "platform/HeapSetup.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    HeapSetup::applyBeforeStart(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
