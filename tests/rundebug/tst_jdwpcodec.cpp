// The packet codec from byte tables: framing, header fields, body layout and reading.
#include "rundebug/jdwp/ByteStreamReader.h"
#include "rundebug/jdwp/ByteStreamWriter.h"
#include "rundebug/jdwp/JdwpPacketFramer.h"

#include <gtest/gtest.h>

using namespace jdwp;

namespace {

// Pushes hand-written byte tables through the packet framer and the stream reader and writer, and
// compares the results field by field. Bytes go into the framer with feed, and complete packets
// are taken out in arrival order once hasPacket says so; a length out of range or a wrong
// handshake answer puts the framer in a failed state that refuses further input. Packets built in
// code are serialized and compared with their expected wire bytes. The reader and writer take an
// IdSizes that sets how many bytes an id occupies, and they record an error instead of going past
// a short body or guessing an unknown id size.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    // The list holds int so that values above 0x7f can be written plainly; the cast keeps the low
    // eight bits, so 0x80 ends up as that byte whether char is signed or not.
    for (int b : list)
        out.append(char(b));
    return out;
}

// A reply with id 0x102, error 0, body 01 02 03.
const QByteArray replyA = bytes({0, 0, 0, 14, 0, 0, 1, 2, 0x80, 0, 0, 1, 2, 3});
// A composite event command: id 7, set 64, command 100, body of 5 bytes.
const QByteArray commandB = bytes({0, 0, 0, 16, 0, 0, 0, 7, 0, 64, 100, 2, 0, 0, 0, 0});

} // namespace

TEST(JdwpPacketFramerTest, TwoPacketsInOneReadComeOutBothInOrder)
{
    JdwpPacketFramer f;
    // One feed of 14 + 16 = 30 bytes must produce both packets, since a socket read does not
    // respect packet borders.
    ASSERT_TRUE(f.feed(replyA + commandB));
    ASSERT_TRUE(f.hasPacket());
    const JdwpPacket a = f.takePacket();
    EXPECT_TRUE(a.isReply());
    EXPECT_EQ(a.id, 0x102u);
    EXPECT_EQ(a.length, 14u);
    // The length field counts the 11-byte header too, so a length of 14 leaves 14 - 11 = 3 body
    // bytes.
    EXPECT_EQ(a.data, bytes({1, 2, 3}));
    ASSERT_TRUE(f.hasPacket());
    const JdwpPacket b = f.takePacket();
    EXPECT_FALSE(b.isReply());
    EXPECT_EQ(b.id, 7u);
    EXPECT_EQ(b.commandSet, 64);
    EXPECT_EQ(b.command, 100);
    EXPECT_EQ(b.data.size(), 5);
    EXPECT_FALSE(f.hasPacket());
}

TEST(JdwpPacketFramerTest, PacketSplitOneByteAtATimeIsCompletedByItsLastByte)
{
    JdwpPacketFramer f;
    const QByteArray stream = replyA + commandB;
    int packets = 0;
    // The stream has 30 bytes, so packets are due at i = 13 and i = 29, when i + 1 equals 14 and
    // 30.
    for (qsizetype i = 0; i < stream.size(); ++i) {
        ASSERT_TRUE(f.feed(stream.constData() + i, 1));
        if (f.hasPacket()) {
            const JdwpPacket p = f.takePacket();
            ++packets;
            // Each packet appears exactly when its last byte arrives.
            EXPECT_EQ(i + 1, packets == 1 ? replyA.size() : stream.size());
        }
    }
    EXPECT_EQ(packets, 2);
    // Taking a packet removes exactly its own bytes; a leftover here would shift the header of
    // whatever comes next.
    EXPECT_EQ(f.pendingBytes(), 0);
}

