/*
 * Converts JDWP packets to bytes and back. Commands and replies share one header, in which the two
 * bytes after the flags hold either the command set and command or, in a reply, the error code.
 */
#include "rundebug/jdwp/JdwpPacket.h"

#include <QtEndian>

namespace jdwp {

JdwpPacket JdwpPacket::makeCommand(quint32 id, quint8 commandSet, quint8 command,
                                   const QByteArray& body)
{
    JdwpPacket p;
    p.length = quint32(HeaderSize + body.size());
    p.id = id;
    p.commandSet = commandSet;
    p.command = command;
    p.data = body;
    return p;
}

JdwpPacket JdwpPacket::makeReply(quint32 id, int errorCode, const QByteArray& body)
{
    JdwpPacket p;
    p.length = quint32(HeaderSize + body.size());
    p.id = id;
    p.flags = ReplyFlag;
    // The error code is split high byte first: 0x0123 becomes 0x01 here and 0x23 below.
    p.commandSet = quint8(errorCode >> 8);
    p.command = quint8(errorCode);
    p.data = body;
    return p;
}

QByteArray JdwpPacket::serialize() const
{
    QByteArray out(HeaderSize, '\0');
    // The length always matches the body we hold, whatever the field said.
    qToBigEndian<quint32>(quint32(HeaderSize + data.size()), out.data());
    qToBigEndian<quint32>(id, out.data() + 4);
    out[8] = char(flags);
    out[9] = char(commandSet);
    out[10] = char(command);
    out += data;
    return out;
}

// The caller must pass at least HeaderSize bytes, as the header is read before size is looked at.
// The body is cut by size, not by the length field.
JdwpPacket JdwpPacket::decode(const char* bytes, qsizetype size)
{
    JdwpPacket p;
    p.length = qFromBigEndian<quint32>(bytes);
    p.id = qFromBigEndian<quint32>(bytes + 4);
    p.flags = quint8(bytes[8]);
    p.commandSet = quint8(bytes[9]);
    p.command = quint8(bytes[10]);
    if (size > HeaderSize)
        p.data = QByteArray(bytes + HeaderSize, size - HeaderSize);
    return p;
}

} // namespace jdwp
