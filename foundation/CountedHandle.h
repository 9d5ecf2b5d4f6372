#pragma once

// Shared handle of the counted containers (RefVector, RefArray, StringArray): a
// pointer to a Ref node over a payload that is no RefObject. The payload is created
// with its node and destroyed with it, without a virtual call.

#include "foundation/RefCount.h"

#include <utility>

template <class Payload>
class CountedHandle
{
public:
    using Node = antlr_improved::Ref<Payload>;

    CountedHandle() noexcept : m_node(nullptr) {}
    CountedHandle(const CountedHandle& other) noexcept : m_node(other.m_node)
    {
        if (m_node)
            m_node->retain();
    }
    CountedHandle(CountedHandle&& other) noexcept : m_node(std::exchange(other.m_node, nullptr)) {}
    ~CountedHandle() { drop(m_node); }

    // The source is counted before the old node is dropped.
    CountedHandle& operator=(const CountedHandle& other) noexcept
    {
        if (other.m_node)
            other.m_node->retain();
        reset(other.m_node);
        return *this;
    }
    CountedHandle& operator=(CountedHandle&& other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.m_node, nullptr));
        return *this;
    }

    // Keeps the given node without counting it and drops the one held before.
    void reset(Node* node = nullptr) noexcept
    {
        Node* old = std::exchange(m_node, node);
        drop(old);
    }
    // Drops this holder; the payload goes with the last one.
    void release() noexcept { reset(); }

    bool isNull() const noexcept { return m_node == nullptr; }
    explicit operator bool() const noexcept { return m_node != nullptr; }
    int useCount() const noexcept { return m_node ? m_node->uses() : 0; }
    bool operator==(const CountedHandle& other) const noexcept { return m_node == other.m_node; }

protected:
    template <class... Args>
    static Node* makeNode(Args&&... args)
    {
        return new Node(new Payload(std::forward<Args>(args)...));
    }
    Payload* payload() const noexcept { return m_node ? m_node->object : nullptr; }

private:
    static void drop(Node* n) noexcept { antlr_improved::detail::releaseNode(n); }

    Node* m_node;
};