TEST(JdwpPacketFramerTest, LargeReplyArrivingInChunksKeepsEveryByte)
{
    const int bodySize = 200 * 1024;
    QByteArray body(bodySize, '\0');
    // 31 is odd, so the low byte runs through all 256 values before it repeats: 7, 38, 69 and so
    // on. A swapped chunk shows in the comparison, and a lost byte changes the size as well.
    for (int i = 0; i < bodySize; ++i)
        body[i] = char(i * 31 + 7);
    // The small reply behind the large one shows that the framer stops at the right byte, not
    // merely at the end of the input.
    const QByteArray wire = JdwpPacket::makeReply(555, 0, body).serialize() + replyA;
    // The chunk sizes below run 1, 4, 13, 40, 121 and so on. The modulus and the + 1 keep each
    // between 1 and 16381, so the loop advances every time, and qMin trims the last chunk to what
    // is left.
    JdwpPacketFramer f;
    // Uneven chunks, as a socket delivers them.
    for (qsizetype at = 0, chunk = 1; at < wire.size(); at += chunk, chunk = chunk * 3 % 16381 + 1)
        ASSERT_TRUE(f.feed(wire.constData() + at, qMin(chunk, wire.size() - at)));
    ASSERT_TRUE(f.hasPacket());
    const JdwpPacket big = f.takePacket();
    EXPECT_EQ(big.id, 555u);
    EXPECT_EQ(big.data, body);
    ASSERT_TRUE(f.hasPacket());
    EXPECT_EQ(f.takePacket().id, 0x102u);
}

TEST(JdwpPacketFramerTest, HandshakeAnswerAndFollowingPacketInOneChunk)
{
    JdwpPacketFramer f;
    // This must precede the first feed: without it the framer reads the first bytes as a packet
    // header, as the tests above rely on.
    f.expectHandshake();
    // Nine of the 14 handshake characters are no error, just not enough yet.
    ASSERT_TRUE(f.feed(QByteArray("JDWP-Hand")));
    EXPECT_FALSE(f.handshakeReceived());
    ASSERT_TRUE(f.feed(QByteArray("shake") + commandB));
    EXPECT_TRUE(f.handshakeReceived());
    ASSERT_TRUE(f.hasPacket()); // the packet after the handshake is not dropped
    EXPECT_EQ(f.takePacket().id, 7u);
}

TEST(JdwpPacketFramerTest, WrongHandshakeAnswerFailsTheStream)
{
    JdwpPacketFramer f;
    f.expectHandshake();
    // The wrong answer has the same 14 characters in length, so it is the content that is refused.
    EXPECT_FALSE(f.feed(QByteArray("JDWP-Handshook")));
    EXPECT_TRUE(f.failed());
    EXPECT_FALSE(f.handshakeReceived());
}

TEST(JdwpPacketFramerTest, LengthsOutOfRangeFailTheStream)
{
    struct Case { const char* name; QByteArray wire; };
    const Case cases[] = {
        {"zero length", bytes({0, 0, 0, 0, 0, 0, 0, 1, 0x80, 0, 0})},
        {"below the header", bytes({0, 0, 0, 10, 0, 0, 0, 1, 0x80, 0, 0})},
        {"above the bound", bytes({0x7f, 0xff, 0xff, 0xff, 0, 0, 0, 1, 0x80, 0, 0})},
        {"just above the bound", [] {
             QByteArray b(11, '\0');
             // The smallest length that must be refused, written high byte first; it pairs with
             // the accepted length of exactly MaxPacketLength below.
             const quint32 len = MaxPacketLength + 1;
             b[0] = char(len >> 24); b[1] = char(len >> 16); b[2] = char(len >> 8); b[3] = char(len);
             return b; }()},
        {"bad length after a good packet", replyA + bytes({0, 0, 0, 3})},
    };
    for (const Case& c : cases) {
        // Each case needs its own framer because a failure is permanent.
        JdwpPacketFramer f;
        // In the last case feed returns false although a good packet came first in the same call.
        // Just the four length bytes of the second packet are present, so the length is judged
        // without waiting for the rest of the header.
        EXPECT_FALSE(f.feed(c.wire)) << c.name;
        EXPECT_TRUE(f.failed()) << c.name;
        // Once failed, nothing more is taken.
        EXPECT_FALSE(f.feed(replyA)) << c.name;
    }
    // A length of exactly the bound is accepted (and waits for its bytes).
    JdwpPacketFramer edge;
    QByteArray b(11, '\0');
    const quint32 len = MaxPacketLength;
    b[0] = char(len >> 24); b[1] = char(len >> 16); b[2] = char(len >> 8); b[3] = char(len);
    EXPECT_TRUE(edge.feed(b));
    EXPECT_FALSE(edge.hasPacket());
}

