/*
 * Drives the stream buffer behind cbistringstream, and the editor stream that reads from a
 * TextSource, through refills, put-back and seeks. ChunkReader serves as the refill callback, and
 * its position field is also the counter the buffer receives for repositioning. The sources
 * derived from TextSource play the editor's text, one recording the ranges asked for and one
 * shrinking. A callback test sets the array with pubsetbuf, attaches the reader and then reads,
 * comparing both the text and the sizes of the refills.
 */
#include "foundation/CScintillaCtrlIStreamWrapper.h"
#include "foundation/cbistringstream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Feeds a fixed text, recording the size of every chunk delivered.
struct ChunkReader
{
    std::string text;
    int32_t position = 0;
    std::vector<int32_t> chunks;

    // Hands out at most `room` bytes and moves position on. At the end of the text it returns 0
    // and adds nothing to chunks, so chunks lists successful refills alone.
    static int32_t read(void* userData, char* destination, int32_t room)
    {
        auto* self = static_cast<ChunkReader*>(userData);
        const int32_t n = std::min<int32_t>(room, int32_t(self->text.size()) - self->position);
        if (n <= 0)
            return 0;
        std::memcpy(destination, self->text.data() + self->position, size_t(n));
        self->position += n;
        self->chunks.push_back(n);
        return n;
    }
};

// A text source that counts its copies, as an editor's text would be asked.
class CountingSource : public TextSource
{
public:
    explicit CountingSource(std::string text) : m_text(std::move(text)) {}
    qint64 length() const override { return qint64(m_text.size()); }
    qint64 copyRange(qint64 start, qint64 end, char* destination) const override
    {
        copies.push_back(end - start);
        std::memcpy(destination, m_text.data() + start, size_t(end - start));
        // This byte lands just after the range, so the destination needs room for end - start + 1
        // bytes.
        destination[end - start] = '\0'; // like an editor's text-range copy
        return end - start;
    }
    mutable std::vector<qint64> copies;

private:
    std::string m_text;
};

