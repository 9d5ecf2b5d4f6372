// Detection, block decoding and encoding of the text-file forms, without a view.
#include "foundation/TextDecoder.h"
#include "foundation/TextEncoder.h"
#include "foundation/TextEncoding.h"

#include <QList>

#include <gtest/gtest.h>

namespace {
QByteArray decodeAll(const QByteArray& file, int blockSize, bool* replaced = nullptr)
{
    int encoding = EncodingAnsi;
    const int mark = file.size() >= 2 ? DetectTextEncoding(file.constData(), qMin<qsizetype>(file.size(), TextBlockSize), encoding) : 0;
    TextDecoder decoder;
    QByteArray out;
    for (qsizetype at = 0; at < file.size(); at += blockSize)
        decoder.decode(file.constData() + at, qMin<qsizetype>(blockSize, file.size() - at), encoding, mark, out);
    decoder.finish(out);
    if (replaced)
        *replaced = decoder.replaced();
    return out;
}

QByteArray encodeAll(const QByteArray& text, int encoding, int blockSize, bool* replaced = nullptr)
{
    TextEncoder encoder(encoding, true);
    QByteArray out;
    for (qsizetype at = 0; at < text.size(); at += blockSize)
        encoder.write(text.constData() + at, qMin<qsizetype>(blockSize, text.size() - at), out);
    encoder.finish(out);
    if (replaced)
        *replaced = encoder.replaced();
    return out;
}
} // namespace

TEST(TextEncoding, DetectionFollowsMarksAndTheUtf8Scan)
{
    struct Case { QByteArray block; int encoding; int mark; };
    const Case cases[] = {
        { QByteArray("\xFE\xFF\x00\x41", 4), EncodingUcs2BE, 2 },
        { QByteArray("\xFF\xFE\x41\x00", 4), EncodingUcs2LE, 2 },
        { QByteArray("\xEF\xBB\xBF"), EncodingUtf8Bom, 3 },
        { QByteArray("caf\xC3\xA9"), EncodingUtf8, 0 },
        { QByteArray("A\xE9" "A"), EncodingAnsi, 0 },        // lead byte without continuation
        { QByteArray("plain ascii"), EncodingUtf8, 0 },       // ASCII is UTF-8
        { QByteArray("a\xA9"), EncodingAnsi, 0 },            // continuation after ASCII
        { QByteArray("\xC0\x80"), EncodingAnsi, 0 },          // overlong form
        { QByteArray("\xE0\x80\x80"), EncodingAnsi, 0 },      // overlong form
        { QByteArray("\xED\xA0\x80"), EncodingAnsi, 0 },      // a surrogate
        { QByteArray("\xF4\x90\x80\x80"), EncodingAnsi, 0 },  // above U+10FFFF
        { QByteArray("\xC3\xA9\xA9"), EncodingAnsi, 0 },      // one continuation too many
        { QByteArray("\xE4\xB8" "a"), EncodingAnsi, 0 },      // a sequence cut short inside
        { QByteArray("\xF0\x9F\x98\x80"), EncodingUtf8, 0 }, // four bytes
        { QByteArray("x\xE4\xB8"), EncodingAnsi, 0 },        // a sequence cut by the end of the file
        { QByteArray("abc\xC3"), EncodingAnsi, 0 },
        { QByteArray("\xEF\xBB"), EncodingAnsi, 0 },         // two bytes only: no mark of 3, and a cut sequence
    };
    for (const Case& c : cases) {
        int encoding = EncodingAnsi;
        EXPECT_EQ(DetectTextEncoding(c.block.constData(), c.block.size(), encoding), c.mark) << c.block.toHex().toStdString();
        EXPECT_EQ(encoding, c.encoding) << c.block.toHex().toStdString();
    }
}

TEST(TextEncoding, Ucs2DecodesToUtf8AcrossBlockEndsAndBack)
{
    // FF FE 41 00 E9 00 is "A" + e acute; U+4E2D; a surrogate pair (U+1F600).
    const QByteArray le("\xFF\xFE\x41\x00\xE9\x00\x2D\x4E\x3D\xD8\x00\xDE", 12);
    for (int block : { 4096, 3, 2, 1 }) {
        bool replaced = true;
        const QByteArray text = decodeAll(le, block, &replaced);
        EXPECT_EQ(text, QByteArray("A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80")) << block;
        EXPECT_FALSE(replaced);
        EXPECT_EQ(encodeAll(text, EncodingUcs2LE, block), le) << block;
    }
    QByteArray be("\xFE\xFF\x00\x41\x4E\x2D\xD8\x3D\xDE\x00", 10);
    const QByteArray text = decodeAll(be, 3);
    EXPECT_EQ(text, QByteArray("A\xE4\xB8\xAD\xF0\x9F\x98\x80"));
    EXPECT_EQ(encodeAll(text, EncodingUcs2BE, 4096), be);
}

