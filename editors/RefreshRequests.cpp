/*
 * Tracks refresh work with three growing numbers, where rebuilt never exceeds checked and checked
 * never exceeds requested. The gaps between them give the published state, so each change of a
 * number is followed by publish().
 */
#include "editors/RefreshRequests.h"

#include "assist/EditorAutoCodeCompletion.h"

#include <algorithm>

RefreshRequests::RefreshRequests(std::atomic<int>& stateMirror) : m_state(stateMirror)
{
    publish();
}

// Callers hold the mutex, except the constructor. Ready wins over pending: with 3 requested, 2
// checked and 1 rebuilt the state is ready, and pending once takeReady() has run.
void RefreshRequests::publish()
{
    if (m_checked > m_rebuilt)
        m_state = EditorAutoCodeCompletion::RequestReady;
    else if (m_requested > m_checked)
        m_state = EditorAutoCodeCompletion::RequestPending;
    else
        m_state = EditorAutoCodeCompletion::RequestNone;
}

void RefreshRequests::request()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_requested;
    publish();
}

void RefreshRequests::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A task still running began with a number no higher than this, so its completion cannot bring
    // an old result back.
    m_checked = m_rebuilt = m_requested;
    publish();
}

bool RefreshRequests::isUnserved() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requested > m_checked && m_tasks == 0;
}

bool RefreshRequests::takeReady()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_checked <= m_rebuilt)
        return false;
    m_rebuilt = m_checked;
    publish();
    return true;
}

void RefreshRequests::requestFollowUp()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A new request, even when one is open: the open one may be served by a check that began
    // before what made this rebuild fall short.
    ++m_requested;
    publish();
}

RefreshRequests::Task::Task(RefreshRequests& requests) : requests(requests)
{
    std::lock_guard<std::mutex> lock(requests.m_mutex);
    ++requests.m_tasks;
}

RefreshRequests::Task::~Task()
{
    std::lock_guard<std::mutex> lock(requests.m_mutex);
    --requests.m_tasks;
}

uint64_t RefreshRequests::Task::begin()
{
    std::lock_guard<std::mutex> lock(requests.m_mutex);
    // With 0, a later complete() changes nothing.
    serving = requests.m_requested > requests.m_checked ? requests.m_requested : 0;
    return serving;
}

void RefreshRequests::Task::complete()
{
    std::lock_guard<std::mutex> lock(requests.m_mutex);
    // Tasks may end out of order: if 5 is complete before 4, the number stays 5.
    requests.m_checked = std::max(requests.m_checked, serving);
    requests.publish();
}
