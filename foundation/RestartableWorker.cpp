#include "foundation/RestartableWorker.h"

#include "foundation/KillThreadException.h"
#include "foundation/Log.h"
#include "foundation/ThreadStart.h"
#include "foundation/Throwable.h"
#include "foundation/ThreadsMonitor.h"
#include "platform/WaitWithMessagePump.h"

#include <algorithm>
#include <exception>
#include <thread>

using Lock = std::lock_guard<std::recursive_mutex>;

RestartableWorker::RestartableWorker(Job job, void* owner) : m_job(std::move(job)), m_owner(owner)
{
}

RestartableWorker::~RestartableWorker() = default;

bool RestartableWorker::start(bool force)
{
    if (m_closing.load())
        return false;
    Lock lock(m_mutex);
    // Tested again under the lock: a release between the two would otherwise still see a
    // new run begin, with the job reaching an owner that is closing.
    if (m_closing.load())
        return false;
    if (force)
        m_enabled = true;
    else if (!m_enabled)
        return false;

    bool beginThread = false;
    switch (m_state) {
    case Idle:
        m_state = Started;
        clearForNewRun();
        m_wake.set();
        beginThread = true;
        break;
    case Started:
        m_stop = false;  // a pending stop is withdrawn
        break;
    case Running:
    case Finished:
    case FinishedStopped:
        m_stop = true;
        m_restart = true;
        m_wake.set();
        if (m_state == FinishedStopped)
            m_state = Finished;
        m_done.reset();  // the rerun is pending: a wait must not end before it has run
        break;
    }
    m_completed = false;
    // Jobs parse sources: the thread gets the stack the parser's nesting bound is sized for.
    if (beginThread && !startDetachedThread([this] { threadMain(); })) {
        m_state = Idle;
        m_done.set();
        return false;
    }
    return true;
}

void RestartableWorker::clearForNewRun()
{
    m_stop = false;
    m_restart = false;
    m_completed = false;
    m_done.reset();
}

bool RestartableWorker::requestStop(bool disable)
{
    Lock lock(m_mutex);
    const bool active = (!m_stop && (m_state == Started || m_state == Running)) || m_restart;
    if (m_state != Started && !m_noLinger)
        m_wake.reset();  // a parked thread stays parked
    m_stop = true;
    // A rerun that had not begun is withdrawn: nothing runs any more.
    if (m_restart && (m_state == Finished || m_state == FinishedStopped))
        m_done.set();
    m_restart = false;
    if (m_state == Finished)
        m_state = FinishedStopped;
    if (disable)
        m_enabled = false;
    return active;
}

bool RestartableWorker::isActive()
{
    Lock lock(m_mutex);
    return (!m_stop && (m_state == Started || m_state == Running)) || m_restart;
}

void RestartableWorker::setLingering(bool on)
{
    Lock lock(m_mutex);
    m_noLinger = !on;
    if (!on && (m_state == Finished || m_state == FinishedStopped))
        m_wake.set();
}

void RestartableWorker::setEnabled(bool on)
{
    Lock lock(m_mutex);
    m_enabled = on;
}

bool RestartableWorker::waitDone(qint64 timeoutMs)
{
    {
        Lock lock(m_mutex);
        if (m_state == Idle)
            return true;
    }
    return WaitWithMessagePump(m_done, timeoutMs);
}

void RestartableWorker::release()
{
    {
        Lock lock(m_mutex);
        m_closing = true;
        m_noLinger = true;
        // A rerun asked for before the release must not begin: the owner is going away and
        // the job would run on it.
        if (m_restart) {
            m_restart = false;
            m_stop = true;
            if (m_state == Finished || m_state == FinishedStopped)
                m_done.set();
        }
        if (m_state == Finished || m_state == FinishedStopped)
            m_wake.set();
        if (m_state != Idle) {
            m_releaseWhenDone = true;  // the thread deletes the worker when it ends
            return;
        }
    }
    unregisterFromMonitors();
    dropRef();
}

void RestartableWorker::addRef()
{
    Lock lock(m_mutex);
    ++m_refCount;
}

void RestartableWorker::dropRef()
{
    bool last;
    {
        Lock lock(m_mutex);
        last = --m_refCount == 0;
    }
    if (last)
        delete this;
}

