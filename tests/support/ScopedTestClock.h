#pragma once

#include "platform/TickClock.h"

#include <QtGlobal>

#include <atomic>

// Replaces the process's tick clock with a count the test sets, for the life of the object.
// Worker threads (parses, outline refreshes, logging) read the clock while the test moves it,
// so the count is atomic; the real clock is back before the count goes away.
class ScopedTestClock
{
public:
    explicit ScopedTestClock(qint64 start) : m_now(start)
    {
        TickClock::setSource([this] { return m_now.load(); });
    }
    ~ScopedTestClock() { TickClock::resetSource(); }
    ScopedTestClock(const ScopedTestClock&) = delete;
    ScopedTestClock& operator=(const ScopedTestClock&) = delete;

    void advance(qint64 ms) { m_now += ms; }
    qint64 now() const { return m_now.load(); }

private:
    std::atomic<qint64> m_now;
};
