#pragma once

// Counted references for the heap objects of the code model, the parser model and
// the refactorings. The count lives in a node shared by every reference to one
// object; the object caches a pointer to its node, so that references made later
// from a raw pointer join the same count instead of starting a second one. A
// RefObject carries its node inside itself (the model makes hundreds of thousands of
// counted objects for a large file, and a separate node was an allocation more for
// each); `ref` points at it from the first reference on.
//
// Counts are atomic: the model's objects are shared by the user-interface thread, the
// parse and load workers and the assistance tasks, and a reference may be copied on one
// thread while another drops its own (a package queued for a loader while a list task
// releases it). The node of a raw pointer is made once, also when two threads make their
// first references at the same time. The objects themselves stay guarded by their owners.
//
// This namespace is not ANTLR's own `antlr::RefCount`; both headers may be included
// together, so always name ours with its namespace (or a local using-declaration).

#include <atomic>
#include <concepts>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace antlr_improved {

class RefObject;

// The shared node {object, count}. For RefObject the node is cached in the object;
// the counted containers use the same node over their own payload.
template <class O>
struct Ref
{
    O* object;
    std::atomic<int> count;

    explicit Ref(O* o) : object(o), count(1) {}
    // A node with no count yet (the one a RefObject carries).
    Ref(O* o, int initial) : object(o), count(initial) {}

    void retain() noexcept { count.fetch_add(1, std::memory_order_relaxed); }
    // True for the last count: what the other holders wrote is visible to the one that deletes.
    bool drop() noexcept { return count.fetch_sub(1, std::memory_order_acq_rel) == 1; }
    int uses() const noexcept { return count.load(std::memory_order_relaxed); }
};

// Root of every reference-counted object.
class RefObject
{
public:
    RefObject() noexcept : ref(nullptr), ownNode(this, 0) { liveCounter().fetch_add(1, std::memory_order_relaxed); }
    // A copy is a new object: it must not share the original's node.
    RefObject(const RefObject&) noexcept : ref(nullptr), ownNode(this, 0) { liveCounter().fetch_add(1, std::memory_order_relaxed); }
    RefObject& operator=(const RefObject&) noexcept { return *this; }
    virtual ~RefObject() { liveCounter().fetch_sub(1, std::memory_order_relaxed); }

    // Number of RefObjects alive in the process (diagnostics only).
    static int liveObjects() noexcept { return liveCounter().load(std::memory_order_relaxed); }

    // Null until the first reference, then the object's own node.
    Ref<RefObject>* ref;

private:
    template <class, class>
    friend class RefCount;

    // Counted from 0: the first reference's count is taken before `ref` shows the node,
    // so that no other holder can drop the object in between.
    Ref<RefObject> ownNode;

    static std::atomic<int>& liveCounter() noexcept
    {
        static std::atomic<int> counter{0};
        return counter;
    }
};

namespace detail {

// Base to derived without run-time test where the language allows it (the node's
// object is known to be a T); through dynamic_cast when T has RefObject as a virtual base.
template <class T>
T* objectAs(RefObject* o) noexcept
{
    if constexpr (requires { static_cast<T*>(o); })
        return static_cast<T*>(o);
    else
        return dynamic_cast<T*>(o);
}

template <class A, class B>
concept RelatedRefObjects = !std::is_same_v<std::remove_cv_t<A>, std::remove_cv_t<B>>
    && std::derived_from<A, RefObject> && std::derived_from<B, RefObject>
    && (std::derived_from<A, B> || std::derived_from<B, A>);

// Out of line: the rare path, and it keeps GCC from flagging later reads of nodes
// it cannot tell apart from the freed one.
template <class N>
[[gnu::noinline]] void destroyNode(N* n) noexcept
{
    delete n->object;
    // A RefObject's node lives in the object and has gone with it.
    if constexpr (!std::is_same_v<N, Ref<RefObject>>)
        delete n;
}

// Drops one count; the last one deletes the object (through its own static type,
// virtual for RefObject) and then the node.
template <class N>
void releaseNode(N* n) noexcept
{
    if (n && n->drop())
        destroyNode(n);
}

} // namespace detail

template <class T, class N = Ref<RefObject>>
class RefCount
{
    template <class, class>
    friend class RefCount;

public:
    using element_type = T;

