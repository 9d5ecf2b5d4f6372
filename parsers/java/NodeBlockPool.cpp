#include "parsers/java/NodeBlockPool.h"

#include <cstdlib>
#include <mutex>
#include <new>

#include <sys/mman.h>

std::atomic<std::uintptr_t> NodeBlockPool::rangeBegin{0};
std::atomic<std::uintptr_t> NodeBlockPool::rangeSize{0};

#if QUENDRAIL_SMALL_OBJECT_CACHE

namespace {

// Address space only: slabs are made usable one by one as they are first needed.
constexpr std::size_t ReservedBytes = std::size_t(32) << 30;
constexpr std::size_t SlabBytes = NodeBlockPool::SlabBytes;
constexpr std::size_t MaxSlabs = ReservedBytes / SlabBytes - 1; // one slab's room goes to alignment
constexpr std::size_t BitWords = NodeBlockPool::BitWords;

constexpr std::size_t KindCount = 2;

// The head of a slab: a bit for each free block, how many are set, the kind of its blocks and
// the values kept beside them (null until the first is set).
struct SlabHeader
{
    std::atomic<std::uint64_t> bits[BitWords];
    std::atomic<std::size_t> freeCount;
    NodeBlockPool::Kind kind;
    void** side;
};
constexpr std::size_t HeaderBytes = NodeBlockPool::HeaderBytes;
static_assert(offsetof(SlabHeader, bits) == 0 && sizeof(SlabHeader) <= HeaderBytes
    && sizeof(SlabHeader) + NodeBlockPool::BlockSize > HeaderBytes);
constexpr std::size_t BlocksPerSlab = (SlabBytes - HeaderBytes) / NodeBlockPool::BlockSize;
static_assert(BlocksPerSlab <= BitWords * 64);

struct Pool
{
    std::mutex mutex; // taking a new slab
    char* slabs = nullptr;
    bool reserveFailed = false;
    std::atomic<std::size_t> slabsTaken{0};
};

Pool& pool()
{
    static Pool* p = new Pool; // outlives every thread and every static tree
    return *p;
}

SlabHeader* slabAt(char* slabs, std::size_t index)
{
    return reinterpret_cast<SlabHeader*>(slabs + index * SlabBytes);
}

// Where a thread's search for the next bitmap word of a kind goes on.
struct SearchPlace
{
    std::size_t slab = 0;
    std::size_t word = 0;
};

// The rest of a thread's state (the blocks it holds are in NodeBlockPool's thread cache).
// Trivially destructible, so that blocks freed while a thread's other objects end still find it.
struct ThreadBlocks
{
    SearchPlace place[KindCount];
    bool armed = false;     // the thread's end gives its blocks back
    bool ended = false;
};
constinit thread_local ThreadBlocks threadBlocks;

SlabHeader* headerOf(const void* p)
{
    return reinterpret_cast<SlabHeader*>(reinterpret_cast<std::uintptr_t>(p) & ~(SlabBytes - 1));
}

void markFree(std::atomic<std::uint64_t>* word, std::uint64_t bits) noexcept
{
    word->fetch_or(bits, std::memory_order_release);
    headerOf(word)->freeCount.fetch_add(static_cast<std::size_t>(__builtin_popcountll(bits)), std::memory_order_relaxed);
}

struct ThreadEnd
{
    bool armed = false;
    ~ThreadEnd()
    {
        NodeBlockPool::giveBackThreadBlocks();
        threadBlocks.ended = true;
    }
};
thread_local ThreadEnd threadEnd;

// Takes the free blocks of the next bitmap word of a slab of the kind that has any, from the
// thread's place on: their bits, and the first block of the word.
bool takeWord(SearchPlace& t, std::uint64_t& bits, char*& base, NodeBlockPool::Kind kind, char* slabs,
    std::size_t slabCount) noexcept
{
    if (slabCount == 0)
        return false;
    for (std::size_t visited = 0; visited <= slabCount; ++visited) {
        if (t.slab >= slabCount) {
            t.slab = 0;
            t.word = 0;
        }
        SlabHeader* header = slabAt(slabs, t.slab);
        if (header->kind == kind && header->freeCount.load(std::memory_order_relaxed) != 0) {
            for (; t.word < BitWords; ++t.word) {
                if (header->bits[t.word].load(std::memory_order_relaxed) == 0)
                    continue;
                const std::uint64_t taken = header->bits[t.word].exchange(0, std::memory_order_acquire);
                if (!taken)
                    continue;
                header->freeCount.fetch_sub(static_cast<std::size_t>(__builtin_popcountll(taken)), std::memory_order_relaxed);
                bits = taken;
                base = reinterpret_cast<char*>(header) + HeaderBytes + t.word * 64 * NodeBlockPool::BlockSize;
                ++t.word;
                return true;
            }
        }
        ++t.slab;
        t.word = 0;
    }
    return false;
}

bool takeNewSlab(SearchPlace& t, NodeBlockPool::Kind kind) noexcept
{
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (!p.slabs && !p.reserveFailed) {
        void* range = ::mmap(nullptr, ReservedBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (range == MAP_FAILED) {
            p.reserveFailed = true;
        } else {
            // Slabs are aligned to their size, so a block finds its slab's head by its address.
            const auto at = (reinterpret_cast<std::uintptr_t>(range) + SlabBytes - 1) & ~(SlabBytes - 1);
            p.slabs = reinterpret_cast<char*>(at);
            NodeBlockPool::publishRange(at, MaxSlabs * SlabBytes);
        }
    }
    const std::size_t index = p.slabsTaken.load(std::memory_order_relaxed);
    if (!p.slabs || index >= MaxSlabs)
        return false;
    char* slab = p.slabs + index * SlabBytes;
    if (::mprotect(slab, SlabBytes, PROT_READ | PROT_WRITE) != 0)
        return false;
#ifdef MADV_POPULATE_WRITE
    // A new slab is filled at once: its pages are made in one call rather than one fault each
    // (where the system cannot, they come by faults as before).
    ::madvise(slab, SlabBytes, MADV_POPULATE_WRITE);
#endif
    auto* header = ::new (static_cast<void*>(slab)) SlabHeader;
    for (std::size_t w = 0; w < BitWords; ++w) {
        const std::size_t first = w * 64;
        const std::size_t n = first >= BlocksPerSlab ? 0 : std::min<std::size_t>(64, BlocksPerSlab - first);
        header->bits[w].store(n == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << n) - 1, std::memory_order_relaxed);
    }
    header->freeCount.store(BlocksPerSlab, std::memory_order_relaxed);
    header->kind = kind;
    header->side = nullptr;
    p.slabsTaken.store(index + 1, std::memory_order_release);
    t.slab = index;
    t.word = 0;
    return true;
}

void arm(ThreadBlocks& t) noexcept
{
    t.armed = true;
    threadEnd.armed = true;
}

} // namespace

