/*
 * Decodes big-endian JDWP fields in sequence from a packet body. The readers get their bytes
 * through take, which checks the bounds, moves the position and records the error that makes later
 * reads yield zero. A caller can therefore read a whole group of fields and check failed() once
 * afterwards. Composite values are built from the basic reads, so the order of the calls is the
 * wire layout.
 */
#include "rundebug/jdwp/ByteStreamReader.h"

#include <QtEndian>

#include <cstring>

namespace jdwp {

// Body and sizes are held by reference and must outlive the reader.
ByteStreamReader::ByteStreamReader(const QByteArray& body, const IdSizes& sizes,
                                   qsizetype position)
    : body_(body), sizes_(sizes), pos_(position)
{
    if (position < 0 || position > body.size())
        error_ = QStringLiteral("JDWP reply shorter than its fields");
}

const char* ByteStreamReader::take(qsizetype n)
{
    if (failed())
        return nullptr;
    // Comparing with the remaining bytes avoids overflow in pos_ + n. With 10 bytes and the
    // position at 7, a four-byte read fails because only 3 remain, and the position stays at 7.
    if (n < 0 || n > body_.size() - pos_) {
        error_ = QStringLiteral("JDWP reply shorter than its fields");
        return nullptr;
    }
    const char* p = body_.constData() + pos_;
    pos_ += n;
    return p;
}

quint8 ByteStreamReader::readByte()
{
    const char* p = take(1);
    return p ? quint8(*p) : 0;
}

qint16 ByteStreamReader::readShort()
{
    const char* p = take(2);
    return p ? qFromBigEndian<qint16>(p) : 0;
}

qint32 ByteStreamReader::readInt()
{
    const char* p = take(4);
    return p ? qFromBigEndian<qint32>(p) : 0;
}

qint64 ByteStreamReader::readLong()
{
    const char* p = take(8);
    return p ? qFromBigEndian<qint64>(p) : 0;
}

float ByteStreamReader::readFloat()
{
    const quint32 bits = quint32(readInt());
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

double ByteStreamReader::readDouble()
{
    const quint64 bits = quint64(readLong());
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

quint64 ByteStreamReader::readId(int size)
{
    // Going through quint32 prevents sign extension: the bytes FF FF FF FF give 0xFFFFFFFF, not a
    // value with its high half set.
    if (size == 4)
        return quint32(readInt());
    if (size == 8)
        return quint64(readLong());
    if (!failed())
        error_ = QStringLiteral("Error in ByteStreamReader::readId");
    return 0;
}

QString ByteStreamReader::readString()
{
    // The count is in UTF-8 bytes, not characters; a negative one is rejected by take.
    const qint32 count = readInt();
    const char* p = take(count);
    return p ? QString::fromUtf8(p, count) : QString();
}

WireLocation ByteStreamReader::readLocation()
{
    WireLocation loc;
    loc.typeTag = readByte();
    loc.classId = readReferenceTypeId();
    loc.methodId = readMethodId();
    loc.codeIndex = quint64(readLong());
    return loc;
}

int ByteStreamReader::valueSize(quint8 tag)
{
    switch (tag) {
    case 'B': case 'Z': return 1;
    case 'C': case 'S': return 2;
    case 'F': case 'I': return 4;
    case 'D': case 'J': return 8;
    case 'L': case '[': case 'c': case 'g': case 'l': case 's': case 't': return -1;
    // No value bytes follow: this covers 'V' and also unknown tags, which give a zero slot without
    // marking the reader failed.
    default: return 0;
    }
}

static quint64 readSized(ByteStreamReader& r, int size)
{
    switch (size) {
    case 1: return r.readByte();
    // The unsigned cast keeps the upper slot bits clear, so a short of -1 is stored as 0xFFFF.
    case 2: return quint16(r.readShort());
    case 4: return quint32(r.readInt());
    case 8: return quint64(r.readLong());
    default: return 0;
    }
}

TaggedValue ByteStreamReader::readTaggedValue()
{
    TaggedValue v;
    v.tag = readByte();
    const int size = valueSize(v.tag);
    v.slot = size < 0 ? readObjectId() : readSized(*this, size);
    return v;
}

TaggedValue ByteStreamReader::readUntaggedValue(char letter)
{
    switch (letter) {
    case 'B': case 'C': case 'D': case 'F': case 'I': case 'J': case 'S': case 'Z': {
        TaggedValue v;
        v.tag = quint8(letter);
        v.slot = readSized(*this, valueSize(v.tag));
        return v;
    }
    case 'V':
        return TaggedValue{quint8('V'), 0};
    case 'L': case '[':
        // Reference elements carry their own tag, which can differ from the signature letter, such
        // as 's' for a string in an 'L' array.
        return readTaggedValue();
    default:
        return {};
    }
}

void ByteStreamReader::seek(qsizetype position)
{
    if (failed())
        return;
    // The end itself is a valid target. A rejected seek leaves the position alone, and a failed
    // reader cannot be revived by seeking back.
    if (position < 0 || position > body_.size())
        error_ = QStringLiteral("JDWP reply shorter than its fields");
    else
        pos_ = position;
}

} // namespace jdwp