    RefCount() noexcept : node(nullptr) {}
    RefCount(std::nullptr_t) noexcept : node(nullptr) {}

    // Joins the object's node: one count per object however many times a reference
    // is made from its raw pointer.
    RefCount(T* p) noexcept : node(acquire(p)) {}

    RefCount(const RefCount& other) noexcept : node(other.node)
    {
        if (node)
            node->retain();
    }

    RefCount(RefCount&& other) noexcept : node(std::exchange(other.node, nullptr)) {}

    // One template for both directions: towards a base it shares the node whenever
    // there is an object; towards a derived type it shares the node only when the
    // object's dynamic type matches, otherwise the result is null.
    template <class U>
        requires detail::RelatedRefObjects<T, U>
    RefCount(const RefCount<U, N>& other) noexcept : node(convertibleNode<U>(other.node))
    {
        if (node)
            node->retain();
    }

    ~RefCount() { release(node); }

    // The source is counted before the old node is released, so self-assignment
    // and assignment of a reference held inside the released object are safe.
    RefCount& operator=(const RefCount& other) noexcept
    {
        share(other.node);
        return *this;
    }

    RefCount& operator=(RefCount&& other) noexcept
    {
        if (this != &other) {
            N* old = node;
            node = std::exchange(other.node, nullptr);
            release(old);
        }
        return *this;
    }

    RefCount& operator=(T* p)
    {
        N* old = std::exchange(node, acquire(p));
        release(old);
        return *this;
    }

    RefCount& operator=(std::nullptr_t) noexcept
    {
        N* old = std::exchange(node, nullptr);
        release(old);
        return *this;
    }

    template <class U>
        requires detail::RelatedRefObjects<T, U>
    RefCount& operator=(const RefCount<U, N>& other) noexcept
    {
        share(convertibleNode<U>(other.node));
        return *this;
    }

    T* get() const noexcept { return node && node->object ? detail::objectAs<T>(node->object) : nullptr; }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }
    explicit operator bool() const noexcept { return get() != nullptr; }
    bool isNull() const noexcept { return get() == nullptr; }

    // Whether the referenced object is a D (or derives from it), without making a reference.
    template <class D>
    bool isA() const noexcept
    {
        return node && node->object && dynamic_cast<const D*>(node->object) != nullptr;
    }

    // Live references sharing this one's node; 0 for a null reference.
    int useCount() const noexcept { return node ? node->uses() : 0; }

    template <class U>
    bool operator==(const RefCount<U, N>& other) const noexcept
    {
        return node == other.node || get() == other.get();
    }
    bool operator==(std::nullptr_t) const noexcept { return get() == nullptr; }
    bool operator==(const T* p) const noexcept { return get() == p; }

    // Ordering by object address, for ordered containers of references.
    template <class U>
    bool operator<(const RefCount<U, N>& other) const noexcept
    {
        return std::less<const void*>()(static_cast<const RefObject*>(get()),
                                        static_cast<const RefObject*>(other.get()));
    }

private:
    static N* acquire(T* p) noexcept
    {
        static_assert(std::is_same_v<N, Ref<RefObject>>, "references made from a raw pointer count in the object's own node");
        if (!p)
            return nullptr;
        RefObject* o = p;
        N* n = &o->ownNode;
        n->retain();
        std::atomic_ref<N*> slot(o->ref);
        if (!slot.load(std::memory_order_relaxed))
            slot.store(n, std::memory_order_release); // every thread stores the same node
        return n;
    }

    template <class U>
    static N* convertibleNode(N* n) noexcept
    {
        if (!n || !n->object)
            return nullptr;
        if constexpr (std::derived_from<U, T>)
            return n;
        else
            return dynamic_cast<T*>(n->object) ? n : nullptr;
    }

    // Counts n first, then releases the node held before.
    void share(N* n) noexcept
    {
        if (n)
            n->retain();
        N* old = std::exchange(node, n);
        release(old);
    }

    static void release(N* n) noexcept { detail::releaseNode(n); }

    N* node;
};

// The third form of the conversion family: a question, no reference made.
template <class D, class T, class N>
bool instanceOf(const RefCount<T, N>& r) noexcept
{
    return r.template isA<D>();
}

} // namespace antlr_improved
