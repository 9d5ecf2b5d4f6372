#pragma once

#include "rundebug/jdwp/JdwpPacket.h"

#include <QString>

#include <deque>

namespace jdwp {

// Cuts the received byte stream into packets. Bytes come in chunks of any size; the buffer
// grows as needed and keeps every byte of a packet that is not complete yet, so nothing
// that follows a packet (or the handshake) is ever dropped. Framing is strict: a length
// below the header size or above MaxPacketLength, or a handshake answer that is not
// "JDWP-Handshake", puts the framer into its failed state, in which it takes no more bytes.
class JdwpPacketFramer
{
public:
    // Before the first packet the peer answers the handshake with the same 14 bytes.
    void expectHandshake();
    bool handshakeReceived() const { return handshakeDone_; }

    // Takes received bytes and cuts every complete packet from them. False once failed.
    bool feed(const char* bytes, qsizetype count);
    bool feed(const QByteArray& bytes) { return feed(bytes.constData(), bytes.size()); }

    bool hasPacket() const { return !packets_.empty(); }
    // The oldest complete packet (call only when hasPacket()).
    JdwpPacket takePacket();

    bool failed() const { return !error_.isEmpty(); }
    const QString& error() const { return error_; }
    // Bytes held for a packet that is not complete yet.
    qsizetype pendingBytes() const { return buffer_.size() - start_; }

    void reset();

private:
    void cutPackets();

    QByteArray buffer_;
    qsizetype start_ = 0;
    bool handshakePending_ = false;
    bool handshakeDone_ = false;
    std::deque<JdwpPacket> packets_;
    QString error_;
};

} // namespace jdwp
