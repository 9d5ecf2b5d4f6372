/*
 * Answers HTTP requests for a test from one background thread, one connection at a time. The
 * constructor opens the listening socket and starts that thread. For each connection the thread
 * reads the request's head, counts it, waits while answers are held, then sends what the responder
 * returns and closes. The test's thread and the server's meet at one mutex and two condition
 * variables, one telling of a counted request, the other of a release.
 */
#pragma once

// A small HTTP server of a test's own on a free port of 127.0.0.1, serving on a thread of its
// own until it goes.

#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// A small HTTP server on a free loopback port; `respond` answers each request (method, path)
// with the raw bytes to send, or holds it while `hold` is set.
class LoopbackServer
{
public:
    using Responder = std::function<std::string(const std::string& method, const std::string& path)>;

    explicit LoopbackServer(Responder responder) : respond(std::move(responder))
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free one; getsockname() below reads back which, for url().
        address.sin_port = 0;
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        // Started last, when the socket listens and the members that serve() uses are constructed.
        thread = std::thread([this] { serve(); });
    }
    ~LoopbackServer()
    {
        // A request still held would keep serve() waiting, and join() below would not return.
        release();
        stopping = true;
        ::shutdown(listener, SHUT_RDWR);
        ::close(listener);
        thread.join();
    }

    // A script's whole answer to a HEAD or GET request.
    static std::string scriptAnswer(const std::string& method, const std::string& lastModified, const std::string& body)
    {
        // Content-Length names the body's size for HEAD too, though no body follows there.
        std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/javascript\r\nLast-Modified: " + lastModified
                           + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
        return method == "HEAD" ? head : head + body;
    }

    QString url(const char* path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(path)); }
    int requests() const { return count.load(); }
    // Requests wait unanswered until release().
    void holdAnswers() { hold = true; }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        hold = false;
        released.notify_all();
    }
    void waitForRequests(int n)
    {
        std::unique_lock<std::mutex> lock(mutex);
        arrived.wait(lock, [&] { return count.load() >= n; });
    }

private:
    void serve()
    {
        while (!stopping) {
            // The next connection is accepted after this one is answered, so while answers are
            // held the count rises by one at most.
            const int client = ::accept(listener, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request;
            char buffer[4096];
            // Reads up to the blank line that ends the head; a request's body is not waited for.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, size_t(n));
            }
            // For "GET /a.js HTTP/1.1" the spaces stand at 3 and 9: method is "GET", path the 9 -
            // 3 - 1 = 5 characters "/a.js".
            const size_t space = request.find(' ');
            const std::string method = request.substr(0, space);
            const std::string path = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
            {
                std::unique_lock<std::mutex> lock(mutex);
                // Counted under the mutex, so waitForRequests() cannot miss the wake between its
                // test and its sleep.
                ++count;
                arrived.notify_all();
                released.wait(lock, [&] { return !hold || stopping; });
            }
            // Runs on the server's thread with the mutex released.
            const std::string reply = respond(method, path);
            ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::shutdown(client, SHUT_RDWR);
            ::close(client);
        }
    }

    Responder respond;
    int listener = -1;
    int port = 0;
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::atomic<int> count{0};
    std::mutex mutex;
    std::condition_variable arrived;
    std::condition_variable released;
    bool hold = false;
};
