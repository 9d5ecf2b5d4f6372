/*
 * Implements the model's lock from a turnstile, a readers' room and an inner mutex, with a
 * separate semaphore that serializes whole modifications. A writer keeps the turnstile for its
 * whole hold, which stops new readers, and passes through the room once to wait for the present
 * ones to leave. Readers only pass the turnstile, and the first in and last out take and release
 * the room. Every blocking step goes through one sliced wait, which lets shutdown end the waits of
 * others.
 */
#include "codemodel/SymbolsLockState.h"

#include "codemodel/Delta.h"
#include "codemodel/WriteHoldCount.h"
#include "foundation/Log.h"
#include "platform/MessageLayer.h"

#include <algorithm>

namespace {
// Counts outermost write holds only; nested ones leave it unchanged.
std::atomic<uint64_t> writeHolds{0};

// Counts the calling thread among the waiters of the lock while it tries to take a side.
class WaiterCount
{
public:
    explicit WaiterCount(std::atomic<int>& count) : count(count) { count.fetch_add(1, std::memory_order_relaxed); }
    ~WaiterCount() { count.fetch_sub(1, std::memory_order_relaxed); }
    WaiterCount(const WaiterCount&) = delete;
    WaiterCount& operator=(const WaiterCount&) = delete;

private:
    std::atomic<int>& count;
};
} // namespace

uint64_t modelWriteHoldCount()
{
    return writeHolds.load();
}

SymbolsLockState::SymbolsLockState()
    : readSide(*this)
    , writeSide(*this)
    , serializeSide(*this)
    , roomMutex(true)
    , shutdownGate(true)
{
}

SymbolsLockState::~SymbolsLockState() = default;

// Infinite is never counted down. On the user-interface thread a timeout of 25 is tried as 10, 10
// and 5; a timeout of 0 still makes one attempt. Cancelling is tested after the attempt, so a side
// that is free is still taken.
template <class TryFor>
bool SymbolsLockState::waitPumping(uint32_t timeout, TryFor tryFor, bool stopOnCancel)
{
    const bool ui = MessageLayer::isUiThread();
    const uint32_t slice = ui ? 10u : uint32_t(WorkerSliceMs);
    uint32_t remaining = timeout;
    for (;;) {
        uint32_t s = slice;
        if (remaining != Infinite) {
            if (remaining < s) {
                s = remaining;
                remaining = 0;
            } else {
                remaining -= s;
            }
        }
        if (tryFor(int64_t(s)))
            return true;
        if (ui)
            MessageLayer::serveSendQueue(); // a worker holding the model may be sending to us
        if (stopOnCancel && cancelled.load())
            return false;
        if (remaining == 0)
            return false;
    }
}

bool SymbolsLockState::lockExclusive(uint32_t timeout, bool stopOnCancel)
{
    // A thread that holds the write side takes it again by counting: it already went past
    // the turnstile and the readers' room, and waits on nothing.
    if (writeSide.isHeldByCurrentThread()) {
        ++writeSide.depth;
        return true;
    }
    // Created after the re-entrant case, so a nested hold never shows up as a waiter.
    const WaiterCount waiting(waiters);
    if (!waitPumping(timeout, [this](int64_t ms) { return turnstile.tryLockFor(ms); }, stopOnCancel))
        return false;
    if (!waitPumping(timeout, [this](int64_t ms) { return roomMutex.tryAcquire(ms); }, stopOnCancel)) {
        turnstile.unlock();
        return false;
    }
    if (!waitPumping(timeout, [this](int64_t ms) { return writeSide.inner.tryLockFor(ms); }, stopOnCancel)) {
        roomMutex.release();
        turnstile.unlock();
        return false;
    }
    // The room is needed only to see the readers out; from here the turnstile, kept until the last
    // Unlock, bars new ones.
    roomMutex.release();
    writeSide.ownerThread.store(std::this_thread::get_id());
    writeSide.depth = 1;
    writeHolds.fetch_add(1);
    return true;
}

