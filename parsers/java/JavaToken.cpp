#include "parsers/java/JavaToken.h"

#include "parsers/java/NodeBlockPool.h"

#include <antlr/TokenRefCount.hpp>

#include <cstring>
#include <new>
#include <type_traits>
#include <typeinfo>

static_assert(sizeof(JavaToken) <= 96, "a token and its reference record fit one block of the node pool");

namespace {

#if QUENDRAIL_SMALL_OBJECT_CACHE
// The slot in front of a token that holds its reference record.
constexpr std::size_t ReferenceSlot = 16;
static_assert(sizeof(antlr::TokenRef) <= ReferenceSlot && alignof(antlr::TokenRef) <= ReferenceSlot);
static_assert(std::is_standard_layout_v<antlr::TokenRef>);

// The token this thread's operator new just made room for; its constructor fills the slot.
thread_local void* tokenBeingBorn = nullptr;

// The token a record in the slot points at; null while the slot is still empty.
inline const void* slotOwner(const char* block)
{
    const void* owner = nullptr;
    std::memcpy(&owner, block + offsetof(antlr::TokenRef, ptr), sizeof owner);
    return owner;
}
#endif

} // namespace

void* JavaToken::operator new(std::size_t size)
{
#if QUENDRAIL_SMALL_OBJECT_CACHE
    void* pooled = ReferenceSlot + size <= NodeBlockPool::BlockSize ? NodeBlockPool::allocate(NodeBlockPool::Kind::Token) : nullptr;
    char* block = static_cast<char*>(pooled ? pooled : ::operator new(ReferenceSlot + size));
    std::memset(block, 0, ReferenceSlot);
    tokenBeingBorn = block + ReferenceSlot;
    return block + ReferenceSlot;
#else
    return ::operator new(size);
#endif
}

void JavaToken::operator delete(void* p, std::size_t size) noexcept
{
#if QUENDRAIL_SMALL_OBJECT_CACHE
    (void)size;
    char* block = static_cast<char*>(p) - ReferenceSlot;
    // A filled slot: the record's deletion is what destroys the token, and the runtime frees the
    // block with the global delete of the record as soon as this returns (the pool's global
    // delete takes its blocks back). An empty slot: the constructor did not finish.
    if (!slotOwner(block))
        ::operator delete(block);
#else
    ::operator delete(p, size);
#endif
}

JavaToken::JavaToken()
{
#if QUENDRAIL_SMALL_OBJECT_CACHE
    if (tokenBeingBorn != this)
        return; // not made by operator new (the runtime gives it a record of its own)
    tokenBeingBorn = nullptr;
    auto* record = ::new (static_cast<void*>(reinterpret_cast<char*>(this) - ReferenceSlot)) antlr::TokenRef(this);
    // The record starts with one reference; the token has none until the first one is made.
    record->decrement();
#endif
}

antlr::RefToken JavaToken::factory()
{
    return antlr::RefToken(new JavaToken);
}

int tokenOffset(const antlr::RefToken& token)
{
    if (!token)
        return -1;
    const antlr::Token* raw = token.get();
    // Nearly every token is a plain JavaToken: an exact type test is far cheaper than the cast.
    if (typeid(*raw) == typeid(JavaToken))
        return static_cast<const JavaToken*>(raw)->JavaToken::getOffset();
    if (const auto* t = dynamic_cast<const JavaToken*>(raw))
        return t->getOffset();
    return -1;
}
