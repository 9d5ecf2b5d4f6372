#pragma once

#include <antlr/CharInputBuffer.hpp>

#include <cstddef>
#include <cstdio>

// A character buffer over text in memory that hands out its unread rest: a recogniser that reads
// the rest whole reads it straight from memory (no call per character), then moves the buffer to
// the end. The other readers of a shared input state read it as any character buffer.
class MemoryInputBuffer : public antlr::CharInputBuffer
{
public:
    MemoryInputBuffer(const char* data, size_t size)
        : antlr::CharInputBuffer(reinterpret_cast<unsigned char*>(const_cast<char*>(data)), size, false)
    {
    }

    // The characters not yet consumed; false while a mark holds some for a rewind.
    bool unreadRest(const char*& data, size_t& size)
    {
        if (nMarkers != 0)
            return false;
        syncConsume();
        // The look-ahead queue holds characters read from memory and not consumed, and an end
        // marker for each look past the end.
        size_t queued = queue.entries();
        while (queued > 0 && queue.elementAt(queued - 1) == EOF)
            --queued;
        const unsigned char* at = ptr - queued;
        data = reinterpret_cast<const char*>(at);
        size = size_t(end - at);
        return true;
    }

    // Consumes everything.
    void consumeAll()
    {
        syncConsume();
        queue.removeItems(queue.entries());
        ptr = end;
    }
};
