/*
 * Keeps a count of live threads and a list of workers under one lock, so that a stop can reach the
 * workers and wait for the count to fall to zero. Entering raises the count and clears the event;
 * leaving lowers it, and the last one out sets the event. stopThreading marks the stop and asks
 * the listed workers under the lock, then waits with it released, since a leaving thread needs it.
 */
#include "foundation/ThreadsMonitor.h"

#include "foundation/Log.h"
#include "foundation/RestartableWorker.h"
#include "platform/ManualResetEvent.h"
#include "platform/MessageLayer.h"
#include "platform/WaitWithMessagePump.h"

#include <algorithm>
#include <mutex>
#include <vector>

struct ThreadsMonitor::State
{
    int liveCount = 0;
    ManualResetEvent allDone;
    std::vector<RestartableWorker*> workers;  // anonymous threads are counted, not listed
    std::mutex lock;
};

ThreadsMonitor::ThreadsMonitor() : m_state(std::make_unique<State>())
{
}

ThreadsMonitor::~ThreadsMonitor()
{
    std::lock_guard<std::mutex> lock(m_state->lock);
    for (RestartableWorker* worker : m_state->workers)
        worker->forgetMonitor(this);
}

bool ThreadsMonitor::enter(RestartableWorker* worker)
{
    std::lock_guard<std::mutex> lock(m_state->lock);
    // stopThreading sets the flag under this same lock, so a thread is either registered before
    // the stop and waited for, or refused here.
    if (m_stopping.load())
        return false;
    if (worker) {
        m_state->workers.push_back(worker);
        worker->addMonitor(this);
    }
    ++m_state->liveCount;
    // The event stays set from an earlier fall to zero, which would end a later wait at once.
    m_state->allDone.reset();
    return true;
}

void ThreadsMonitor::leave()
{
    removeWorker(nullptr);
}

void ThreadsMonitor::removeWorker(RestartableWorker* worker)
{
    bool none;
    {
        std::lock_guard<std::mutex> lock(m_state->lock);
        --m_state->liveCount;
        if (worker) {
            auto& workers = m_state->workers;
            auto it = std::find(workers.begin(), workers.end(), worker);
            if (it != workers.end())
                workers.erase(it);
        }
        none = m_state->liveCount <= 0;
        // Signalled under the lock: the waiter may free the monitor as soon as it sees it.
        if (none)
            m_state->allDone.set();
    }
}

bool ThreadsMonitor::stopThreading(int timeoutMs)
{
    {
        std::lock_guard<std::mutex> lock(m_state->lock);
        // Only the first call sends the requests; retries just wait again.
        if (!m_stopping.load()) {
            m_stopping = true;
            const auto& workers = m_state->workers;
            for (auto it = workers.rbegin(); it != workers.rend(); ++it)
                (*it)->requestStop(false);
        }
        // The event is set only by a leaving thread, so with none ever entered a wait could not
        // rely on it.
        if (m_state->liveCount <= 0)
            return true;
    }
    QLOG_INFO(ThreadSync) << "stopThreading() wait";
    // On the UI thread the wait serves sends, so a worker that sends while it ends is answered.
    const bool done = WaitWithMessagePump(m_state->allDone, timeoutMs);
    if (done)
        QLOG_INFO(ThreadSync) << "stopThreading() awake";
    else
        QLOG_INFO(ThreadSync) << "stopThreading() wait failed";
    return done;
}

bool ThreadsMonitor::stopThreading(bool untilAllLeft)
{
    if (!untilAllLeft)
        return stopThreading(0);
    // The int 10 selects the timed overload; a bool would call this one again.
    while (!stopThreading(10))
        MessageLayer::serveSendQueue();
    return true;
}

int ThreadsMonitor::liveCount() const
{
    std::lock_guard<std::mutex> lock(m_state->lock);
    return m_state->liveCount;
}