// istreambuf_iterator goes straight to the stream buffer, so white space is kept and the stream's
// own eof flag is not set here.
std::string readAll(std::istream& in)
{
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(CbStringBufTest, SetbufRefusesEightBytesAndTakesNine)
{
    char buffer[9];
    cbsb::cbistringstream stream;
    try {
        // The refusal is thrown as a plain C string, hence the catch by const char*. With 8 bytes
        // held for put-back, 9 is the smallest size that leaves room for a new one.
        stream.rdbuf()->pubsetbuf(buffer, 8);
        FAIL() << "no exception";
    } catch (const char* message) {
        EXPECT_STREQ(message, "cbstringbuf::setbuf() Buffer too small!");
    }
    EXPECT_NO_THROW(stream.rdbuf()->pubsetbuf(buffer, 9));
}

// The first refill can use the whole array. After that 8 of the 9 bytes hold text already read,
// which leaves 9 - 8 = 1 byte per refill.
TEST(CbStringBufTest, NineByteBufferDeliversOneByteAtATimeOncePutBackIsHeld)
{
    char buffer[9];
    ChunkReader reader{"abcdefghijklmnopqrstuvwxyz"};
    cbsb::cbistringstream stream;
    stream.rdbuf()->pubsetbuf(buffer, 9);
    stream.buffer().setReader(&ChunkReader::read, &reader, &reader.position);

    EXPECT_EQ(readAll(stream), reader.text);
    ASSERT_GE(reader.chunks.size(), 2u);
    EXPECT_EQ(reader.chunks.front(), 9);
    for (size_t i = 1; i < reader.chunks.size(); ++i)
        EXPECT_EQ(reader.chunks[i], 1) << "refill " << i;
}

TEST(CbStringBufTest, PutBackOfEightSurvivesARefillButNotNine)
{
    char buffer[16];
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += char('a' + i % 26);
    ChunkReader reader{text};
    cbsb::cbistringstream stream;
    stream.rdbuf()->pubsetbuf(buffer, 16);
    stream.buffer().setReader(&ChunkReader::read, &reader, &reader.position);

    // Read the first buffer-full; the peek refills, keeping 8 bytes before the read position.
    std::string got(16, '\0');
    stream.read(got.data(), 16);
    ASSERT_EQ(got, text.substr(0, 16));
    ASSERT_EQ(stream.peek(), text[16]);
    ASSERT_EQ(reader.chunks.size(), 2u);

    // The refill kept bytes 8 to 15. Going back 9 from position 16 would need byte 7, which is
    // gone, while 8 single steps back to byte 8 must succeed.
    EXPECT_EQ(stream.rdbuf()->pubseekoff(-9, std::ios_base::cur, std::ios_base::in),
              std::streampos(std::streamoff(-1)));
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(stream.unget()) << "put-back " << i;
    EXPECT_EQ(stream.tellg(), std::streampos(8));
    std::string again(8, '\0');
    stream.read(again.data(), 8);
    EXPECT_EQ(again, text.substr(8, 8));
}

TEST(CbStringBufTest, SeekoffAnswersTheAbsolutePositionAndRefusesOtherMoves)
{
    char buffer[32];
    ChunkReader reader{"0123456789012345678901234567890123456789"};
    cbsb::cbistringstream stream;
    stream.rdbuf()->pubsetbuf(buffer, 32);
    stream.buffer().setReader(&ChunkReader::read, &reader, &reader.position);
    std::string got(10, '\0');
    stream.read(got.data(), 10);

    auto* sb = stream.rdbuf();
    EXPECT_EQ(sb->pubseekoff(-4, std::ios_base::cur, std::ios_base::in), std::streampos(6));
    EXPECT_EQ(sb->pubseekoff(0, std::ios_base::beg, std::ios_base::in), std::streampos(std::streamoff(-1)));
    EXPECT_EQ(sb->pubseekoff(0, std::ios_base::cur, std::ios_base::in | std::ios_base::out),
              std::streampos(std::streamoff(-1)));
    EXPECT_EQ(sb->pubseekoff(100, std::ios_base::cur, std::ios_base::in), std::streampos(std::streamoff(-1)));
    // The position is still the 6 reached by the first move (10 - 4), so the three refused seeks
    // must have left it alone.
    EXPECT_EQ(stream.get(), '6');
}

TEST(CbStringBufTest, WithoutReaderOrBufferTheStreamIsEmpty)
{
    cbsb::cbistringstream noBuffer;
    EXPECT_EQ(noBuffer.get(), std::char_traits<char>::eof());

    char buffer[16];
    cbsb::cbistringstream noReader;
    noReader.rdbuf()->pubsetbuf(buffer, 16);
    EXPECT_EQ(noReader.get(), std::char_traits<char>::eof());
}

// Without a counter the buffer can still tell how far it has read, but it cannot send the source
// back. The refused seek leaves the next character in place.
TEST(CbStringBufTest, StreamWithoutPositionCounterCannotBeRepositioned)
{
    char buffer[16];
    ChunkReader reader{"hello world"};
    cbsb::cbistringstream stream;
    stream.rdbuf()->pubsetbuf(buffer, 16);
    stream.buffer().setReader(&ChunkReader::read, &reader, nullptr);
    EXPECT_EQ(stream.get(), 'h');
    EXPECT_EQ(stream.tellg(), std::streampos(1));
    EXPECT_EQ(stream.rdbuf()->pubseekpos(0, std::ios_base::in), std::streampos(std::streamoff(-1)));
    EXPECT_EQ(stream.get(), 'e');
}

struct ChunkCase
{
    size_t length;
    std::vector<qint64> copies;
};

class EditorStreamChunkTest : public ::testing::TestWithParam<ChunkCase>
{
};

TEST_P(EditorStreamChunkTest, ReadsInChunksOfAtMost16383Bytes)
{
    // 16383 leaves a remainder of 7 when divided by 23, so the second chunk starts with 'h' and a
    // chunk put in the wrong place changes the text.
    std::string text(GetParam().length, 'x');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char('a' + i % 23);
    CountingSource source(text);
    CScintillaCtrlIStreamWrapper stream(source);
    EXPECT_EQ(readAll(stream), text);
    EXPECT_EQ(source.copies, GetParam().copies);
    EXPECT_EQ(stream.total(), int32_t(text.size()));
}

// For 40000 the requests are 16383, then 16383 - 8 = 16375, then the 7242 bytes that remain. An
// empty text expects no copy at all.
INSTANTIATE_TEST_SUITE_P(Lengths, EditorStreamChunkTest,
                         ::testing::Values(ChunkCase{0, {}}, ChunkCase{1, {1}}, ChunkCase{16383, {16383}},
                                           ChunkCase{16384, {16383, 1}},
                                           // After the first chunk 8 bytes are kept for put-back.
                                           ChunkCase{40000, {16383, 16375, 7242}}));

TEST(EditorStreamTest, SeekToZeroReadsTheTextAgain)
{
    std::string text;
    // 20000 bytes exceed one chunk, so by the end the start of the text has left the buffer and
    // must be fetched again after the seek.
    for (int i = 0; i < 20000; ++i)
        text += char('A' + i % 26);
    ByteArrayTextSource source(QByteArray::fromStdString(text));
    CScintillaCtrlIStreamWrapper stream(source);
    EXPECT_EQ(readAll(stream), text);
    stream.clear();
    stream.seekg(0);
    ASSERT_TRUE(stream.good());
    EXPECT_EQ(stream.total(), 0);
    EXPECT_EQ(readAll(stream), text);
}

TEST(EditorStreamTest, SourceThatShrinksEndsTheStreamWithoutStaleBytes)
{
    class ShrinkingSource : public TextSource
    {
    public:
        qint64 length() const override { return 30000; }
        // The first request yields 100 bytes although length() promises 30000. The next, from 100,
        // yields 100 - 100 = 0, which must end the stream. The max() keeps a start beyond 100 from
        // giving memset a negative size.
        qint64 copyRange(qint64 start, qint64 end, char* destination) const override
        {
            // Only the first 100 bytes still exist.
            const qint64 n = std::max<qint64>(0, std::min<qint64>(end, 100) - start);
            std::memset(destination, 'q', size_t(n));
            return n;
        }
    } source;
    CScintillaCtrlIStreamWrapper stream(source);
    EXPECT_EQ(readAll(stream), std::string(100, 'q'));
}
