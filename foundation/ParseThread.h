#pragma once

#include "foundation/ThreadStart.h"

#include <pthread.h>

#include <cstddef>
#include <functional>

// A joinable thread on a stack of a given size, the parse threads' by default: for the workers
// whose owner waits for them to end (a plain std::thread gets the system's default stack,
// which a deep parse or walk of a tree may exhaust). Joined at the latest by its destructor.
class ParseThread
{
public:
    ParseThread() = default;
    // Starts body; started() is false when the system refused the thread (body is then not run).
    explicit ParseThread(std::function<void()> body, std::size_t stackSize = ParseThreadStack);
    ~ParseThread() { join(); }
    ParseThread(ParseThread&& other) noexcept;
    ParseThread& operator=(ParseThread&& other) noexcept;
    ParseThread(const ParseThread&) = delete;
    ParseThread& operator=(const ParseThread&) = delete;

    bool started() const { return running; }
    // Waits for the body to end; nothing for a thread not started or joined already.
    void join();

private:
    pthread_t thread{};
    bool running = false;
};
