#include "foundation/XmlDocument.h"

#include "foundation/FileUtils.h"
#include "foundation/XmlNesting.h"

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
    // The text is checked for its nesting before TinyXML, which recurses per level, sees it.
    QByteArray bytes;
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, qsizetype(got));
    const bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (readFailed) {
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    if (bytes.isEmpty()) {
        document.SetError(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    if (!checkXmlNesting(bytes)) {
        document.SetError(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    FILE* memory = ::fmemopen(bytes.data(), size_t(bytes.size()), "rb");
    if (!memory) {
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    const bool loaded = document.LoadFile(memory, encoding);
    std::fclose(memory);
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