TEST(JdwpPacketFramerTest, TruncatedPacketWaitsForTheRest)
{
    JdwpPacketFramer f;
    ASSERT_TRUE(f.feed(replyA.left(13)));
    EXPECT_FALSE(f.hasPacket());
    // The 13 bytes stay buffered, which is what lets the single byte fed next complete the packet.
    EXPECT_EQ(f.pendingBytes(), 13);
    ASSERT_TRUE(f.feed(replyA.right(1)));
    EXPECT_TRUE(f.hasPacket());
}

TEST(JdwpPacketTest, ErrorCodeIsTheTwoCodeBytesBigEndian)
{
    struct Case { int hi, lo, code; };
    // The code is hi * 256 + lo: 0x01, 0x00 gives 256, which would read as 1 with the bytes
    // swapped. The 0xff, 0xff row must give 65535, not -1, so neither byte may be sign-extended.
    const Case cases[] = {{0x00, 0x65, 101}, {0x01, 0x00, 256}, {0x00, 0x00, 0}, {0xff, 0xff, 65535}};
    for (const Case& c : cases) {
        const QByteArray wire = bytes({0, 0, 0, 11, 0, 0, 0, 9, 0x80, c.hi, c.lo});
        JdwpPacketFramer f;
        ASSERT_TRUE(f.feed(wire));
        const JdwpPacket p = f.takePacket();
        EXPECT_EQ(p.errorCode(), c.code);
        EXPECT_TRUE(p.data.isEmpty()); // an 11-byte reply has no body
    }
}

TEST(JdwpPacketTest, SerializeWritesTheHeaderBigEndian)
{
    // The four bytes of the id all differ, so any wrong byte order shows; the length is 11 + 2 =
    // 13.
    const JdwpPacket p = JdwpPacket::makeCommand(0x01020304, 15, 1, bytes({9, 8}));
    EXPECT_EQ(p.serialize(), bytes({0, 0, 0, 13, 1, 2, 3, 4, 0, 15, 1, 9, 8}));
    // In a reply the error code takes the two bytes that hold set and command in a command packet,
    // and the flag byte is 0x80.
    EXPECT_EQ(JdwpPacket::makeReply(5, 256).serialize(), bytes({0, 0, 0, 11, 0, 0, 0, 5, 0x80, 1, 0}));
}

TEST(ByteStreamWriterTest, LaysOutFieldsBigEndianWithIdSizes)
{
    IdSizes sizes;
    // Object and method ids get four bytes and reference type ids eight, so a writer that used the
    // wrong size for a field would change the layout.
    sizes.object = 4;
    sizes.referenceType = 8;
    sizes.method = 4;
    ByteStreamWriter w(sizes);
    w.writeByte(0xab);
    w.writeInt(-2);
    w.writeLong(0x0102030405060708LL);
    w.writeObjectId(0x1122334455667788ULL);      // 4 bytes: the low half
    w.writeString(QStringLiteral("\u00e9a"));    // UTF-8, counted in bytes
    // The location is a tag byte, a class id of eight bytes, a method id of four and a code index
    // of eight, the last being independent of IdSizes.
    w.writeLocation({1, 0x10, 0x20, 0x30});
    EXPECT_FALSE(w.failed());
    EXPECT_EQ(w.data(), bytes({0xab, 0xff, 0xff, 0xff, 0xfe, 1, 2, 3, 4, 5, 6, 7, 8,
                               0x55, 0x66, 0x77, 0x88, 0, 0, 0, 3, 0xc3, 0xa9, 'a',
                               1, 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0x20,
                               0, 0, 0, 0, 0, 0, 0, 0x30}));
}

