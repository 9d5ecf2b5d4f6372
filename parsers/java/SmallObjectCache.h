#pragma once

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUENDRAIL_SMALL_OBJECT_CACHE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUENDRAIL_SMALL_OBJECT_CACHE 0
#endif
#endif
#ifndef QUENDRAIL_SMALL_OBJECT_CACHE
#define QUENDRAIL_SMALL_OBJECT_CACHE 1
#endif

// A per-thread cache of freed blocks for the many small objects of a parse (nodes and tokens):
// a parse frees its previous tree while it builds the next one, and reusing those blocks saves
// most of the allocator's work. A block freed on another thread simply joins that thread's cache.
// The caches are off under the sanitizers, so that they still see every use after free.
template <std::size_t BlockSize, typename Tag>
class SmallObjectCache
{
public:
    static void* allocate(std::size_t size)
    {
#if QUENDRAIL_SMALL_OBJECT_CACHE
        if (size <= BlockSize) {
            Cache& c = local();
            if (Block* b = c.head) {
                c.head = b->next;
                --c.count;
                return b;
            }
            return ::operator new(BlockSize);
        }
#endif
        return ::operator new(size);
    }

    static void release(void* p, std::size_t size)
    {
#if QUENDRAIL_SMALL_OBJECT_CACHE
        if (size <= BlockSize) {
            Cache& c = local();
            if (c.count < MaxCached) {
                Block* b = static_cast<Block*>(p);
                b->next = c.head;
                c.head = b;
                ++c.count;
                return;
            }
        }
#else
        (void)size;
#endif
        ::operator delete(p);
    }

private:
    static constexpr std::size_t MaxCached = 1 << 16;

    struct Block
    {
        Block* next;
    };

    struct Cache
    {
        Block* head = nullptr;
        std::size_t count = 0;
        ~Cache()
        {
            while (head) {
                Block* b = head;
                head = b->next;
                ::operator delete(b);
            }
        }
    };

    static Cache& local()
    {
        thread_local Cache cache;
        return cache;
    }
};
