#pragma once

#include "foundation/cbstringbuf.h"

#include <istream>

namespace cbsb {

// Input stream over its own cbstringbuf. Give the buffer its memory with
// rdbuf()->pubsetbuf and its reader with buffer().setReader before reading.
class cbistringstream : public std::istream
{
public:
    cbistringstream() : std::istream(&m_buffer) {}
    ~cbistringstream() override = default;

    cbistringstream(const cbistringstream&) = delete;
    cbistringstream& operator=(const cbistringstream&) = delete;

    cbstringbuf& buffer() { return m_buffer; }

private:
    cbstringbuf m_buffer;
};

} // namespace cbsb
