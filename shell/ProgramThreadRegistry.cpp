/*
 * Keeps a mutex-guarded list of running threads and, when a project ends, asks that project's
 * threads to finish and waits for them. Threads enter with add() and leave with remove(); stop()
 * learns that they are gone only by polling count().
 */
#include "shell/ProgramThreadRegistry.h"

#include "foundation/Log.h"
#include "platform/ManualResetEvent.h"
#include "platform/WaitWithMessagePump.h"

#include <vector>

void ProgramThreadRegistry::add(quint64 id, const AdmProject* owner, std::function<void()> requestStop)
{
    QLOG_INFO(ThreadSync) << "starting VemtoWinThread " << id;
    std::lock_guard<std::mutex> lock(m_lock);
    m_threads.append(Entry{id, owner, std::move(requestStop)});
}

void ProgramThreadRegistry::remove(quint64 id)
{
    QLOG_INFO(ThreadSync) << "ending VemtoWinThread " << id;
    std::lock_guard<std::mutex> lock(m_lock);
    for (int i = 0; i < m_threads.size(); ++i)
        if (m_threads[i].id == id) {
            m_threads.removeAt(i);
            return;
        }
}

int ProgramThreadRegistry::count(const AdmProject* owner)
{
    std::lock_guard<std::mutex> lock(m_lock);
    int n = 0;
    for (const Entry& t : m_threads)
        if (t.owner == owner)
            ++n;
    return n;
}

void ProgramThreadRegistry::stop(const AdmProject* owner)
{
    std::vector<std::function<void()>> requests;
    {
        // The callbacks are copied, so an entry removed meanwhile does not take away the function
        // being run.
        std::lock_guard<std::mutex> lock(m_lock);
        for (const Entry& t : m_threads)
            if (t.owner == owner && t.requestStop)
                requests.push_back(t.requestStop);
    }
    // Outside the lock: a thread may unregister while it is asked.
    for (const auto& request : requests)
        request();
    // Nothing sets this event: each wait is just a pause of 20 that pumps messages, repeated at
    // most 100 times.
    ManualResetEvent never;
    for (int slice = 0; slice < 100 && count(owner) > 0; ++slice)
        WaitWithMessagePump(never, 20);
    // Taken only after the loop, because count() locks the same non-recursive mutex.
    std::lock_guard<std::mutex> lock(m_lock);
    for (const Entry& t : m_threads)
        if (t.owner == owner)
            QLOG_WARNING(ThreadSync) << "VemtoWinThread " << t.id << " did not end with its project";
}
