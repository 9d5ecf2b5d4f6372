#pragma once

#include "platform/AutoResetEvent.h"

#include <QtGlobal>

// A lock without an owner: any thread may release what another thread took (the serialize
// side of the code-model lock is taken by one thread and given back by another).
// "Available" is a set auto-reset event: one taker consumes it, a release sets it again.
class BinarySemaphore
{
public:
    explicit BinarySemaphore(bool available = true) : m_available(available) {}

    void acquire() { m_available.wait(-1); }
    // -1 waits without limit, 0 only tries. True when taken.
    bool tryAcquire(qint64 timeoutMs = 0) { return m_available.wait(timeoutMs); }
    // Makes it available again; releasing an available semaphore leaves it available.
    void release() { m_available.set(); }
    bool isAvailable() const { return m_available.isSet(); }

private:
    AutoResetEvent m_available;
};