TEST(ByteStreamWriterTest, IdOfUnknownSizeWritesNothingAndFails)
{
    IdSizes sizes;
    ByteStreamWriter w(sizes);
    // A size of 2 is refused before anything is written, and the error text names the method that
    // failed.
    w.writeId(2, 7);
    EXPECT_TRUE(w.data().isEmpty());
    EXPECT_EQ(w.error(), QStringLiteral("Error in ByteStreamWriter::writeId"));
}

TEST(ByteStreamReaderTest, ReadsEveryFieldKind)
{
    IdSizes sizes;
    sizes.object = 4;
    const QByteArray body = bytes({0x7f, 0xff, 0xfe, 0, 0, 0, 5, 0x3f, 0x80, 0, 0,
                                   0x11, 0x22, 0x33, 0x44, 0, 0, 0, 2, 'h', 'i',
                                   'I', 0, 0, 0, 42, 's', 0, 0, 0, 9, 'V', 1});
    ByteStreamReader r(body, sizes);
    EXPECT_EQ(r.readByte(), 0x7f);
    // 0xff, 0xfe is read as a signed 16-bit number, hence -2 and not 65534.
    EXPECT_EQ(r.readShort(), -2);
    EXPECT_EQ(r.readInt(), 5);
    EXPECT_EQ(r.readFloat(), 1.0f);
    EXPECT_EQ(r.readObjectId(), 0x11223344u);
    EXPECT_EQ(r.readString(), QStringLiteral("hi"));
    TaggedValue v = r.readTaggedValue();
    EXPECT_EQ(v.tag, 'I');
    EXPECT_EQ(v.slot, 42u);
    // A value tagged 's' is an object id, so its slot takes sizes.object = 4 bytes here.
    v = r.readTaggedValue();
    EXPECT_EQ(v.tag, 's');
    EXPECT_EQ(v.slot, 9u);
    v = r.readTaggedValue(); // 'V' carries no bytes
    EXPECT_EQ(v.tag, 'V');
    // Here the caller supplies the tag, so just the value's one byte is consumed from the body.
    v = r.readUntaggedValue('Z');
    EXPECT_EQ(v.slot, 1u);
    // Reaching the end exactly shows that each read above consumed the right number of bytes.
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(r.failed());
}

TEST(ByteStreamReaderTest, ReadingPastAShortBodyFailsWithoutReadingOutOfBounds)
{
    IdSizes sizes;
    struct Case { const char* name; QByteArray body; std::function<void(ByteStreamReader&)> read; };
    const Case cases[] = {
        {"int from 3 bytes", bytes({1, 2, 3}), [](ByteStreamReader& r) { EXPECT_EQ(r.readInt(), 0); }},
        {"id from 4 bytes", bytes({1, 2, 3, 4}), [](ByteStreamReader& r) { EXPECT_EQ(r.readObjectId(), 0u); }},
        {"string longer than the body", bytes({0, 0, 0, 50, 'a'}), [](ByteStreamReader& r) { EXPECT_TRUE(r.readString().isEmpty()); }},
        {"negative string count", bytes({0xff, 0xff, 0xff, 0xff, 'a'}), [](ByteStreamReader& r) { r.readString(); }},
        {"tagged long cut short", bytes({'J', 0, 0, 0}), [](ByteStreamReader& r) { r.readTaggedValue(); }},
        {"location cut short", bytes({1, 0, 0}), [](ByteStreamReader& r) { r.readLocation(); }},
    };
    for (const Case& c : cases) {
        ByteStreamReader r(c.body, sizes);
        c.read(r);
        EXPECT_TRUE(r.failed()) << c.name;
        // Later reads fail too and yield zero.
        EXPECT_EQ(r.readByte(), 0) << c.name;
    }
}

TEST(ByteStreamReaderTest, IdOfUnknownSizeReadsNothingAndFails)
{
    IdSizes sizes;
    // Eight bytes are available, so the failure comes from the size of 3 and not from a short
    // body.
    const QByteArray body = bytes({1, 2, 3, 4, 5, 6, 7, 8});
    ByteStreamReader r(body, sizes);
    EXPECT_EQ(r.readId(3), 0u);
    EXPECT_EQ(r.error(), QStringLiteral("Error in ByteStreamReader::readId"));
}
