#pragma once

// The process's peak resident memory, for the benchmarks' "rss_mb" counters.

#include <sys/resource.h>

inline double peakResidentMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}
