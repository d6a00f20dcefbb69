/*
 * Serves memory from free lists, one for each power-of-two size class, all behind one mutex.
 * Allocate takes the head of a list and carves a new slab when it is empty; Free finds the class
 * from the slab that the address lies in. Slabs are never returned to the system.
 */
#include "platform/net/BlockPool.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform::BlockPool {

namespace {

// Classes of 32 bytes to 256 KiB, by powers of two: the largest message (128 KiB) with the
// transport's framing fits the last.
constexpr size_t kSmallest = 32;
constexpr size_t kClasses = 14;
constexpr size_t kSlabBytes = 64 * 1024;

constexpr size_t ClassSize(size_t c) {
    return kSmallest << c;
}

struct Slab {
    uintptr_t begin = 0;
    uintptr_t end = 0;
    size_t sizeClass = 0;
};

// The link is stored in the free block's own memory, so a block's contents are overwritten once it
// is given back.
struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    std::array<FreeBlock*, kClasses> free{};
    // Sorted by address, for telling whose a block is.
    std::vector<Slab> slabs;
    size_t slabBytes = 0;

    // Carves a new slab into blocks of the class.
    bool Grow(size_t c) {
        const size_t size = ClassSize(c);
        // At least four blocks a slab: the 32-byte class gets 2048 blocks from 64 KiB, the 256 KiB
        // class gets 4 from 1 MiB.
        const size_t bytes = std::max(kSlabBytes, size * 4);
        auto* memory = static_cast<uint8_t*>(std::malloc(bytes));
        if (!memory) return false;
        Slab slab{reinterpret_cast<uintptr_t>(memory), reinterpret_cast<uintptr_t>(memory) + bytes,
                  c};
        slabs.insert(
            std::upper_bound(slabs.begin(), slabs.end(), slab,
                             [](const Slab& a, const Slab& b) { return a.begin < b.begin; }),
            slab);
        slabBytes += bytes;
        for (size_t offset = 0; offset + size <= bytes; offset += size) {
            auto* block = reinterpret_cast<FreeBlock*>(memory + offset);
            block->next = free[c];
            free[c] = block;
        }
        return true;
    }

    // The last slab that begins at or before the address is the only one that can hold it. Null
    // means the block is not the pool's. The caller holds the mutex.
    const Slab* SlabOf(uintptr_t address) const {
        auto at = std::upper_bound(slabs.begin(), slabs.end(), address,
                                   [](uintptr_t a, const Slab& s) { return a < s.begin; });
        if (at == slabs.begin()) return nullptr;
        --at;
        return address < at->end ? &*at : nullptr;
    }
};

Pool& ThePool() {
    // Never destroyed: blocks may be given back while the program winds down.
    static Pool* pool = new Pool;
    return *pool;
}

}  // namespace

void* Allocate(size_t bytes) {
    // Finds the smallest class that fits: 100 bytes go past 32 and 64 to 128. A request for 0
    // bytes gets a 32-byte block.
    size_t c = 0;
    while (c < kClasses && ClassSize(c) < bytes) ++c;
    if (c == kClasses) return std::malloc(bytes);
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    if (!pool.free[c] && !pool.Grow(c)) return nullptr;
    FreeBlock* block = pool.free[c];
    pool.free[c] = block->next;
    return block;
}

void Free(void* block) {
    if (!block) return;
    Pool& pool = ThePool();
    {
        std::lock_guard lock(pool.mutex);
        if (const Slab* slab = pool.SlabOf(reinterpret_cast<uintptr_t>(block))) {
            auto* freed = static_cast<FreeBlock*>(block);
            freed->next = pool.free[slab->sizeClass];
            pool.free[slab->sizeClass] = freed;
            return;
        }
    }
    // No slab holds it, so it came from malloc.
    std::free(block);
}

size_t SlabBytes() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return pool.slabBytes;
}

}  // namespace platform::BlockPool
