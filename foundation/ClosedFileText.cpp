#include "foundation/ClosedFileText.h"

#include "foundation/TextDecoder.h"
#include "foundation/TextEncoder.h"
#include "foundation/TextEncoding.h"

#include <QFile>

std::optional<ClosedFileText> ClosedFileText::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return decode(bytes);
}

ClosedFileText ClosedFileText::decode(const QByteArray& bytes)
{
    ClosedFileText result;
    const qsizetype firstLength = qMin<qsizetype>(bytes.size(), TextBlockSize);
    int encoding = EncodingAnsi;
    int markLength = 0;
    if (firstLength >= 2)
        markLength = DetectTextEncoding(bytes.constData(), firstLength, encoding);
    result.m_encoding = encoding;
    if (encoding == EncodingAnsi || encoding == EncodingUtf8) {
        result.m_text = bytes; // shared, no copy
        return result;
    }
    TextDecoder decoder;
    result.m_text.reserve(bytes.size() * 3 / 2);
    for (qsizetype at = 0; at < bytes.size(); at += TextBlockSize)
        decoder.decode(bytes.constData() + at, qMin<qsizetype>(TextBlockSize, bytes.size() - at), encoding, markLength,
                       result.m_text);
    decoder.finish(result.m_text);
    result.m_lossy = decoder.replaced();
    return result;
}

QByteArray ClosedFileText::encode(const QByteArray& text) const
{
    if (m_encoding == EncodingAnsi || m_encoding == EncodingUtf8)
        return text;
    TextEncoder encoder(m_encoding, true);
    QByteArray out;
    out.reserve(text.size() * 2 + 3);
    for (qsizetype at = 0; at < text.size(); at += TextBlockSize)
        encoder.write(text.constData() + at, qMin<qsizetype>(TextBlockSize, text.size() - at), out);
    encoder.finish(out);
    return out;
}
