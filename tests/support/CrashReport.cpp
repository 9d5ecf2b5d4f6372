/*
 * Turns a fatal signal into a written report and then lets the signal end the process.
 * installCrashReport prepares the path, the alternate stack and the handlers up front, and onCrash
 * reads them back from globals, since a handler receives only the signal number. The report goes
 * from cheap to costly: a header, the crashing thread's backtrace, then gdb, so the early parts
 * are already written if gdb fails or stalls.
 */
#include "CrashReport.h"

#include <gtest/gtest.h>

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr int kSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };
// Stays empty when no folder is named, and onCrash then reports to standard error alone.
char g_reportPath[1024];
char g_altStack[1 << 16];

void writeBoth(int fd, const char* text)
{
    const size_t n = std::strlen(text);
    if (write(STDERR_FILENO, text, n) < 0) { }
    if (fd >= 0 && write(fd, text, n) < 0) { }
}

// The stacks of every thread, read by gdb attached from a child process; the crashing
// process waits in its handler meanwhile.
void runGdb(int fd)
{
    char pid[32];
    std::snprintf(pid, sizeof pid, "%d", int(getpid()));
    // Where the kernel lets only ancestors trace a process, gdb, being a child, could not attach
    // without this.
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    const pid_t child = fork();
    if (child == 0) {
        if (fd >= 0)
            dup2(fd, STDOUT_FILENO);
        else
            dup2(STDERR_FILENO, STDOUT_FILENO);
        execlp("gdb", "gdb", "-batch", "-nx", "-p", pid, "-ex", "set pagination off", "-ex",
               "thread apply all bt 40", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child > 0) {
        int status = 0;
        // WNOHANG returns 0 while gdb still runs, so the wait lasts at most 600 × 100 ms, about a
        // minute.
        for (int waited = 0; waited < 600 && waitpid(child, &status, WNOHANG) == 0; ++waited)
            usleep(100000);
    }
}

void onCrash(int signal)
{
    int fd = -1;
    if (g_reportPath[0])
        fd = open(g_reportPath, O_WRONLY | O_CREAT | O_APPEND, 0644);
    char head[1024];
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::snprintf(head, sizeof head, "\n*** signal %d (%s) in %s.%s, process %d\n", signal, strsignal(signal),
                  test ? test->test_suite_name() : "?", test ? test->name() : "?", int(getpid()));
    writeBoth(fd, head);
    void* frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    if (fd >= 0)
        backtrace_symbols_fd(frames, count, fd);
    if (fd >= 0 && std::getenv("QUENDRAIL_CRASH_DIR"))
        runGdb(fd);
    if (fd >= 0)
        close(fd);
    // The default action follows (the handler was reset): the test ends with the signal.
    raise(signal);
}

} // namespace

void installCrashReport()
{
    if (const char* dir = std::getenv("QUENDRAIL_CRASH_DIR"); dir && *dir)
        std::snprintf(g_reportPath, sizeof g_reportPath, "%s/crash-%d-%ld.txt", dir, int(getpid()), long(std::time(nullptr)));
    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    // The alternate stack belongs to the calling thread only; it lets the handler run there after
    // a stack overflow.
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = onCrash;
    // SA_RESETHAND makes the raise in onCrash reach the default action instead of entering the
    // handler again.
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals)
        sigaction(s, &action, nullptr);
}
