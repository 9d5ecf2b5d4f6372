/*
 * Gives steady-clock milliseconds unless a replacement source is installed; an atomic flag spares
 * the usual reading the mutex.
 */
#include "platform/TickClock.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace {

struct Override
{
    std::atomic<bool> active{false};
    std::mutex mutex;
    std::function<qint64()> source;
};

Override& clockOverride()
{
    static Override* o = new Override;  // outlives threads still asking at exit
    return *o;
}

} // namespace

qint64 TickClock::now()
{
    Override& o = clockOverride();
    if (o.active.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(o.mutex);
        // Tested again under the lock, as the source may have been cleared since the flag was
        // read. It runs with the mutex held, so it must not call now() or setSource().
        if (o.source)
            return o.source();
    }
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return ms > 0 ? ms : 1;
}

void TickClock::setSource(std::function<qint64()> source)
{
    Override& o = clockOverride();
    std::lock_guard<std::mutex> lock(o.mutex);
    o.source = std::move(source);
    o.active.store(static_cast<bool>(o.source), std::memory_order_release);
}
