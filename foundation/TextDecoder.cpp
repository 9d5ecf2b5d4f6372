/*
 * Converts a file's blocks to UTF-8. decode() copies UTF-8 input and sends each ANSI character or
 * UCS-2 unit through unit(), which joins surrogates. Half units, a waiting high surrogate and the
 * rest of a mark stay in members between calls, so blocks must come in file order, finish() must
 * follow the last, and each file needs its own object.
 */
#include "foundation/TextDecoder.h"

#include "foundation/Windows1252.h"

void TextDecoder::replacement(QByteArray& out)
{
    out.append("\xEF\xBF\xBD", 3);
    // Never cleared, so it speaks for the whole file.
    m_replaced = true;
}

void TextDecoder::unit(unsigned u, QByteArray& out)
{
    if (m_highSurrogate) {
        if (u >= 0xDC00 && u <= 0xDFFF) {
            // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98
            // 80.
            const unsigned cp = 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (u - 0xDC00);
            m_highSurrogate = 0;
            const char bytes[4] = { char(0xF0 | (cp >> 18)), char(0x80 | ((cp >> 12) & 0x3F)), char(0x80 | ((cp >> 6) & 0x3F)),
                                    char(0x80 | (cp & 0x3F)) };
            out.append(bytes, 4);
            return;
        }
        // The waiting surrogate has no partner and is replaced; u is then handled on its own and
        // may itself be a high surrogate.
        m_highSurrogate = 0;
        replacement(out);
    }
    if (u >= 0xD800 && u <= 0xDBFF) {
        m_highSurrogate = u;
        return;
    }
    if (u >= 0xDC00 && u <= 0xDFFF) {
        replacement(out);
        return;
    }
    if (u < 0x80) {
        out.append(char(u));
    } else if (u < 0x800) {
        const char bytes[2] = { char(0xC0 | (u >> 6)), char(0x80 | (u & 0x3F)) };
        out.append(bytes, 2);
    } else {
        const char bytes[3] = { char(0xE0 | (u >> 12)), char(0x80 | ((u >> 6) & 0x3F)), char(0x80 | (u & 0x3F)) };
        out.append(bytes, 3);
    }
}

void TextDecoder::decode(const char* block, qsizetype length, int encoding, int markLength, QByteArray& out)
{
    if (m_first) {
        m_first = false;
        m_encoding = encoding;
        // A mark that differs from the encoding's is not skipped.
        const qsizetype seen = qMin<qsizetype>(length, markLength);
        // Only the part of the mark inside this block can be compared, yet the full length is set.
        m_markLeft = markLength > 0 && QByteArray::fromRawData(block, seen) == TextEncodingMark(encoding).left(seen) ? markLength : 0;
    }
    // The mark may run over a short first block.
    const qsizetype skip = qMin<qsizetype>(length, m_markLeft);
    // A three-byte mark with a two-byte first block leaves 1, skipped in the next block.
    m_markLeft -= int(skip);
    if (m_encoding == EncodingUtf8Bom || m_encoding == EncodingUtf8) {
        out.append(block + skip, length - skip);
        return;
    }
    if (m_encoding == EncodingAnsi) {
        out.reserve(out.size() + (length - skip) * 2);
        for (qsizetype i = skip; i < length; ++i)
            unit(unsigned(Windows1252::toUnicode(uchar(block[i]))), out);
        return;
    }
    out.reserve(out.size() + (length - skip) / 2 * 3 + 8);
    const auto* b = reinterpret_cast<const unsigned char*>(block);
    const bool bigEndian = m_encoding == EncodingUcs2BE;
    for (qsizetype i = skip; i < length; ++i) {
        // -1 stands for no pending byte, because 0 is a valid one.
        if (m_pendingByte < 0) {
            m_pendingByte = b[i];
            continue;
        }
        const unsigned first = unsigned(m_pendingByte);
        m_pendingByte = -1;
        unit(bigEndian ? (first << 8 | b[i]) : (unsigned(b[i]) << 8 | first), out);
    }
}

void TextDecoder::finish(QByteArray& out)
{
    // Both leftovers can exist at once and then give two replacements. Clearing them makes a
    // second call add nothing.
    if (m_highSurrogate) {
        m_highSurrogate = 0;
        replacement(out);
    }
    if (m_pendingByte >= 0) {
        m_pendingByte = -1;
        replacement(out);
    }
}
