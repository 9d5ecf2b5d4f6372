#pragma once

#include "parsers/java/NodeBlockPool.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

// Objects that live only through the runtime's counted references (nodes and tokens) are born
// with their reference record in front of them, in one block of the node pool: the runtime would
// otherwise allocate a separate record for each on its first reference. The record's deletion
// (the runtime's global delete of the record, which the pool takes back) frees the whole block.
// Under the sanitizers the objects are plain heap objects with the runtime's own records, so
// that the sanitizers see each as its own block (and the record's sized deletion matches).
//
// `Record` is the runtime's record (antlr::ASTRef, antlr::TokenRef): standard layout, made
// with one reference to the object it points at through `ptr`.
template <typename Record>
class ReferenceBlocks
{
public:
    static constexpr bool enabled = QUENDRAIL_SMALL_OBJECT_CACHE != 0;

    // Room for an object of `size` bytes behind an empty record slot.
    static void* allocate(std::size_t size, NodeBlockPool::Kind kind)
    {
        if constexpr (!enabled) {
            (void)kind;
            return ::operator new(size);
        } else {
            void* pooled = Slot + size <= NodeBlockPool::BlockSize ? NodeBlockPool::allocate(kind) : nullptr;
            char* block = static_cast<char*>(pooled ? pooled : ::operator new(Slot + size));
            std::memset(block, 0, Slot);
            beingBorn = block + Slot;
            return block + Slot;
        }
    }

    // The object's operator delete: with a filled slot the record's deletion is what destroys the
    // object, and the block goes as soon as this returns; an empty slot means the constructor did
    // not finish.
    static void release(void* p, std::size_t size) noexcept
    {
        if constexpr (!enabled) {
            ::operator delete(p, size);
        } else {
            char* block = static_cast<char*>(p) - Slot;
            if (!slotOwner(block))
                ::operator delete(block);
        }
    }

    // Called by the constructor: fills the slot of an object made by allocate (others get the
    // runtime's own record on their first reference).
    template <typename Object>
    static void adopt(Object* object)
    {
        if constexpr (!enabled) {
            (void)object;
        } else {
            if (beingBorn != object)
                return;
            beingBorn = nullptr;
            auto* record = ::new (static_cast<void*>(reinterpret_cast<char*>(object) - Slot)) Record(object);
            // The record starts with one reference; the object has none until the first is made.
            record->decrement();
        }
    }

    // The record in the slot of an object made by allocate whose constructor has finished; null
    // where the object has the runtime's own record (the sanitizers, or an object not made here).
    template <typename Object>
    static Record* bornRecord(Object* object)
    {
        if constexpr (!enabled) {
            (void)object;
            return nullptr;
        } else {
            char* block = reinterpret_cast<char*>(object) - Slot;
            return slotOwner(block) == static_cast<const void*>(object) ? reinterpret_cast<Record*>(block) : nullptr;
        }
    }

    // Ends the object of a record whose last reference went and frees its block, as the
    // runtime's deletion of the record does, without the calls through the record's destructor
    // and the object's deleting destructor and operator delete: a tree's release does this for
    // every node.
    template <typename Object>
    static void destroy(Record* record) noexcept
    {
        if constexpr (enabled) {
            Object* object = static_cast<Object*>(record->ptr);
            char* block = reinterpret_cast<char*>(record);
            if (block + Slot == reinterpret_cast<char*>(object)) {
                object->~Object(); // virtual: the object's own class ends
                if (NodeBlockPool::owns(block))
                    NodeBlockPool::release(block);
                else
                    ::operator delete(block);
                return;
            }
        }
        delete record;
    }

private:
    // The slot keeps the object 16-byte aligned.
    static constexpr std::size_t Slot = 16;
    static_assert(sizeof(Record) <= Slot && alignof(Record) <= Slot);
    static_assert(std::is_standard_layout_v<Record>);

    // The object a record in the slot points at; null while the slot is still empty.
    static const void* slotOwner(const char* block)
    {
        const void* owner = nullptr;
        std::memcpy(&owner, block + offsetof(Record, ptr), sizeof owner);
        return owner;
    }

    // The object this thread's allocate just made room for.
    static inline thread_local void* beingBorn = nullptr;
};
