#pragma once

#include "parsers/java/SmallObjectCache.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

// Fixed-size blocks for syntax tree nodes (a node with its reference record in front of it).
// A parse makes and frees hundreds of thousands of nodes; the general allocator spends much of
// a parse sorting their freed blocks back into its lists. Here the blocks are carved from slabs
// of one reserved address range, each slab with a bitmap of its free blocks: freeing a block
// (on any thread) sets its bit, and a thread hands out blocks in address order, taking 64 bits
// of a slab at a time, so a new tree is laid out in memory in the order it is built, however the
// old trees were freed. Because any pointer is known as a block by its address alone, the global
// operator delete that the runtime frees a node's block with is replaced by one that hands the
// pool's blocks back here. Slabs are never given back to the system; their blocks are reused.
// The pool is off under the sanitizers, so that they still see every node as its own heap block.
class NodeBlockPool
{
public:
    static constexpr std::size_t BlockSize = 112;

    static constexpr bool enabled() { return QUENDRAIL_SMALL_OBJECT_CACHE != 0; }

    // What a block is for. Each slab holds blocks of one kind: tokens die soon after they are
    // read while the nodes made from them stay, and mixed slabs would spread a tree over
    // twice its room.
    enum class Kind { Node, Token };

    // A block of BlockSize bytes, 16-byte aligned, or null when the pool has no room left (the
    // caller then takes an ordinary heap block).
    static void* allocate(Kind kind = Kind::Node) noexcept;

    // Whether p is one of the pool's blocks.
    static bool owns(const void* p) noexcept
    {
        const std::uintptr_t size = rangeSize.load(std::memory_order_acquire); // set after the begin
        return reinterpret_cast<std::uintptr_t>(p) - rangeBegin.load(std::memory_order_relaxed) < size;
    }

    // Marks a block of the pool free; any thread may free any block.
    static void release(void* p) noexcept;

    // Slabs taken so far, and the free blocks in them (blocks a thread has taken for its next
    // allocations are not counted until it ends).
    static std::size_t slabCount() noexcept;
    static std::size_t freeBlocks() noexcept;

    // Sets the reserved range once (the pool's own set-up).
    static void publishRange(std::uintptr_t begin, std::size_t size) noexcept;

private:
    static std::atomic<std::uintptr_t> rangeBegin;
    static std::atomic<std::uintptr_t> rangeSize;
};
