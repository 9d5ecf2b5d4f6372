/*
 * Feeds an input stream from a read callback through one block of memory that the caller owns.
 * Both setbuf and setReader must have run before the first read: without memory underflow reports
 * the end at once, without a reader it finds no new bytes. The first m_valid bytes of the block
 * are real data and the get pointers stay within them, while the seek methods convert between this
 * window and the position in the source.
 */
#include "foundation/cbstringbuf.h"

#include <cstring>
#include <iostream>

namespace cbsb {

void cbstringbuf::setReader(ReadFunction read, void* userData, int32_t* position)
{
    m_read = read;
    m_userData = userData;
    m_position = position;
    m_ownPosition = 0;
}

std::streambuf* cbstringbuf::setbuf(char* buffer, std::streamsize length)
{
    // With only 8 bytes the put-back area would fill the block and leave no room for new data.
    if (length <= PutBackSize)
        throw "cbstringbuf::setbuf() Buffer too small!";
    m_buffer = buffer;
    m_size = static_cast<int32_t>(length);
    m_valid = 0;
    setg(m_buffer, m_buffer, m_buffer);
    return this;
}

cbstringbuf::int_type cbstringbuf::underflow()
{
    if (!m_buffer)
        return traits_type::eof();

    char* const current = gptr() ? gptr() : m_buffer;
    // With 100 valid bytes, all read, keep is index 92: 8 bytes move to the front and the next
    // chunk lands at index 8.
    char* const keep = current - m_buffer > PutBackSize ? current - PutBackSize : m_buffer;
    if (keep == m_buffer) {
        if (m_valid == m_size) {
            std::cerr << "Warning: underflow() with full buffer should not happen." << " (look-ahead="
                      << PutBackSize << " not large length?)" << std::endl;
        }
    } else {
        const int32_t kept = static_cast<int32_t>(m_buffer + m_valid - keep);
        std::memmove(m_buffer, keep, static_cast<size_t>(kept));
        m_valid = kept;
    }

    int32_t count = 0;
    const int32_t room = m_size - m_valid;
    if (m_read && room > 0) {
        count = m_read(m_userData, m_buffer + m_valid, room);
        // A reader that claims more than it was given room for is not believed.
        if (count > room)
            count = room;
    }
    if (count > 0) {
        m_valid += count;
        if (!m_position)
            m_ownPosition += count;
    }
    // Set even when nothing arrived, so characters can still be put back after the end.
    setg(m_buffer, m_buffer + (current - keep), m_buffer + m_valid);
    if (count > 0 && gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    return traits_type::eof();
}

cbstringbuf::pos_type cbstringbuf::seekoff(off_type offset, std::ios_base::seekdir direction,
                                           std::ios_base::openmode which)
{
    // tellg asks for exactly this combination; relative seeks work only within the bytes held.
    if (which != std::ios_base::in || direction != std::ios_base::cur)
        return pos_type(off_type(-1));
    const off_type index = (gptr() ? gptr() - m_buffer : 0) + offset;
    if (index < 0 || index > m_valid)
        return pos_type(off_type(-1));
    setg(m_buffer, m_buffer + index, m_buffer + m_valid);
    const int32_t delivered = m_position ? *m_position : m_ownPosition;
    // The source is ahead by the unread bytes: 500 delivered, 108 valid and index 20 give 412.
    return pos_type(off_type(delivered) - m_valid + index);
}

cbstringbuf::pos_type cbstringbuf::seekpos(pos_type position, std::ios_base::openmode which)
{
    // Without the reader's counter the source cannot be repositioned.
    if (!(which & std::ios_base::in) || !m_position)
        return pos_type(off_type(-1));
    setg(m_buffer, m_buffer, m_buffer);
    m_valid = 0;
    *m_position = static_cast<int32_t>(off_type(position));
    return position;
}

} // namespace cbsb
