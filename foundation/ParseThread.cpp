/*
 * Wraps a pthread so that it is joined once: the running flag tells whether a join is still owed,
 * and moving hands that duty over.
 */
#include "foundation/ParseThread.h"

#include <utility>

// thread must stay declared before running: its {} initialiser would otherwise clear the handle
// startThread had stored.
ParseThread::ParseThread(std::function<void()> body, std::size_t stackSize)
    : running(startThread(std::move(body), stackSize, false, thread))
{
}

ParseThread::ParseThread(ParseThread&& other) noexcept : thread(other.thread), running(std::exchange(other.running, false)) {}

ParseThread& ParseThread::operator=(ParseThread&& other) noexcept
{
    if (this != &other) {
        // The old thread is waited for first, as its handle is about to be overwritten.
        join();
        thread = other.thread;
        running = std::exchange(other.running, false);
    }
    return *this;
}

void ParseThread::join()
{
    if (running) {
        pthread_join(thread, nullptr);
        running = false;
    }
}
