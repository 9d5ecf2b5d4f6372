#pragma once

#include "rundebug/jdwp/JdwpProtocol.h"

#include <QByteArray>
#include <QString>

namespace jdwp {

// Reads a received packet body. Every read is checked against the body's end: a read that
// would run past it reads nothing, yields zero and marks the reader failed, and every
// later read fails too, so a short or hostile body can never be read out of bounds.
class ByteStreamReader
{
public:
    ByteStreamReader(const QByteArray& body, const IdSizes& sizes, qsizetype position = 0);

    quint8 readByte();
    qint16 readShort();
    qint32 readInt();
    qint64 readLong();
    float readFloat();
    double readDouble();
    // Four bytes (zero high half) or eight by the size; any other size reads nothing and
    // marks the reader failed ("Error in ByteStreamReader::readId").
    quint64 readId(int size);
    QString readString();
    WireLocation readLocation();
    // A tag byte, then the value's bytes by the tag.
    TaggedValue readTaggedValue();
    // A value whose tag is implied by its type's signature letter (array elements of a
    // primitive array); a reference type reads a tag byte and an object id.
    TaggedValue readUntaggedValue(char signatureLetter);

    quint64 readObjectId() { return readId(sizes_.object); }
    quint64 readReferenceTypeId() { return readId(sizes_.referenceType); }
    quint64 readMethodId() { return readId(sizes_.method); }
    quint64 readFieldId() { return readId(sizes_.field); }
    quint64 readFrameId() { return readId(sizes_.frame); }

    // Moves to an absolute body offset (fails when beyond the end).
    void seek(qsizetype position);
    qsizetype position() const { return pos_; }
    qsizetype remaining() const { return failed() ? 0 : body_.size() - pos_; }
    bool atEnd() const { return remaining() == 0; }
    bool failed() const { return !error_.isEmpty(); }
    const QString& error() const { return error_; }

    // The number of value bytes that follow a tag (-1 for an object id).
    static int valueSize(quint8 tag);

private:
    const char* take(qsizetype n);

    const QByteArray& body_;
    const IdSizes& sizes_;
    qsizetype pos_;
    QString error_;
};

} // namespace jdwp