constinit thread_local NodeBlockPool::ThreadCache NodeBlockPool::cache{};

void NodeBlockPool::publishRange(std::uintptr_t begin, std::size_t size) noexcept
{
    rangeBegin.store(begin, std::memory_order_relaxed);
    rangeSize.store(size, std::memory_order_release);
}

void NodeBlockPool::flushFreed() noexcept
{
    if (cache.freedWord)
        markFree(cache.freedWord, cache.freedBits);
    cache.freedWord = nullptr;
    cache.freedBits = 0;
}

void NodeBlockPool::giveBackThreadBlocks() noexcept
{
    flushFreed();
    for (ThreadCache::Taken& k : cache.taken) {
        if (!k.bits)
            continue;
        SlabHeader* header = headerOf(k.base);
        const std::size_t first = (k.base - reinterpret_cast<char*>(header) - HeaderBytes) / BlockSize;
        markFree(&header->bits[first / 64], k.bits);
        k.bits = 0;
    }
}

void* NodeBlockPool::refill(Kind kind) noexcept
{
    ThreadBlocks& t = threadBlocks;
    if (t.ended)
        return nullptr;
    if (!t.armed)
        arm(t);
    Pool& p = pool();
    const std::size_t k = static_cast<std::size_t>(kind);
    ThreadCache::Taken& taken = cache.taken[k];
    SearchPlace& place = t.place[k];
    const std::size_t count = p.slabsTaken.load(std::memory_order_acquire);
    // The slabs' start is set before the count.
    if (count == 0 || !takeWord(place, taken.bits, taken.base, kind, p.slabs, count)) {
        if (!takeNewSlab(place, kind))
            return nullptr;
        if (!takeWord(place, taken.bits, taken.base, kind, p.slabs, p.slabsTaken.load(std::memory_order_acquire)))
            return nullptr;
    }
    // The first blocks of the word, which the hand-outs before did not fetch ahead.
    std::uint64_t first = taken.bits;
    for (int i = 0; i < AheadBlocks && first; ++i, first &= first - 1) {
        const char* block = taken.base + static_cast<std::size_t>(__builtin_ctzll(first)) * BlockSize;
        __builtin_prefetch(block, 1);
        __builtin_prefetch(block + BlockSize - 1, 1);
    }
    return allocate(kind);
}

