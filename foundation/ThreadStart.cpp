/*
 * Runs a callable on a POSIX thread with a chosen stack size, handing it over as a heap copy that
 * the new thread frees.
 */
#include "foundation/ThreadStart.h"

#include <memory>

namespace {

void* runBody(void* argument)
{
    // Takes ownership, so the body and its captures are destroyed on this thread after the run.
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(argument));
    (*body)();
    return nullptr;
}

} // namespace

bool startThread(std::function<void()> body, std::size_t stackSize, bool detached, pthread_t& thread)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_attr_setdetachstate(&attributes, detached ? PTHREAD_CREATE_DETACHED : PTHREAD_CREATE_JOINABLE);
    pthread_attr_setstacksize(&attributes, stackSize);
    auto* argument = new std::function<void()>(std::move(body));
    const bool started = pthread_create(&thread, &attributes, &runBody, argument) == 0;
    pthread_attr_destroy(&attributes);
    // runBody never got the copy, so it is still owned here.
    if (!started)
        delete argument;
    return started;
}

bool startDetachedThread(std::function<void()> body, std::size_t stackSize)
{
    pthread_t thread;
    return startThread(std::move(body), stackSize, true, thread);
}
