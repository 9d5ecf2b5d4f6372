#pragma once

#include "foundation/TextSource.h"
#include "foundation/cbistringstream.h"

// Input stream over a text source (an editor's text), read in chunks of at most
// 16383 bytes into a 16384-byte buffer. A seekg to 0 reads the text again.
class CScintillaCtrlIStreamWrapper : public cbsb::cbistringstream
{
public:
    static constexpr int32_t BufferSize = 16384;

    // The source must outlive the stream.
    explicit CScintillaCtrlIStreamWrapper(const TextSource& source);

    const TextSource& source() const { return m_source; }
    // Bytes of the source read so far.
    int32_t total() const { return m_total; }

private:
    static int32_t read(void* userData, char* destination, int32_t room);

    const TextSource& m_source;
    int32_t m_total = 0;
    char m_chunk[BufferSize];
};
