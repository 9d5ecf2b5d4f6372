#include "platform/ManualResetEvent.h"

#include <chrono>

void ManualResetEvent::set()
{
    // Woken under the lock: a waiter that sees the flag may destroy the event at once, so
    // nothing here may touch it after the lock is released.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = true;
    // Every waiter re-tests the flag; with consumeOnWait the first one takes it.
    m_changed.notify_all();
}

void ManualResetEvent::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = false;
}

bool ManualResetEvent::isSet() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_set;
}

bool ManualResetEvent::wait(qint64 timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto isSet = [this] { return m_set; };
    if (timeoutMs < 0)
        m_changed.wait(lock, isSet);
    else if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSet))
        return false;
    if (m_consumeOnWait)
        m_set = false;
    return true;
}
