#pragma once

#include <cstdint>
#include <streambuf>

namespace cbsb {

// Supplies the next bytes of a text: writes at most room bytes to destination and
// returns their number; 0 or less ends the text.
using ReadFunction = int32_t (*)(void* userData, char* destination, int32_t room);

// Input stream buffer over a caller's buffer that asks a read function for the next
// chunk whenever it runs dry. The last 8 bytes before the read position survive a
// refill, so the lexers can put back up to 8 characters.
class cbstringbuf : public std::streambuf
{
public:
    static constexpr int32_t PutBackSize = 8;

    cbstringbuf() = default;

    // The read function, its user data and the reader's counter of bytes delivered so
    // far (may be null: the stream then cannot be repositioned).
    void setReader(ReadFunction read, void* userData, int32_t* position);

protected:
    // Throws the C string "cbstringbuf::setbuf() Buffer too small!" for 8 bytes or less.
    std::streambuf* setbuf(char* buffer, std::streamsize length) override;
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    int32_t m_size = 0;
    int32_t m_valid = 0;
    char* m_buffer = nullptr;
    ReadFunction m_read = nullptr;
    int32_t* m_position = nullptr;
    void* m_userData = nullptr;
    // Bytes delivered when the reader keeps no counter, so that tellg still answers.
    int32_t m_ownPosition = 0;
};

} // namespace cbsb
