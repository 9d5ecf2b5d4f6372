/*
 * On the UI thread a wait runs in slices of at most 10 ms, with the send queue served before each,
 * so that a worker blocked in a send gets its answer and can go on to release what is waited for.
 * Other threads wait in one piece. The overloads adapt an event, semaphore, mutex or thread to a
 * try function taking milliseconds, negative for no limit.
 */
#include "platform/WaitWithMessagePump.h"

#include "platform/AutoResetEvent.h"
#include "platform/BinarySemaphore.h"
#include "platform/ManualResetEvent.h"
#include "platform/MessageLayer.h"
#include "platform/RecursiveTimedMutex.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <chrono>

namespace {
constexpr qint64 SliceMs = 10;
}

bool WaitWithMessagePump(const std::function<bool(qint64 ms)>& tryFor, qint64 timeoutMs)
{
    if (!MessageLayer::isUiThread())
        return tryFor(timeoutMs);

    // The real clock, never the replaceable tick clock: a test's frozen time must not make
    // a timed wait endless.
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (;;) {
        // Served before the try, so even a limit of 0 runs the queued sends once.
        MessageLayer::serveSendQueue();
        qint64 slice = SliceMs;
        if (timeoutMs >= 0) {
            const qint64 elapsed =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            // Without delays, a limit of 25 ms gives slices of 10, 10 and 5; a limit of 20 gives
            // 10, 10 and a last try of 0.
            slice = std::clamp<qint64>(timeoutMs - elapsed, 0, SliceMs);
        }
        if (tryFor(slice))
            return true;
        if (timeoutMs >= 0 && slice < SliceMs)
            return false;  // the last, shortened slice has run out
    }
}

bool WaitWithMessagePump(ManualResetEvent& event, qint64 timeoutMs)
{
    return WaitWithMessagePump([&event](qint64 ms) { return event.wait(ms); }, timeoutMs);
}

bool WaitWithMessagePump(AutoResetEvent& event, qint64 timeoutMs)
{
    return WaitWithMessagePump([&event](qint64 ms) { return event.wait(ms); }, timeoutMs);
}

bool WaitWithMessagePump(BinarySemaphore& semaphore, qint64 timeoutMs)
{
    return WaitWithMessagePump([&semaphore](qint64 ms) { return semaphore.tryAcquire(ms); }, timeoutMs);
}

bool WaitWithMessagePump(RecursiveTimedMutex& mutex, qint64 timeoutMs)
{
    return WaitWithMessagePump([&mutex](qint64 ms) { return mutex.tryLockFor(ms); }, timeoutMs);
}

bool WaitWithMessagePump(QThread* thread, qint64 timeoutMs)
{
    if (!thread)
        return true;
    return WaitWithMessagePump(
        [thread](qint64 ms) {
            return thread->wait(ms < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(ms));
        },
        timeoutMs);
}
