#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// The text of a syntax-tree node in 16 bytes: up to 14 bytes are kept in place (most names,
// keywords and operators), longer texts in one heap block of their exact size. A tree holds
// a million and more nodes, so the 32 bytes of a std::string each would weigh.
class NodeText
{
public:
    NodeText() { clearInline(); }
    NodeText(const NodeText& other) { assignBytes(other.data(), other.size()); }
    NodeText& operator=(const NodeText& other)
    {
        if (this != &other) {
            NodeText copy(other);
            swap(copy);
        }
        return *this;
    }
    ~NodeText()
    {
        if (isHeap())
            delete[] heapPointer();
    }

    void assign(const std::string& text) { assign(text.data(), text.size()); }
    void assign(const char* text, std::size_t n)
    {
        // assignBytes clears the bytes itself.
        if (isHeap())
            delete[] heapPointer();
        assignBytes(text, n);
    }

    std::string str() const { return std::string(data(), size()); }
    std::size_t size() const { return isHeap() ? heapSize() : bytes[Meta]; }
    const char* data() const { return isHeap() ? heapPointer() : bytes; }

private:
    static constexpr std::size_t Meta = 15; // byte holding the length in place, or HeapMark
    static constexpr unsigned char HeapMark = 0xFF;

    bool isHeap() const { return static_cast<unsigned char>(bytes[Meta]) == HeapMark; }
    char* heapPointer() const
    {
        char* p;
        std::memcpy(&p, bytes, sizeof p);
        return p;
    }
    std::size_t heapSize() const
    {
        std::size_t n = 0;
        std::memcpy(&n, bytes + sizeof(char*), sizeof n - 1);
        return n & (~std::size_t(0) >> 8);
    }

    void clearInline()
    {
        std::memset(bytes, 0, sizeof bytes);
    }

    void assignBytes(const char* text, std::size_t n)
    {
        clearInline();
        if (n < Meta) {
            std::memcpy(bytes, text, n);
            bytes[Meta] = static_cast<char>(n);
            return;
        }
        char* p = new char[n];
        std::memcpy(p, text, n);
        std::memcpy(bytes, &p, sizeof p);
        std::memcpy(bytes + sizeof(char*), &n, sizeof n - 1); // 56 bits of length
        bytes[Meta] = static_cast<char>(HeapMark);
    }

    void swap(NodeText& other)
    {
        char tmp[sizeof bytes];
        std::memcpy(tmp, bytes, sizeof bytes);
        std::memcpy(bytes, other.bytes, sizeof bytes);
        std::memcpy(other.bytes, tmp, sizeof bytes);
    }

    char bytes[16];
};
