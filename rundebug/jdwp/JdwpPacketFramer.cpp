/*
 * Turns a stream that arrives in arbitrary chunks into a queue of whole packets. Each feed appends
 * to one buffer and cuts from start_, which moves past the handshake and every finished packet.
 * The error text doubles as the failed state and blocks feeding until a reset.
 */
#include "rundebug/jdwp/JdwpPacketFramer.h"

#include <QtEndian>

#include <cstring>

namespace jdwp {

void JdwpPacketFramer::expectHandshake()
{
    handshakePending_ = true;
    handshakeDone_ = false;
}

void JdwpPacketFramer::reset()
{
    buffer_.clear();
    start_ = 0;
    handshakePending_ = false;
    handshakeDone_ = false;
    packets_.clear();
    error_.clear();
}

bool JdwpPacketFramer::feed(const char* bytes, qsizetype count)
{
    if (failed())
        return false;
    // Consumed bytes are dropped before the buffer grows, so it never holds more than one
    // partial packet plus the new chunk.
    if (start_ > 0 && (start_ == buffer_.size() || start_ >= 16384)) {
        // A consumed prefix under 16384 bytes stays while a partial packet follows it, which saves
        // moving that tail on every feed.
        buffer_.remove(0, start_);
        start_ = 0;
    }
    buffer_.append(bytes, count);
    cutPackets();
    return !failed();
}

void JdwpPacketFramer::cutPackets()
{
    if (handshakePending_) {
        if (pendingBytes() < HandshakeLength)
            return;
        if (std::memcmp(buffer_.constData() + start_, HandshakeText, HandshakeLength) != 0) {
            error_ = QStringLiteral("JDWP handshake answer does not match");
            return;
        }
        start_ += HandshakeLength;
        handshakePending_ = false;
        handshakeDone_ = true;
    }
    while (pendingBytes() >= 4) {
        const quint32 length = qFromBigEndian<quint32>(buffer_.constData() + start_);
        // Checked before waiting for the body, so a bad length fails at once; a length of 0 would
        // otherwise never advance start_.
        if (length < quint32(HeaderSize) || length > MaxPacketLength) {
            error_ = QStringLiteral("JDWP packet length %1 out of range").arg(length);
            return;
        }
        if (pendingBytes() < qsizetype(length))
            return;
        packets_.push_back(JdwpPacket::decode(buffer_.constData() + start_, length));
        start_ += length;
    }
}

JdwpPacket JdwpPacketFramer::takePacket()
{
    JdwpPacket p = std::move(packets_.front());
    packets_.pop_front();
    return p;
}

} // namespace jdwp