void NodeBlockPool::releaseToWord(std::atomic<std::uint64_t>* word, std::uint64_t bit) noexcept
{
    ThreadBlocks& t = threadBlocks;
    if (t.ended) {
        markFree(word, bit);
        return;
    }
    if (!t.armed)
        arm(t);
    flushFreed();
    cache.freedWord = word;
    cache.freedBits = bit;
}

namespace {

constexpr std::size_t SideBytes = BlocksPerSlab * sizeof(void*);

std::size_t blockIndexOf(const void* p) noexcept
{
    return ((reinterpret_cast<std::uintptr_t>(p) & (SlabBytes - 1)) - HeaderBytes) / NodeBlockPool::BlockSize;
}

} // namespace

void* NodeBlockPool::sideValue(const void* p) noexcept
{
    const SlabHeader* header = headerOf(p);
    return header->side ? header->side[blockIndexOf(p)] : nullptr;
}

bool NodeBlockPool::setSideValue(const void* p, void* value) noexcept
{
    SlabHeader* header = headerOf(p);
    if (!header->side) {
        if (!value)
            return true;
        // Mapped with its pages made at once, as a slab is: values go in all over it.
        void* array = ::mmap(nullptr, SideBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (array == MAP_FAILED)
            return false;
        header->side = static_cast<void**>(array);
    }
    header->side[blockIndexOf(p)] = value;
    return true;
}

std::size_t NodeBlockPool::slabCount() noexcept
{
    return pool().slabsTaken.load(std::memory_order_acquire);
}

std::size_t NodeBlockPool::freeBlocks() noexcept
{
    Pool& p = pool();
    const std::size_t count = p.slabsTaken.load(std::memory_order_acquire);
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i)
        total += slabAt(p.slabs, i)->freeCount.load(std::memory_order_relaxed);
    return total;
}

// The runtime frees a node's block (its reference record comes first) with the global operator
// delete; the pool's blocks go back to the pool, every other pointer to the C heap as before.
void operator delete(void* p) noexcept
{
    if (NodeBlockPool::owns(p))
        NodeBlockPool::release(p);
    else
        std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    if (NodeBlockPool::owns(p))
        NodeBlockPool::release(p);
    else
        std::free(p);
}

#else

void NodeBlockPool::publishRange(std::uintptr_t, std::size_t) noexcept
{
}

void* NodeBlockPool::refill(Kind) noexcept
{
    return nullptr;
}

void NodeBlockPool::giveBackThreadBlocks() noexcept
{
}

void* NodeBlockPool::sideValue(const void*) noexcept
{
    return nullptr;
}

bool NodeBlockPool::setSideValue(const void*, void*) noexcept
{
    return false;
}

std::size_t NodeBlockPool::slabCount() noexcept
{
    return 0;
}

std::size_t NodeBlockPool::freeBlocks() noexcept
{
    return 0;
}

#endif
