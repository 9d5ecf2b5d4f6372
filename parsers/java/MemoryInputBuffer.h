#pragma once

#include <antlr/CharInputBuffer.hpp>

#include <cstddef>
#include <cstdio>

// A character buffer over text in memory. Without a mark it reads and consumes the text in place
// (the look-ahead queue only serves marks and rewinds), and it hands out its unread rest: a
// recogniser that reads the rest whole reads it from memory itself (no call per character), then
// moves the buffer to the end.
class MemoryInputBuffer : public antlr::CharInputBuffer
{
public:
    MemoryInputBuffer(const char* data, size_t size)
        : antlr::CharInputBuffer(reinterpret_cast<unsigned char*>(const_cast<char*>(data)), size, false)
    {
    }

    int LA(unsigned int i) override
    {
        if (nMarkers == 0) {
            settle();
            if (queue.entries() == 0) {
                const unsigned char* at = ptr + i - 1;
                return at < end ? *at : EOF;
            }
        }
        return antlr::CharInputBuffer::LA(i);
    }

    void consume() override
    {
        if (nMarkers == 0 && numToConsume == 0 && queue.entries() == 0) {
            if (ptr < end)
                ++ptr;
            return;
        }
        antlr::CharInputBuffer::consume();
    }

    // The characters not yet consumed; false while a mark holds some for a rewind.
    bool unreadRest(const char*& data, size_t& size)
    {
        if (nMarkers != 0)
            return false;
        settle();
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

    // The text and the place of the next character to consume; a seek there drops the look-ahead.
    // Both only without a mark.
    const char* text() const { return reinterpret_cast<const char*>(buffer); }
    size_t size() const { return size_t(end - buffer); }
    size_t position()
    {
        const char* rest = nullptr;
        size_t restSize = 0;
        unreadRest(rest, restSize);
        return size() - restSize;
    }
    void seek(size_t place)
    {
        syncConsume();
        queue.removeItems(queue.entries());
        markerOffset = 0;
        ptr = buffer + (place < size() ? place : size());
    }

    // Consumes everything.
    void consumeAll()
    {
        syncConsume();
        queue.removeItems(queue.entries());
        markerOffset = 0;
        ptr = end;
    }

private:
    // Without a mark: drops the consumed characters from the queue (a committed mark leaves them
    // in front of its offset).
    void settle()
    {
        if (numToConsume != 0)
            syncConsume();
        if (markerOffset != 0) {
            queue.removeItems(markerOffset);
            markerOffset = 0;
        }
    }
};
