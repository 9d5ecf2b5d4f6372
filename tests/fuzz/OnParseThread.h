#pragma once

// The fuzz targets run each input on a thread with the stack the program gives its parse
// threads, as the program parses and walks: the main thread's stack is smaller, and a crash
// there would be no fault of the program. One such thread serves the whole run: starting a
// thread per input (and, in the sanitizer builds, clearing the shadow of its large stack when
// it ends) would cost more than most inputs' parse.

#include "foundation/ParseThread.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>

class FuzzParseThread
{
public:
    FuzzParseThread() : thread([this] { serve(); })
    {
        if (!thread.started()) {
            std::fputs("the parse thread could not be started\n", stderr);
            std::abort();
        }
    }
    ~FuzzParseThread()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            quitting = true;
        }
        wake.notify_all();
        thread.join();
    }
    FuzzParseThread(const FuzzParseThread&) = delete;
    FuzzParseThread& operator=(const FuzzParseThread&) = delete;

    // Runs body on the parse thread and waits for it to end.
    void run(std::function<void()> body)
    {
        std::unique_lock<std::mutex> lock(mutex);
        job = std::move(body);
        wake.notify_all();
        wake.wait(lock, [this] { return !job; });
    }

private:
    void serve()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return quitting || job; });
            if (!job)
                return;
            lock.unlock();
            job();
            lock.lock();
            job = nullptr;
            wake.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::function<void()> job;
    bool quitting = false;
    ParseThread thread; // last: started once the members it uses exist
};

// Runs body on the run's parse thread and waits for it.
inline void runOnParseThread(std::function<void()> body)
{
    static FuzzParseThread parseThread;
    parseThread.run(std::move(body));
}
