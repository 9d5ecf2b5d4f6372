#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

// The hand-over between a Java-family view's requests for a refresh (a check of the current
// text), the refresh tasks that serve them and the idle step that rebuilds the error list from
// a finished check. Every request gets a number; a task serves the newest number it finds when
// it begins, and only a complete check counts it as served. So a request is never lost:
// - a request made while a task checks an older state is served by a later task, even when
//   the idle step rebuilt the older result in between;
// - a request left by a check that ended early (stopped, lines given back) stays unserved,
//   and the re-check starts a task for it without waiting for a newer edit or parse;
// - a rebuild that could not hand its marks over asks for the check that hands them over.
// Everything is changed under one mutex; the request block's refresh state (none, pending,
// ready) mirrors it for the readers that only look.
class RefreshRequests
{
public:
    explicit RefreshRequests(std::atomic<int>& stateMirror);

    // A newer edit, parse or model change wants a check (user-interface thread).
    void request();
    // Forgets every request and result (the view is set up again).
    void reset();
    // A request no task has served and none is on its way to: the re-check starts one.
    bool isUnserved() const;
    // Whether a finished check waits for its rebuild; takes it (user-interface thread).
    bool takeReady();
    // The rebuild could not hand its marks over: a check must follow, whose rebuild does.
    void requestFollowUp();

    // A refresh task from its start to its end (counted, so that the re-check knows one is on
    // its way); begin() gives the request it serves, 0 when every request is served.
    class Task
    {
    public:
        explicit Task(RefreshRequests& requests);
        ~Task();
        uint64_t begin();
        // The check of the run is complete: every request up to the one begun is served.
        void complete();
        Task(const Task&) = delete;
        Task& operator=(const Task&) = delete;

    private:
        RefreshRequests& requests;
        uint64_t serving = 0;
    };

private:
    void publish();

    mutable std::mutex m_mutex;
    std::atomic<int>& m_state;
    uint64_t m_requested = 0; // the newest request
    uint64_t m_checked = 0;   // the newest request a complete check served
    uint64_t m_rebuilt = 0;   // the newest served request whose result was rebuilt
    int m_tasks = 0;          // refresh tasks started and not ended
};
