#pragma once

#include "platform/BinarySemaphore.h"
#include "platform/RecursiveTimedMutex.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

// The one lock of the code model.
// - The write side is exclusive and re-entrant; every piece of model code takes it,
//   readers included.
// - The serialize side (ownerless, not re-entrant) is taken first by a whole
//   modification; taking it opens a Delta, releasing it publishes that Delta.
// - The read side pairs with the write side; no component takes it.
// Waits on the user-interface thread run in 10 ms slices that serve the message layer's
// sends between them; other threads wait in one call, itself cut into slices that
// re-test the cancelled flag, so that no wait outlives the shutdown.
class SymbolsLockState
{
public:
    static constexpr uint32_t Infinite = 0xFFFFFFFFu;

    class WriteMutex
    {
    public:
        explicit WriteMutex(SymbolsLockState& owner) : owner(owner) {}
        bool Lock(uint32_t timeout = Infinite);
        bool Unlock();

        // Whether the calling thread holds the write side.
        bool isHeldByCurrentThread() const;

    private:
        friend class SymbolsLockState;
        SymbolsLockState& owner;
        RecursiveTimedMutex inner;
        std::atomic<std::thread::id> ownerThread{};
        int depth = 0; // holds of the owning thread, changed by it only; its nested holds are counted here
    };

    class SerializeSemaphore
    {
    public:
        explicit SerializeSemaphore(SymbolsLockState& owner) : owner(owner) {}
        bool Lock(uint32_t timeout = Infinite);
        bool Unlock();

    private:
        friend class SymbolsLockState;
        SymbolsLockState& owner;
        BinarySemaphore inner;
    };

    class ReadSemaphore
    {
    public:
        explicit ReadSemaphore(SymbolsLockState& owner) : owner(owner) {}
        bool Lock(uint32_t timeout = Infinite);
        bool Unlock();

    private:
        SymbolsLockState& owner;
    };

    // Scoped hold of the write side (waits without limit); test isLocked() where the
    // work must not run unlocked.
    class WriteLock
    {
    public:
        explicit WriteLock(SymbolsLockState& state, uint32_t timeout = Infinite) : side(state.writeSide), locked(side.Lock(timeout)) {}
        ~WriteLock() { unlock(); }
        bool isLocked() const { return locked; }
        void unlock()
        {
            if (locked)
                side.Unlock();
            locked = false;
        }
        // Takes the write side again after unlock(); true when held.
        bool relock(uint32_t timeout = Infinite)
        {
            if (!locked)
                locked = side.Lock(timeout);
            return locked;
        }
        WriteLock(const WriteLock&) = delete;
        WriteLock& operator=(const WriteLock&) = delete;

    private:
        WriteMutex& side;
        bool locked;
    };

    // Scoped hold of the serialize side and then the write side.
    class ModificationLock
    {
    public:
        explicit ModificationLock(SymbolsLockState& state);
        ~ModificationLock();
        bool isLocked() const { return locked; }
        ModificationLock(const ModificationLock&) = delete;
        ModificationLock& operator=(const ModificationLock&) = delete;

    private:
        SymbolsLockState& state;
        bool serialized = false;
        bool locked = false;
    };

    SymbolsLockState();
    ~SymbolsLockState();

    WriteMutex& writeMutex() { return writeSide; }
    SerializeSemaphore& serializeSemaphore() { return serializeSide; }
    ReadSemaphore& readSemaphore() { return readSide; }

    // The write-side steps without the cancelled test.
    bool lockExclusive(uint32_t timeout) { return lockExclusive(timeout, false); }
    // Sets the cancelled flag and takes both sides for good; later Lock calls fail at once.
    void shutdown();
    bool isCancelled() const { return cancelled.load(); }
    // Whether another thread is waiting for the write or the read side: a long holder gives
    // the lock up between its steps only then.
    bool hasWaiters() const { return waiters.load(std::memory_order_relaxed) > 0; }

    // Slice of the waits on other threads; the cancelled flag is re-tested between slices.
    static constexpr int64_t WorkerSliceMs = 100;

private:
    bool lockExclusive(uint32_t timeout, bool stopOnCancel);
    template <class TryFor>
    bool waitPumping(uint32_t timeout, TryFor tryFor, bool stopOnCancel);

    ReadSemaphore readSide;
    WriteMutex writeSide;
    SerializeSemaphore serializeSide;
    std::mutex readerCountGuard;
    int32_t readerCount = 0;
    std::atomic<bool> cancelled{false};
    std::atomic<int> waiters{0}; // threads inside a write- or read-side Lock, not yet through
    RecursiveTimedMutex turnstile;
    BinarySemaphore roomMutex; // ownerless: the last reader may release what the first took
    BinarySemaphore shutdownGate;
};

// The model's lock state, one for the process.
SymbolsLockState& getSymbolsLockState();
