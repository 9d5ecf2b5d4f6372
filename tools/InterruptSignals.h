#pragma once

// The interrupt, terminate and hang-up signals of a command-line tool, taken on the
// user-interface thread: the handler runs from the event loop (any pump of it), once,
// with the signal's number. Without a handler the tool ends at once.
#include <QObject>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/socket.h>
#include <unistd.h>

class InterruptSignals : public QObject
{
public:
    InterruptSignals()
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipe_) != 0)
            return;
        writeEnd() = pipe_[1];
        notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { received(); });
        struct sigaction action = {};
        action.sa_handler = &InterruptSignals::onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signo : kSignals)
            ::sigaction(signo, &action, nullptr);
    }

    ~InterruptSignals() override
    {
        for (int signo : kSignals)
            ::signal(signo, SIG_DFL);
        writeEnd() = -1;
        if (pipe_[0] >= 0) {
            ::close(pipe_[0]);
            ::close(pipe_[1]);
        }
    }

    InterruptSignals(const InterruptSignals&) = delete;
    InterruptSignals& operator=(const InterruptSignals&) = delete;

    // What the tool does before it ends; it ends with 128 + the signal's number.
    void setHandler(std::function<void(int)> handler) { handler_ = std::move(handler); }

    static constexpr int kSignals[] = { SIGINT, SIGTERM, SIGHUP };

private:
    static int& writeEnd()
    {
        static int fd = -1;
        return fd;
    }

    static void onSignal(int signo)
    {
        const int fd = writeEnd();
        if (fd < 0)
            _exit(128 + signo);
        const unsigned char byte = static_cast<unsigned char>(signo);
        const ssize_t written = ::write(fd, &byte, 1);
        (void)written;
    }

    void received()
    {
        unsigned char byte = 0;
        if (::read(pipe_[0], &byte, 1) != 1 || handling_)
            return;
        // Later signals find the tool on its way out already.
        handling_ = true;
        if (handler_)
            handler_(byte);
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(128 + byte);
    }

    int pipe_[2] = { -1, -1 };
    QSocketNotifier* notifier_ = nullptr;
    std::function<void(int)> handler_;
    bool handling_ = false;
};
