#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <thread>

// A mutex the owning thread may take again (for locks whose holders call back into code that
// takes them), with a timed try so that waits can run in slices. Usable with std::lock_guard.
// Built on a plain mutex and condition variable (not the library's timed mutex, whose timed
// lock the thread checker cannot see).
class RecursiveTimedMutex
{
public:
    void lock() { tryLockFor(-1); }
    void unlock();
    bool try_lock() { return tryLockFor(0); }
    // -1 waits without limit, 0 only tries.
    bool tryLockFor(qint64 timeoutMs);

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    std::thread::id m_owner;
    int m_depth = 0;
};
