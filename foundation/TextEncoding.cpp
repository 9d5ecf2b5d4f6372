#include "foundation/TextEncoding.h"

namespace {
const char Marks[5][3] = { { 0, 0, 0 }, { '\xFE', '\xFF', 0 }, { '\xFF', '\xFE', 0 }, { '\xEF', '\xBB', '\xBF' }, { 0, 0, 0 } };
const int MarkLengths[5] = { 0, 2, 2, 3, 0 };

bool isContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }
} // namespace

QByteArray TextEncodingMark(int encoding)
{
    if (encoding < 0 || encoding > 4)
        return {};
    return QByteArray(Marks[encoding], MarkLengths[encoding]);
}

int TextEncodingMarkLength(int encoding)
{
    return encoding < 0 || encoding > 4 ? 0 : MarkLengths[encoding];
}

QString TextEncodingName(int encoding)
{
    switch (encoding) {
    case EncodingUcs2BE: return QStringLiteral("UCS-2BE");
    case EncodingUcs2LE: return QStringLiteral("UCS-2LE");
    case EncodingUtf8Bom:
    case EncodingUtf8: return QStringLiteral("UTF-8");
    default: return QStringLiteral("ANSI");
    }
}

int DetectTextEncoding(const char* block, qsizetype length, int& encoding)
{
    const auto* b = reinterpret_cast<const unsigned char*>(block);
    if (length >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        encoding = EncodingUcs2BE;
        return 2;
    }
    if (length >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        encoding = EncodingUcs2LE;
        return 2;
    }
    if (length > 2 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        encoding = EncodingUtf8Bom;
        return 3;
    }
    // Without a mark: text that is valid UTF-8, pure ASCII included, is UTF-8; anything else
    // is the 8-bit code page. The bytes are the whole file, so a sequence that its end cuts
    // short is no UTF-8.
    if (IsValidUtf8(block, length))
        encoding = EncodingUtf8;
    return 0;
}

bool IsValidUtf8(const char* bytes, qsizetype length)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    for (qsizetype i = 0; i < length;) {
        const unsigned char c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int need;
        unsigned char low = 0x80, high = 0xBF; // the range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            need = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            need = 2;
            if (c == 0xE0)
                low = 0xA0; // no overlong form
            else if (c == 0xED)
                high = 0x9F; // no surrogate
        } else if (c >= 0xF0 && c <= 0xF4) {
            need = 3;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F; // nothing above U+10FFFF
        } else {
            return false;
        }
        for (int k = 1; k <= need; ++k) {
            if (i + k >= length)
                return false; // cut short by the end
            const unsigned char next = b[i + k];
            if (k == 1 ? (next < low || next > high) : !isContinuation(next))
                return false;
        }
        i += need + 1;
    }
    return true;
}
