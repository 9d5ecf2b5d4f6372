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
    // A UTF-8 scan: every lead byte followed by a continuation byte, none directly after an
    // ASCII byte, and at least one continuation byte. Sequence lengths are not checked.
    int state = 0;
    int continuations = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const unsigned char c = b[i];
        if (state == 1 && !isContinuation(c))
            return 0;
        if (state == 0 && isContinuation(c))
            return 0;
        if (c >= 0xC0 && c <= 0xFD)
            state = 1;
        else if (c <= 0x7F)
            state = 0;
        else if (isContinuation(c)) {
            ++state;
            ++continuations;
        }
    }
    if (continuations > 0)
        encoding = EncodingUtf8;
    return 0;
}
