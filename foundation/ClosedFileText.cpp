/*
 * Turns a file's bytes into UTF-8 text and back, remembering the detected encoding and whether
 * decoding had to replace anything. Loading reads the whole file and decodes it; encodeExactly is
 * the strict way back and gives no bytes when either direction loses data.
 */
#include "foundation/ClosedFileText.h"

#include "foundation/TextDecoder.h"
#include "foundation/TextEncoder.h"
#include "foundation/TextEncoding.h"

#include "foundation/RegularFile.h"

std::optional<ClosedFileText> ClosedFileText::load(const QString& path, QString* error)
{
    const std::optional<QByteArray> bytes = RegularFile::readWhole(path, error);
    if (!bytes)
        return std::nullopt;
    return decode(*bytes);
}

ClosedFileText ClosedFileText::decode(const QByteArray& bytes)
{
    ClosedFileText result;
    int encoding = EncodingAnsi;
    // The whole file decides: UTF-8 only when every byte of it is.
    const int markLength = DetectTextEncoding(bytes.constData(), bytes.size(), encoding);
    result.m_encoding = encoding;
    if (encoding == EncodingUtf8) {
        result.m_text = bytes; // shared, no copy
        return result;
    }
    TextDecoder decoder;
    // Only a size estimate to save reallocations: 1000 bytes reserve 1500, or 1000 when the input
    // is already UTF-8 with a mark.
    result.m_text.reserve(encoding == EncodingUtf8Bom ? bytes.size() : bytes.size() * 3 / 2);
    for (qsizetype at = 0; at < bytes.size(); at += TextBlockSize)
        decoder.decode(bytes.constData() + at, qMin<qsizetype>(TextBlockSize, bytes.size() - at), encoding, markLength,
                       result.m_text);
    // Must follow the last block and precede the check for replacements, so that what finish does
    // is counted too.
    decoder.finish(result.m_text);
    result.m_lossy = decoder.replaced();
    return result;
}

QByteArray ClosedFileText::encode(const QByteArray& text, int encoding, bool* replaced)
{
    if (replaced)
        *replaced = false;
    // The text is already UTF-8, so it is returned unchanged and replaced stays false.
    if (encoding == EncodingUtf8)
        return text;
    TextEncoder encoder(encoding, encoding != EncodingAnsi);
    QByteArray out;
    out.reserve(encoding == EncodingAnsi ? text.size() : text.size() * 2 + 3);
    for (qsizetype at = 0; at < text.size(); at += TextBlockSize)
        encoder.write(text.constData() + at, qMin<qsizetype>(TextBlockSize, text.size() - at), out);
    encoder.finish(out);
    if (replaced)
        *replaced = encoder.replaced();
    return out;
}

std::optional<QByteArray> ClosedFileText::encodeExactly(const QByteArray& text, QString& reason) const
{
    // Checked before encoding: once decoding has replaced bytes, the originals are gone from the
    // text, even if the new text itself would encode cleanly.
    if (m_lossy) {
        reason = QStringLiteral("holds bytes that cannot be written back unchanged in its encoding (%1)").arg(TextEncodingName(m_encoding));
        return std::nullopt;
    }
    bool replaced = false;
    QByteArray bytes = encode(text, &replaced);
    if (replaced) {
        reason = QStringLiteral("its encoding (%1) cannot hold the new text").arg(TextEncodingName(m_encoding));
        return std::nullopt;
    }
    return bytes;
}
