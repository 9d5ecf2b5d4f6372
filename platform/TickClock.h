#pragma once

#include <QtGlobal>

#include <functional>

// Milliseconds of a monotonic clock as a 64-bit count; 0 stays free to mean "none".
// Tests replace the source to drive time-dependent code (idle checks, caches, save intervals).
class TickClock
{
public:
    static qint64 now();

    // Replaces the clock for the whole process; an empty function restores the real one.
    static void setSource(std::function<qint64()> source);
    static void resetSource() { setSource({}); }
};
