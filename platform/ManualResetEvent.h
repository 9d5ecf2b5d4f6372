#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

// An event that stays set until it is reset: every waiter wakes while it is set.
class ManualResetEvent
{
public:
    explicit ManualResetEvent(bool initiallySet = false) : ManualResetEvent(initiallySet, false) {}

    void set();
    void reset();
    bool isSet() const;
    // Waits until the event is set; -1 without limit, 0 only tests. True when set.
    bool wait(qint64 timeoutMs = -1);

protected:
    // With consumeOnWait a successful wait clears the event again (AutoResetEvent).
    ManualResetEvent(bool initiallySet, bool consumeOnWait) : m_set(initiallySet), m_consumeOnWait(consumeOnWait) {}

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set;
    const bool m_consumeOnWait;
};
