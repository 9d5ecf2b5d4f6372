/*
 * Accepts one connection per object and cuts its byte stream back into packets by the length field
 * in each header. The constructor opens the port and starts the thread; from then on run() does
 * the reading, logs each decoded command and calls the responder, which answers through write() or
 * writePacket(). The log is shared with the test's thread, so a mutex guards it. The destructor
 * raises stop_, which the polling loops notice, and joins the thread before closing the sockets.
 */
#pragma once

// A scripted debuggee side of a JDWP connection on a loopback port, run on a thread of its
// own so that the engine under test can block in its waits. It answers the handshake, then
// hands every command packet it reads to the test's responder, which writes raw bytes back.
#include "rundebug/jdwp/JdwpPacket.h"

#include <QByteArray>
#include <QtEndian>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class FakeJdwpPeer
{
public:
    using Responder = std::function<void(FakeJdwpPeer& peer, const jdwp::JdwpPacket& command)>;

    explicit FakeJdwpPeer(Responder responder, QByteArray handshakeAnswer = "JDWP-Handshake")
        : responder_(std::move(responder)), handshakeAnswer_(std::move(handshakeAnswer))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname() reads back which one.
        addr.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 4);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last: the socket is listening by now, and mutex_ and received_, declared after
        // thread_, exist before run() uses them.
        thread_ = std::thread([this] { run(); });
    }

    ~FakeJdwpPeer()
    {
        stop_ = true;
        // Also waits for a responder that is still running, so one that never returns would hang
        // the test here.
        thread_.join();
        if (conn_ >= 0)
            ::close(conn_);
        ::close(listener_);
    }

    int port() const { return port_; }

    // Writes bytes to the engine (on the peer's thread, from inside the responder).
    void write(const QByteArray& bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            // send() may take only part of the bytes, so the loop goes on from done. MSG_NOSIGNAL
            // makes a connection closed by the engine an error return instead of a SIGPIPE that
            // would end the test program.
            const ssize_t n = ::send(conn_, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (n <= 0)
                return;
            done += n;
        }
    }
    void writePacket(const jdwp::JdwpPacket& packet) { write(packet.serialize()); }
    void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    // Ends the connection from the debuggee's side.
    void hangUp() { ::shutdown(conn_, SHUT_RDWR); }

    // Returns a copy, which the caller can walk while the thread appends more.
    std::vector<jdwp::JdwpPacket> received()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

private:
    bool readExactly(char* out, qsizetype n)
    {
        qsizetype got = 0;
        while (got < n) {
            pollfd p{conn_, POLLIN, 0};
            // Waits at most 50 ms at a time so that stop_ is seen even when the engine sends
            // nothing.
            const int r = ::poll(&p, 1, 50);
            if (stop_)
                return false;
            if (r <= 0)
                continue;
            const ssize_t k = ::recv(conn_, out + got, size_t(n - got), 0);
            if (k <= 0)
                return false;
            got += k;
        }
        return true;
    }

    void run()
    {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                conn_ = ::accept(listener_, nullptr, nullptr);
                break;
            }
        }
        // Still -1 when the peer was stopped before an engine connected.
        if (conn_ < 0)
            return;
        int one = 1;
        ::setsockopt(conn_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // The length of "JDWP-Handshake"; the bytes received are not compared with it.
        char hs[14];
        if (!readExactly(hs, 14))
            return;
        write(handshakeAnswer_);
        for (;;) {
            char header[11];
            if (!readExactly(header, 11))
                return;
            const quint32 length = qFromBigEndian<quint32>(header);
            QByteArray packet(header, 11);
            // The length counts the 11 header bytes too: 15 leaves a body of 4, and 11 means no
            // body.
            if (length > 11) {
                QByteArray body(qsizetype(length - 11), '\0');
                if (!readExactly(body.data(), body.size()))
                    return;
                packet += body;
            }
            const jdwp::JdwpPacket command = jdwp::JdwpPacket::decode(packet.constData(), packet.size());
            {
                std::lock_guard<std::mutex> lock(mutex_);
                received_.push_back(command);
            }
            // Called with mutex_ released, so a responder may call received(), which already
            // includes this command.
            responder_(*this, command);
        }
    }

    Responder responder_;
    QByteArray handshakeAnswer_;
    int listener_ = -1;
    int conn_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<jdwp::JdwpPacket> received_;
};
