/*
 * Sets and reads the nice value of the calling thread alone, by its kernel thread id.
 */
#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace {
id_t currentThreadId()
{
    return static_cast<id_t>(::syscall(SYS_gettid));
}
} // namespace

bool ThreadPriority::setCurrent(Level level)
{
    return ::setpriority(PRIO_PROCESS, currentThreadId(), static_cast<int>(level)) == 0;
}

int ThreadPriority::currentNice()
{
    // -1 is also a valid nice value, so errno tells a failure apart.
    errno = 0;
    return ::getpriority(PRIO_PROCESS, currentThreadId());
}
