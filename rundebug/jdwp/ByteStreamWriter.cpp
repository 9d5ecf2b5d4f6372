/*
 * Builds the body of a JDWP command by appending to one growing buffer. Strings, ids and locations
 * are composed from the byte, int and long writers, so the order of the calls is the layout on the
 * wire.
 */
#include "rundebug/jdwp/ByteStreamWriter.h"

#include <QtEndian>

namespace jdwp {

ByteStreamWriter::ByteStreamWriter(const IdSizes& sizes)
    : sizes_(sizes)
{
    buffer_.reserve(4096);
}

void ByteStreamWriter::writeByte(quint8 value)
{
    buffer_.append(char(value));
}

void ByteStreamWriter::writeInt(qint32 value)
{
    char b[4];
    qToBigEndian<qint32>(value, b);
    buffer_.append(b, 4);
}

void ByteStreamWriter::writeLong(qint64 value)
{
    char b[8];
    qToBigEndian<qint64>(value, b);
    buffer_.append(b, 8);
}

void ByteStreamWriter::writeId(int size, quint64 id)
{
    if (size == 4)
        writeInt(qint32(quint32(id)));
    else if (size == 8)
        writeLong(qint64(id));
    else
        error_ = QStringLiteral("Error in ByteStreamWriter::writeId");
}

void ByteStreamWriter::writeString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // Counts encoded bytes, not characters: "é" is one QChar but writes a count of 2.
    writeInt(qint32(utf8.size()));
    buffer_.append(utf8);
}

void ByteStreamWriter::writeLocation(const WireLocation& location)
{
    writeByte(location.typeTag);
    writeReferenceTypeId(location.classId);
    writeMethodId(location.methodId);
    writeLong(qint64(location.codeIndex));
}

} // namespace jdwp
