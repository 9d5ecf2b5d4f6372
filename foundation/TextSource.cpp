/*
 * Copies byte ranges out of the snapshot.
 */
#include "foundation/TextSource.h"

#include <algorithm>
#include <cstring>

qint64 ByteArrayTextSource::copyRange(qint64 start, qint64 end, char* destination) const
{
    start = std::clamp<qint64>(start, 0, m_text.size());
    // Bounded below by start, a reversed range is empty: [8, 5) copies 0 bytes.
    end = std::clamp<qint64>(end, start, m_text.size());
    std::memcpy(destination, m_text.constData() + start, static_cast<size_t>(end - start));
    return end - start;
}
