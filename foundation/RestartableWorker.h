#pragma once

#include "foundation/RefCount.h"
#include "platform/AutoResetEvent.h"
#include "platform/ManualResetEvent.h"
#include "platform/ThreadPriority.h"

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

class ThreadsMonitor;

// Runs one background job on a thread of its own: start, restart while running (the job sees
// its stop flag, ends through KillThreadException and runs again on the same thread), stop,
// park ("lingering": the thread waits after a run instead of ending) and release.
//
// Its lifetime is its own reference count, changed under its lock, because the owner and the
// worker's thread drop references from different threads: the owner's release() lets the
// thread delete the worker when it ends. Do not hold a worker in a RefCount.
class RestartableWorker : public antlr_improved::RefObject
{
public:
    using Job = std::function<void(RestartableWorker*)>;

    enum State : quint32 {
        Idle = 0,            // no thread
        Started = 1,         // thread begun, job not yet running
        Running = 2,
        Finished = 3,        // thread still alive (parked or about to end)
        FinishedStopped = 4  // finished and asked to stop while parked
    };

    // Count 1, enabled, not lingering, below-normal priority.
    RestartableWorker(Job job, void* owner);

    void* owner() const { return m_owner; }

    // Starts the job, or asks a running or finished job to stop and run again. False when the
    // worker is closing, or disabled and not forced (force enables it again).
    bool start(bool force = false);
    // Asks the job to end; with disable, further starts without force are refused.
    // Returns whether a run was active. Does not wait.
    bool requestStop(bool disable = false);
    bool isActive();
    // On: after a run the thread parks until it is woken. Off: a parked thread ends.
    void setLingering(bool on);
    void setEnabled(bool on = true);
    // Waits (pumping sends on the UI thread) until the current run has finished; at once when idle.
    bool waitDone(qint64 timeoutMs = -1);
    // The owner's final release: no more starts; the worker is deleted now when idle, else by
    // its thread when it ends.
    void release();

    // Extra references (under the lock); the one dropping the last deletes the worker.
    void addRef();
    void dropRef();

    // The flag the job's parsers watch (one of their stop flags).
    const std::atomic<bool>* stopFlag() const { return &m_stop; }
    bool isStopRequested() const { return m_stop.load(std::memory_order_relaxed); }
    // For jobs that poll: throws KillThreadException when the stop flag is set.
    void checkKillThread() const;

    State state();
    bool isCompleted();
    bool isEnabled();
    bool isLingering();
    bool isClosing() const { return m_closing.load(); }
    // Priority of the next thread begun.
    void setPriority(ThreadPriority::Level priority);

    // The worker's lock, for owners that change several flags together.
    std::recursive_mutex& mutex() { return m_mutex; }

protected:
    ~RestartableWorker() override;

private:
    friend class ThreadsMonitor;

    void addMonitor(ThreadsMonitor* monitor);
    void forgetMonitor(ThreadsMonitor* monitor);
    void unregisterFromMonitors();
    void threadMain();
    // Under the lock, before a run begins.
    void clearForNewRun();
    // Runs the job once; false when it was killed or failed.
    bool runJob();

    int m_refCount = 1;
    std::vector<ThreadsMonitor*> m_monitors;
    std::recursive_mutex m_mutex;
    AutoResetEvent m_wake;
    ManualResetEvent m_done;
    State m_state = Idle;
    std::atomic<bool> m_stop{false};  // written under the lock, read by parsers without it
    bool m_restart = false;
    bool m_completed = false;
    bool m_releaseWhenDone = false;
    bool m_enabled = true;
    bool m_noLinger = true;
    std::atomic<bool> m_closing{false};  // start() reads it before taking the lock
    Job m_job;
    void* m_owner;
    ThreadPriority::Level m_priority = ThreadPriority::BelowNormal;
};