TEST(TextEncoding, LoneSurrogatesAndAnOddLastByteBecomeReplacementCharacters)
{
    struct Case { QByteArray file; QByteArray text; };
    const Case cases[] = {
        { QByteArray("\xFF\xFE\x41\x00\x42", 5), QByteArray("A\xEF\xBF\xBD") },                 // odd last byte
        { QByteArray("\xFF\xFE\x00\xDC\x41\x00", 6), QByteArray("\xEF\xBF\xBD" "A") },           // lone low
        { QByteArray("\xFF\xFE\x3D\xD8\x41\x00", 6), QByteArray("\xEF\xBF\xBD" "A") },           // high, then no low
        { QByteArray("\xFF\xFE\x3D\xD8", 4), QByteArray("\xEF\xBF\xBD") },                       // high at the end
    };
    for (const Case& c : cases) {
        bool replaced = false;
        EXPECT_EQ(decodeAll(c.file, 4096, &replaced), c.text) << c.file.toHex().toStdString();
        EXPECT_TRUE(replaced);
    }
}

TEST(TextEncoding, ThreeByteCharacterAcrossTheRangeBoundaryIsOneUnit)
{
    QByteArray text(4095, 'x');
    text += "\xE4\xB8\xAD"; // U+4E2D straddles the 4096-byte ranges
    const QByteArray out = encodeAll(text, EncodingUcs2LE, TextBlockSize);
    ASSERT_EQ(out.size(), 2 + 4096 * 2);
    EXPECT_EQ(out.right(2), QByteArray("\x2D\x4E"));
}

TEST(TextEncoding, BytesThatUcs2CannotHoldAreReportedNotDroppedSilently)
{
    bool replaced = false;
    const QByteArray out = encodeAll(QByteArray("a\xE9" "b"), EncodingUcs2LE, 4096, &replaced);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(out, QByteArray("\xFF\xFE" "a\x00\xFD\xFF" "b\x00", 8));
    // UTF-8 and raw output pass any byte.
    replaced = true;
    EXPECT_EQ(encodeAll(QByteArray("a\xE9\x00", 3), EncodingUtf8Bom, 2, &replaced), QByteArray("\xEF\xBB\xBF" "a\xE9\x00", 6));
    EXPECT_FALSE(replaced);
}

TEST(TextEncoding, EmptyTextKeepsItsMark)
{
    EXPECT_EQ(encodeAll(QByteArray(), EncodingUtf8Bom, 4096), QByteArray("\xEF\xBB\xBF"));
    EXPECT_EQ(encodeAll(QByteArray(), EncodingUcs2BE, 4096), QByteArray("\xFE\xFF"));
    EXPECT_EQ(TextEncodingName(EncodingUcs2BE), QStringLiteral("UCS-2BE"));
    EXPECT_EQ(TextEncodingName(7), QStringLiteral("ANSI"));
}

// The 8-bit code page is Windows-1252: every byte reads as its character (the unassigned
// five as the control character of the same value) and writes back as the same byte.
TEST(TextEncoding, EveryAnsiByteReadsAsItsCharacterAndWritesBackUnchanged)
{
    const struct
    {
        unsigned char byte;
        char32_t character;
    } known[] = { { 0x41, U'A' }, { 0x80, U'\u20AC' }, { 0x81, 0x81 }, { 0x8A, U'\u0160' }, { 0x8D, 0x8D }, { 0x8F, 0x8F },
                  { 0x90, 0x90 }, { 0x92, U'\u2019' }, { 0x9D, 0x9D }, { 0x9F, U'\u0178' }, { 0xA0, 0xA0 }, { 0xE9, U'\u00E9' },
                  { 0xFF, U'\u00FF' } };
    for (const auto& k : known) {
        QByteArray out;
        TextDecoder decoder;
        decoder.decode(reinterpret_cast<const char*>(&k.byte), 1, EncodingAnsi, 0, out);
        decoder.finish(out);
        EXPECT_EQ(QString::fromUtf8(out).toUcs4(), QList<uint>({ uint(k.character) })) << int(k.byte);
    }
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    for (const int blockSize : { 1, 3, 4096 }) {
        bool replaced = true;
        TextDecoder decoder;
        QByteArray text;
        for (qsizetype at = 0; at < all.size(); at += blockSize)
            decoder.decode(all.constData() + at, qMin<qsizetype>(blockSize, all.size() - at), EncodingAnsi, 0, text);
        decoder.finish(text);
        EXPECT_FALSE(decoder.replaced());
        EXPECT_EQ(QString::fromUtf8(text).size(), 256);
        EXPECT_EQ(encodeAll(text, EncodingAnsi, blockSize, &replaced).toHex().toStdString(), all.toHex().toStdString()) << blockSize;
        EXPECT_FALSE(replaced);
    }
}

TEST(TextEncoding, CharactersTheAnsiCodePageLacksAreReported)
{
    bool replaced = false;
    // U+4E2D has no Windows-1252 byte, nor has U+0080 (0x80 is the euro sign).
    EXPECT_EQ(encodeAll(QByteArray("a\xE4\xB8\xAD" "b\xC2\x80"), EncodingAnsi, 2, &replaced), QByteArray("a?b?"));
    EXPECT_TRUE(replaced);
    EXPECT_EQ(encodeAll(QByteArray("\xE2\x82\xAC"), EncodingAnsi, 1, &replaced), QByteArray("\x80"));
    EXPECT_FALSE(replaced);
}