void RestartableWorker::checkKillThread() const
{
    if (m_stop.load(std::memory_order_relaxed))
        throw KillThreadException();
}

RestartableWorker::State RestartableWorker::state()
{
    Lock lock(m_mutex);
    return m_state;
}

bool RestartableWorker::isCompleted()
{
    Lock lock(m_mutex);
    return m_completed;
}

bool RestartableWorker::isEnabled()
{
    Lock lock(m_mutex);
    return m_enabled;
}

bool RestartableWorker::isLingering()
{
    Lock lock(m_mutex);
    return !m_noLinger;
}

void RestartableWorker::setPriority(ThreadPriority::Level priority)
{
    Lock lock(m_mutex);
    m_priority = priority;
}

void RestartableWorker::addMonitor(ThreadsMonitor* monitor)
{
    Lock lock(m_mutex);
    m_monitors.push_back(monitor);
}

void RestartableWorker::forgetMonitor(ThreadsMonitor* monitor)
{
    Lock lock(m_mutex);
    m_monitors.erase(std::remove(m_monitors.begin(), m_monitors.end(), monitor), m_monitors.end());
}

void RestartableWorker::unregisterFromMonitors()
{
    // The monitors' locks are taken only after leaving ours (the monitor's lock comes first).
    std::vector<ThreadsMonitor*> monitors;
    {
        Lock lock(m_mutex);
        monitors.swap(m_monitors);  // once only: a second call must not count down again
    }
    for (auto it = monitors.rbegin(); it != monitors.rend(); ++it)
        (*it)->removeWorker(this);
}

bool RestartableWorker::runJob()
{
    try {
        if (m_job)
            m_job(this);
        return true;
    } catch (const KillThreadException&) {
        return false;
    } catch (Throwable* e) {
        QLOG_ERROR(ThreadSync) << "worker job ended by an uncaught exception object";
        delete e;
    } catch (const char* text) {
        QLOG_ERROR(ThreadSync) << "worker job ended by an uncaught exception: " << text;
    } catch (const std::exception& e) {
        QLOG_ERROR(ThreadSync) << "worker job ended by an uncaught exception: " << e.what();
    } catch (...) {
        QLOG_ERROR(ThreadSync) << "worker job ended by an uncaught exception";
    }
    // An escaping exception would end the process; the run counts as not completed.
    return false;
}

void RestartableWorker::threadMain()
{
    ThreadPriority::Level priority;
    {
        Lock lock(m_mutex);
        priority = m_priority;
    }
    ThreadPriority::setCurrent(priority);
    WaitWithMessagePump(m_wake);

    bool runNow;
    {
        Lock lock(m_mutex);
        runNow = !m_stop;  // a stop before the thread began withdraws the run
        m_state = runNow ? Running : Finished;
    }

    bool releaseWhenDone = false;
    for (;;) {
        if (runNow) {
            const bool ranToEnd = runJob();
            Lock lock(m_mutex);
            if (!m_stop && ranToEnd)
                m_completed = true;
            m_state = Finished;
        }
        runNow = true;

        std::unique_lock<std::recursive_mutex> lock(m_mutex, std::defer_lock);
        for (;;) {
            lock.lock();
            // Under the lock, so a start that comes meanwhile (and resets the event for its
            // rerun) is never overtaken: the done event waits for the rerun's end.
            if (!m_restart)
                m_done.set();
            const bool park = !m_noLinger;
            lock.unlock();
            if (park)
                WaitWithMessagePump(m_wake);
            lock.lock();
            if (m_state == FinishedStopped) {
                m_state = Finished;
                lock.unlock();
                continue;
            }
            break;  // keeping the lock
        }

        if (m_restart && !m_closing.load()) {
            clearForNewRun();
            m_wake.reset();
            m_state = Running;
            continue;  // the lock is left by its guard
        }
        releaseWhenDone = m_releaseWhenDone;
        m_state = Idle;
        break;  // the lock is left here; without releaseWhenDone the worker is the owner's again
    }

    if (releaseWhenDone) {
        unregisterFromMonitors();
        dropRef();
    }
}
