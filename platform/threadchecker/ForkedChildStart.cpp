// Built into every program of a thread-checker build, and only there (see the top-level
// CMakeLists.txt).
//
// Qt starts a child process with clone(CLONE_VM | CLONE_VFORK): until it calls exec, the
// child runs on the parent's memory. The thread checker's runtime does not watch clone, so
// the calls the child makes before exec (signal, chdir, dup2, close) run the checker's hooks
// on the parent's own checker state, and from then on the checker sees the parent's locks
// wrongly: data handed over under a mutex is reported as a race. Here such a start becomes a
// fork the checker knows: the child runs the same function and exits with its result, and
// the process file descriptor the caller asked for is opened on the new process. Every other
// use of clone goes on to the C library's.

#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <dlfcn.h>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef CLONE_PIDFD
#define CLONE_PIDFD 0x00001000
#endif

namespace {

using CloneFunction = int (*)(int (*)(void*), void*, int, void*, ...);

// A start that only waits for the child's exec: new memory and the exit signal, nothing shared.
bool isProcessStart(int flags)
{
    const int vforkStart = CLONE_VM | CLONE_VFORK;
    if ((flags & vforkStart) != vforkStart)
        return false;
    const int known = vforkStart | CLONE_PIDFD | CSIGNAL;
    return (flags & ~known) == 0 && (flags & CSIGNAL) == SIGCHLD;
}

int startAsFork(int (*childFunction)(void*), int flags, void* argument, pid_t* parentSlot)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(childFunction(argument));
    if (pid < 0)
        return -1;
    if (flags & CLONE_PIDFD) {
        const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
        if (pidfd < 0) {
            const int error = errno;
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            errno = error;
            return -1;
        }
        *reinterpret_cast<int*>(parentSlot) = pidfd;
    }
    return pid;
}

} // namespace

extern "C" int clone(int (*childFunction)(void*), void* stack, int flags, void* argument, ...)
{
    va_list rest;
    va_start(rest, argument);
    pid_t* parentSlot = va_arg(rest, pid_t*);
    void* threadStorage = va_arg(rest, void*);
    pid_t* childSlot = va_arg(rest, pid_t*);
    va_end(rest);

    if (isProcessStart(flags))
        return startAsFork(childFunction, flags, argument, parentSlot);

    static const auto next = reinterpret_cast<CloneFunction>(dlsym(RTLD_NEXT, "clone"));
    if (!next) {
        errno = ENOSYS;
        return -1;
    }
    return next(childFunction, stack, flags, argument, parentSlot, threadStorage, childSlot);
}
