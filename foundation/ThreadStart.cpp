#include "foundation/ThreadStart.h"

#include <pthread.h>

#include <memory>

namespace {

void* runBody(void* argument)
{
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(argument));
    (*body)();
    return nullptr;
}

} // namespace

bool startDetachedThread(std::function<void()> body, std::size_t stackSize)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, stackSize);
    auto* argument = new std::function<void()>(std::move(body));
    pthread_t thread;
    const bool started = pthread_create(&thread, &attributes, &runBody, argument) == 0;
    pthread_attr_destroy(&attributes);
    if (!started)
        delete argument;
    return started;
}
