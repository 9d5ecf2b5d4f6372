/*
 * Converts UTF-8 blocks to the file's encoding. write() collects each sequence into a code point,
 * which codePoint() turns into a Windows-1252 byte or UCS-2 units; UTF-8 targets bypass both. An
 * unfinished sequence waits in m_value and m_need, so blocks must come in order and finish() must
 * be called last.
 */
#include "foundation/TextEncoder.h"

#include "foundation/Windows1252.h"

void TextEncoder::unit(unsigned u, QByteArray& out)
{
    // U+20AC becomes 20 AC in big-endian order and AC 20 in little-endian order.
    const char bytes[2] = { char(m_encoding == EncodingUcs2BE ? u >> 8 : u & 0xFF), char(m_encoding == EncodingUcs2BE ? u & 0xFF : u >> 8) };
    out.append(bytes, 2);
}

void TextEncoder::codePoint(unsigned cp, QByteArray& out)
{
    if (m_encoding == EncodingAnsi) {
        const int byte = Windows1252::fromUnicode(char32_t(cp));
        // U+FFFD is tested separately, so it counts as a loss whatever the table returns for it.
        if (byte < 0 || cp == 0xFFFD)
            m_replaced = true;
        out.append(byte < 0 ? '?' : char(byte));
        return;
    }
    if (cp >= 0x10000) {
        // 0x1F600 leaves 0xF600, whose upper bits give D83D and lower ten bits DE00.
        cp -= 0x10000;
        unit(0xD800 + (cp >> 10), out);
        unit(0xDC00 + (cp & 0x3FF), out);
    } else {
        unit(cp, out);
    }
}

qsizetype TextEncoder::write(const char* block, qsizetype length, QByteArray& out)
{
    const qsizetype before = out.size();
    if (m_markPending) {
        m_markPending = false;
        if (m_writeMark)
            out.append(TextEncodingMark(m_encoding));
    }
    if (m_encoding != EncodingUcs2BE && m_encoding != EncodingUcs2LE && m_encoding != EncodingAnsi) {
        out.append(block, length);
        return out.size() - before;
    }
    out.reserve(out.size() + length * 2);
    const auto* b = reinterpret_cast<const unsigned char*>(block);
    for (qsizetype i = 0; i < length; ++i) {
        const unsigned c = b[i];
        if (m_need > 0) {
            if (c >= 0x80 && c <= 0xBF) {
                // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
                m_value = m_value << 6 | (c & 0x3F);
                if (--m_need == 0)
                    codePoint(m_value, out);
                continue;
            }
            m_need = 0; // a cut sequence: replaced, and this byte starts afresh
            codePoint(0xFFFD, out);
            // codePoint() sets the flag only for ANSI, so UCS-2 depends on this line.
            m_replaced = true;
        }
        if (c < 0x80) {
            codePoint(c, out);
        } else if (c >= 0xC2 && c <= 0xDF) {
            m_value = c & 0x1F;
            m_need = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            m_value = c & 0x0F;
            m_need = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            m_value = c & 0x07;
            m_need = 3;
        } else {
            // Reached by stray continuation bytes, by C0 and C1, which could only start overlong
            // forms, and by F5 upwards, which would exceed U+10FFFF.
            codePoint(0xFFFD, out);
            m_replaced = true;
        }
    }
    return out.size() - before;
}

qsizetype TextEncoder::finish(QByteArray& out)
{
    // Still pending only if write() was never called, so an empty text gets its mark here and no
    // sequence can be waiting.
    if (m_markPending) {
        m_markPending = false;
        if (m_writeMark) {
            out.append(TextEncodingMark(m_encoding));
            return TextEncodingMarkLength(m_encoding);
        }
    }
    if (m_need > 0) {
        m_need = 0;
        const qsizetype before = out.size();
        codePoint(0xFFFD, out);
        m_replaced = true;
        return out.size() - before;
    }
    return 0;
}
