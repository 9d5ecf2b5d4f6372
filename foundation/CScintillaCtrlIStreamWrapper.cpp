#include "foundation/CScintillaCtrlIStreamWrapper.h"

#include <algorithm>

CScintillaCtrlIStreamWrapper::CScintillaCtrlIStreamWrapper(const TextSource& source)
    : m_source(source)
{
    rdbuf()->pubsetbuf(m_chunk, BufferSize);
    buffer().setReader(&CScintillaCtrlIStreamWrapper::read, this, &m_total);
}

int32_t CScintillaCtrlIStreamWrapper::read(void* userData, char* destination, int32_t room)
{
    auto* self = static_cast<CScintillaCtrlIStreamWrapper*>(userData);
    const qint64 length = self->m_source.length();
    // One byte is left for the terminator that an editor's text-range copy writes.
    const qint64 wanted = std::min<qint64>(qint64(room) - 1, length - self->m_total);
    if (wanted <= 0)
        return 0;
    const qint64 copied = self->m_source.copyRange(self->m_total, self->m_total + wanted, destination);
    if (copied <= 0)
        return 0;
    // Only what the source really delivered counts, so a shrinking text never feeds
    // stale bytes to the parser.
    self->m_total += static_cast<int32_t>(copied);
    return static_cast<int32_t>(copied);
}
