#pragma once

#include "rundebug/jdwp/JdwpProtocol.h"

#include <QByteArray>

namespace jdwp {

// One packet, command or reply, with its header in host order.
struct JdwpPacket
{
    quint32 length = HeaderSize; // the whole packet including the header
    quint32 id = 0;
    quint8 flags = 0;            // ReplyFlag for a reply
    quint8 commandSet = 0;       // a reply's error code, high byte
    quint8 command = 0;          // a reply's error code, low byte
    QByteArray data;             // the body (length minus the header)

    bool isReply() const { return (flags & ReplyFlag) != 0; }
    // The error code of a reply: the two code bytes read big-endian.
    int errorCode() const { return (int(commandSet) << 8) | command; }

    static JdwpPacket makeCommand(quint32 id, quint8 commandSet, quint8 command,
                                  const QByteArray& body = {});
    static JdwpPacket makeReply(quint32 id, int errorCode, const QByteArray& body = {});

    // The wire form: the header big-endian, then the body.
    QByteArray serialize() const;
    // Decodes one complete packet of exactly `size` bytes (at least the header).
    static JdwpPacket decode(const char* bytes, qsizetype size);
};

} // namespace jdwp
