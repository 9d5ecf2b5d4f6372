#include "foundation/XmlDocument.h"

#include "foundation/FileUtils.h"
#include "foundation/RegularFile.h"
#include "foundation/XmlNesting.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

// TinyXML reads a character's whole UTF-8 sequence whatever its bytes, so a lead byte at the
// end of the text would take it past the end: the text is followed by more NUL bytes than
// any sequence is long.
constexpr int TextPadding = 4;

bool refuse(TiXmlDocument& document, QString* error, const QString& reason)
{
    document.ClearError();
    document.SetError(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
    if (error)
        *error = reason;
    return false;
}

// TinyXML's file load: "\r\n" and a lone "\r" become "\n".
QByteArray withLineFeeds(QByteArray bytes)
{
    if (!bytes.contains('\r'))
        return bytes;
    qsizetype out = 0;
    for (qsizetype in = 0; in < bytes.size(); ++in) {
        if (bytes[in] == '\r') {
            bytes[out++] = '\n';
            if (in + 1 < bytes.size() && bytes[in + 1] == '\n')
                ++in;
        } else {
            bytes[out++] = bytes[in];
        }
    }
    bytes.truncate(out);
    return bytes;
}

} // namespace

bool ParseXmlText(TiXmlDocument& document, const QByteArray& text, TiXmlEncoding encoding, QString* error)
{
    document.Clear();
    const qsizetype nul = text.indexOf('\0');
    QByteArray buffer = nul < 0 ? text : text.left(nul);
    QString reason;
    if (!checkXmlNesting(buffer, &reason, encoding))
        return refuse(document, error, reason);
    buffer.append(TextPadding, '\0');
    document.Parse(buffer.constData(), nullptr, encoding);
    if (!document.Error())
        return true;
    if (error) {
        *error = QStringLiteral("%1 (line %2, column %3)")
                     .arg(QString::fromUtf8(document.ErrorDesc()))
                     .arg(document.ErrorRow())
                     .arg(document.ErrorCol());
    }
    return false;
}

bool LoadXmlFile(TiXmlDocument& document, const QString& path, TiXmlEncoding encoding, QString* error)
{
    document.SetValue(path.toLocal8Bit().toStdString());
    QString reason;
    const std::optional<QByteArray> bytes = RegularFile::readWhole(path, &reason);
    if (!bytes) {
        // TinyXML keeps the first error it was given.
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        if (error)
            *error = reason;
        return false;
    }
    return ParseXmlText(document, withLineFeeds(*bytes), encoding, error);
}

namespace {

bool printDocument(const TiXmlDocument& document, QByteArray& bytes)
{
    // TinyXML's own file printer writes the byte-order mark the document was read with;
    // print into memory so that the bytes can be written atomically.
    char* data = nullptr;
    size_t size = 0;
    FILE* memory = ::open_memstream(&data, &size);
    if (!memory)
        return false;
    const bool printed = document.SaveFile(memory);
    const bool closed = std::fclose(memory) == 0;
    if (printed && closed)
        bytes = QByteArray(data, qsizetype(size));
    std::free(data);
    return printed && closed;
}

} // namespace

QByteArray XmlDocumentBytes(const TiXmlDocument& document)
{
    QByteArray bytes;
    printDocument(document, bytes);
    return bytes;
}

bool SaveXmlDocument(const QString& path, const TiXmlDocument& document, QString* error)
{
    QByteArray bytes;
    if (!printDocument(document, bytes)) {
        if (error)
            *error = QStringLiteral("The document could not be printed.");
        return false;
    }
    return writeFileAtomically(path, bytes, error);
}