bool SymbolsLockState::WriteMutex::Lock(uint32_t timeout)
{
    // Tested before the holder check, so after cancelling even a nested Lock by the holder fails.
    if (owner.cancelled.load())
        return false;
    return owner.lockExclusive(timeout, true);
}

bool SymbolsLockState::WriteMutex::isHeldByCurrentThread() const
{
    return ownerThread.load() == std::this_thread::get_id();
}

bool SymbolsLockState::WriteMutex::Unlock()
{
    // Releasing what this thread does not hold fails instead of corrupting the mutex.
    if (!isHeldByCurrentThread() || depth <= 0)
        return false;
    if (--depth > 0)
        return true; // an outer hold of this thread goes on
    // Cleared while the mutex is still held; later, it could wipe out the id the next writer has
    // stored.
    ownerThread.store(std::thread::id());
    owner.turnstile.unlock();
    inner.unlock();
    return true;
}

bool SymbolsLockState::SerializeSemaphore::Lock(uint32_t timeout)
{
    if (owner.cancelled.load())
        return false;
    if (!owner.waitPumping(timeout, [this](int64_t ms) { return inner.tryAcquire(ms); }, true))
        return false;
    // Opened only once the semaphore is held, so a failed Lock leaves no Delta behind.
    beginDelta();
    return true;
}

bool SymbolsLockState::SerializeSemaphore::Unlock()
{
    // Published before the release, so the next modification cannot start over it.
    publishDelta();
    inner.release();
    return true;
}

bool SymbolsLockState::ReadSemaphore::Lock(uint32_t timeout)
{
    if (owner.cancelled.load())
        return false;
    const WaiterCount waiting(owner.waiters);
    if (!owner.waitPumping(timeout, [this](int64_t ms) { return owner.turnstile.tryLockFor(ms); }, true))
        return false;
    bool first;
    {
        std::lock_guard<std::mutex> guard(owner.readerCountGuard);
        first = owner.readerCount++ == 0;
    }
    // The wait needs no timeout: writers give the room back before they leave the turnstile, and
    // the last reader releases it together with the count.
    if (first && !owner.waitPumping(Infinite, [this](int64_t ms) { return owner.roomMutex.tryAcquire(ms); }, true)) {
        std::lock_guard<std::mutex> guard(owner.readerCountGuard);
        --owner.readerCount;
        owner.turnstile.unlock();
        return false;
    }
    owner.turnstile.unlock();
    return true;
}

bool SymbolsLockState::ReadSemaphore::Unlock()
{
    std::lock_guard<std::mutex> guard(owner.readerCountGuard);
    if (owner.readerCount <= 0)
        return false;
    if (--owner.readerCount == 0)
        owner.roomMutex.release();
    return true;
}

void SymbolsLockState::shutdown()
{
    // Set first, so that waiting threads give up within a slice and the sides come free.
    cancelled.store(true);
    if (!shutdownGate.tryAcquire(0))
        return;
    // Same order as a modification: serialize side, then write side. Both waits ignore the flag
    // just set, and neither side is released again.
    waitPumping(Infinite, [this](int64_t ms) { return serializeSide.inner.tryAcquire(ms); }, false);
    lockExclusive(Infinite, false);
}

SymbolsLockState::ModificationLock::ModificationLock(SymbolsLockState& s) : state(s)
{
    serialized = state.serializeSide.Lock(Infinite);
    if (serialized)
        locked = state.writeSide.Lock(Infinite);
}

SymbolsLockState::ModificationLock::~ModificationLock()
{
    // Reverse order: the write side is let go before the Delta is published.
    if (locked)
        state.writeSide.Unlock();
    if (serialized)
        state.serializeSide.Unlock();
}

SymbolsLockState& getSymbolsLockState()
{
    static SymbolsLockState state;
    return state;
}
