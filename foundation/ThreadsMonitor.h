#pragma once

#include <QtGlobal>

#include <atomic>
#include <memory>

class RestartableWorker;

// Counts the threads registered with it (workers, or anonymous threads that leave by
// themselves) and stops them all: stopThreading asks every worker to stop and waits until
// each has left. Once stopping, it refuses new registrations. Its lock is always taken before
// a worker's, never the other way round.
class ThreadsMonitor
{
public:
    ThreadsMonitor();
    // The owner stops the threads first (stopThreading(true)); workers still registered are
    // detached so they never reach a monitor that is gone.
    ~ThreadsMonitor();
    ThreadsMonitor(const ThreadsMonitor&) = delete;
    ThreadsMonitor& operator=(const ThreadsMonitor&) = delete;

    // Registers a worker, or with null an anonymous thread about to start (which calls leave()
    // when it ends). False once the monitor is stopping.
    bool enter(RestartableWorker* worker = nullptr);
    // An anonymous thread leaves.
    void leave();

    // First call: mark stopping and ask every worker to stop. Then wait up to timeoutMs for
    // every registered thread to leave; true when none is left.
    bool stopThreading(int timeoutMs);
    // Repeats stopThreading(10) until every thread has left, serving sent messages between
    // tries on the UI thread. With false: one try without waiting.
    bool stopThreading(bool untilAllLeft);

    bool isStopping() const { return m_stopping.load(); }
    int liveCount() const;

private:
    friend class RestartableWorker;
    // A worker leaves (from its release or its thread's end).
    void removeWorker(RestartableWorker* worker);

    struct State;
    std::unique_ptr<State> m_state;
    std::atomic<bool> m_stopping{false};  // read by tasks and engines without the lock
};
