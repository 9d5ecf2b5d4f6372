#pragma once

#include "rundebug/jdwp/JdwpProtocol.h"

#include <QByteArray>
#include <QString>

namespace jdwp {

// Lays out a packet body big-endian, with ids in the sizes the debuggee announced.
class ByteStreamWriter
{
public:
    explicit ByteStreamWriter(const IdSizes& sizes);

    void writeByte(quint8 value);
    void writeInt(qint32 value);
    void writeLong(qint64 value);
    // Four or eight bytes by the size; any other size writes nothing and marks the
    // writer failed ("Error in ByteStreamWriter::writeId").
    void writeId(int size, quint64 id);
    // A 4-byte byte count, then the UTF-8 bytes, no terminator.
    void writeString(const QString& text);
    void writeLocation(const WireLocation& location);

    void writeObjectId(quint64 id) { writeId(sizes_.object, id); }
    void writeReferenceTypeId(quint64 id) { writeId(sizes_.referenceType, id); }
    void writeMethodId(quint64 id) { writeId(sizes_.method, id); }
    void writeFieldId(quint64 id) { writeId(sizes_.field, id); }
    void writeFrameId(quint64 id) { writeId(sizes_.frame, id); }

    const QByteArray& data() const { return buffer_; }
    qsizetype size() const { return buffer_.size(); }
    bool failed() const { return !error_.isEmpty(); }
    const QString& error() const { return error_; }

private:
    const IdSizes& sizes_;
    QByteArray buffer_;
    QString error_;
};

} // namespace jdwp
