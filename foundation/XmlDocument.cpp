#include "foundation/XmlDocument.h"

#include "foundation/FileUtils.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

bool LoadXmlFile(TiXmlDocument& document, const QString& path, TiXmlEncoding encoding)
{
    document.SetValue(path.toLocal8Bit().toStdString());
    const QByteArray native = QFile::encodeName(path);
    FILE* file = std::fopen(native.constData(), "rb");
    if (!file) {
        // TinyXML keeps the first error it was given.
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    const bool loaded = document.LoadFile(file, encoding);
    std::fclose(file);
    return loaded;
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
