/*
 * Ownership is a thread id and a depth, guarded by a plain mutex held just for the bookkeeping;
 * the lock is free when the depth is 0.
 */
#include "platform/RecursiveTimedMutex.h"

#include <chrono>

bool RecursiveTimedMutex::tryLockFor(qint64 timeoutMs)
{
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_depth > 0 && m_owner == me) {
        ++m_depth;
        return true;
    }
    const auto isFree = [this] { return m_depth == 0; };
    if (timeoutMs < 0)
        m_released.wait(lock, isFree);
    else if (!m_released.wait_for(lock, std::chrono::milliseconds(timeoutMs), isFree))
        return false;
    m_owner = me;
    m_depth = 1;
    return true;
}

void RecursiveTimedMutex::unlock()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_depth == 0 || m_owner != std::this_thread::get_id())
            return;  // not held by this thread: nothing to give back
        // After two locks by one thread the depth is 2: the first unlock leaves 1 and wakes
        // nobody.
        if (--m_depth > 0)
            return;
        m_owner = std::thread::id();
    }
    m_released.notify_one();
}
