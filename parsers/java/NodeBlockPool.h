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
    // caller then takes an ordinary heap block). Inline: a parse takes a block for every token
    // and node, nearly always from the bitmap word its thread holds.
    static void* allocate(Kind kind = Kind::Node) noexcept
    {
#if QUENDRAIL_SMALL_OBJECT_CACHE
        ThreadCache::Taken& t = cache.taken[static_cast<std::size_t>(kind)];
        if (t.bits) {
            const int bit = __builtin_ctzll(t.bits);
            t.bits &= t.bits - 1;
            // The blocks handed out next are written soon and have mostly left the caches since
            // they were freed: the one a few places ahead is fetched now, so that it has arrived
            // by then also when nodes are made in a burst.
            std::uint64_t ahead = t.bits;
            for (int skipped = 0; skipped < AheadBlocks - 1; ++skipped)
                ahead &= ahead - 1;
            if (ahead) {
                const char* next = t.base + static_cast<std::size_t>(__builtin_ctzll(ahead)) * BlockSize;
                __builtin_prefetch(next, 1);
                __builtin_prefetch(next + BlockSize - 1, 1);
            }
            return t.base + static_cast<std::size_t>(bit) * BlockSize;
        }
#endif
        return refill(kind);
    }

    // Whether p is one of the pool's blocks.
    static bool owns(const void* p) noexcept
    {
        const std::uintptr_t size = rangeSize.load(std::memory_order_acquire); // set after the begin
        return reinterpret_cast<std::uintptr_t>(p) - rangeBegin.load(std::memory_order_relaxed) < size;
    }

    // Marks a block of the pool free; any thread may free any block. Inline: blocks freed one
    // after another mostly fall in one bitmap word, whose bits a thread gathers before it sets
    // them in the slab.
    static void release(void* p) noexcept
    {
#if QUENDRAIL_SMALL_OBJECT_CACHE
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p);
        const std::size_t index = ((at & (SlabBytes - 1)) - HeaderBytes) / BlockSize;
        auto* word = reinterpret_cast<std::atomic<std::uint64_t>*>(at & ~(SlabBytes - 1)) + index / 64;
        const std::uint64_t bit = std::uint64_t(1) << (index % 64);
        if (word == cache.freedWord) {
            cache.freedBits |= bit;
            return;
        }
        releaseToWord(word, bit);
#else
        (void)p;
#endif
    }

    // A pointer kept beside each block, for the rare blocks whose object has one more thing to
    // say (the code unit a tree walk built from a node): in an array per slab, made when the
    // first value in the slab is set and kept as long as the slab, so a look-up is an index
    // rather than a hash, and values set in tree order lie side by side. p is any address
    // inside a block of the pool. Not synchronised: the user serialises its calls.
    static void* sideValue(const void* p) noexcept;
    // Sets (null: clears) the value beside p's block; false when the slab's array could not be
    // made (the caller keeps the value elsewhere).
    static bool setSideValue(const void* p, void* value) noexcept;

    // Slabs taken so far, and the free blocks in them (blocks a thread has taken for its next
    // allocations are not counted until it ends).
    static std::size_t slabCount() noexcept;
    static std::size_t freeBlocks() noexcept;

    // Sets the reserved range once (the pool's own set-up).
    static void publishRange(std::uintptr_t begin, std::size_t size) noexcept;

    // Gives the blocks this thread holds back to their slabs (at the thread's end).
    static void giveBackThreadBlocks() noexcept;

    // The layout of a slab: its head (the free-block bitmap first) takes the first blocks' room.
    static constexpr std::size_t SlabBytes = std::size_t(1) << 20;
    static constexpr std::size_t BitWords = (SlabBytes / BlockSize + 63) / 64;
    static constexpr std::size_t HeaderBytes =
        (BitWords * 8 + 3 * sizeof(std::size_t) + sizeof(void*) + BlockSize - 1) / BlockSize * BlockSize;

private:
    // How far ahead of the block handed out the pool fetches.
    static constexpr int AheadBlocks = 6;

    // The part of a thread's state that the inline paths use: the blocks of each kind it has taken
    // (one bitmap word's worth, from `base` on) and the blocks it freed in one bitmap word.
    struct ThreadCache
    {
        struct Taken
        {
            std::uint64_t bits; // blocks taken and not yet handed out
            char* base;         // the first block of the taken word
        };
        Taken taken[2];
        std::atomic<std::uint64_t>* freedWord;
        std::uint64_t freedBits;
    };
    static constinit thread_local ThreadCache cache;

    [[gnu::noinline]] static void* refill(Kind kind) noexcept;
    static void releaseToWord(std::atomic<std::uint64_t>* word, std::uint64_t bit) noexcept;
    // Sets the bits gathered in the thread's freed word in its slab.
    static void flushFreed() noexcept;

    static std::atomic<std::uintptr_t> rangeBegin;
    static std::atomic<std::uintptr_t> rangeSize;
};
