#include "platform/engine/ObjectMemory.h"

#include <sys/mman.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARENA_OBJECT_MEMORY_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ARENA_OBJECT_MEMORY_CHECKED 1
#endif

namespace platform::object_memory {
namespace {

constexpr std::size_t kGrain = alignof(std::max_align_t);
// Larger objects are rare (a few managers each): they go to the general heap.
constexpr std::size_t kLargest = 2048;
constexpr std::size_t kClasses = kLargest / kGrain;
// One large page.
constexpr std::size_t kBlock = std::size_t{2} << 20;

struct FreeSlot {
    FreeSlot* next;
};

struct Pool {
    std::mutex mutex;
    std::array<FreeSlot*, kClasses> free{};
    // The block being carved: objects made one after another sit side by side, whatever their
    // sizes.
    std::byte* next = nullptr;
    std::byte* end = nullptr;
    std::size_t blocks = 0;
    std::size_t live = 0;
};

Pool& ThePool() {
    // Never destroyed: objects may be freed while the program winds down.
    static Pool* pool = new Pool;
    return *pool;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

bool Pooled(std::size_t size) {
#ifdef ARENA_OBJECT_MEMORY_CHECKED
    (void)size;
    return false;
#else
    return size > 0 && size <= kLargest;
#endif
}

bool NewBlock(Pool& pool) {
    void* block = std::aligned_alloc(kBlock, kBlock);
    if (!block) return false;
    // Large pages when the system grants them on request; ordinary pages otherwise.
    (void)madvise(block, kBlock, MADV_HUGEPAGE);
    pool.next = static_cast<std::byte*>(block);
    pool.end = pool.next + kBlock;
    ++pool.blocks;
    return true;
}

}  // namespace

void* Allocate(std::size_t size) {
    if (!Pooled(size)) return ::operator new(size);
    const std::size_t cls = ClassOf(size);
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    if (FreeSlot* slot = pool.free[cls]) {
        pool.free[cls] = slot->next;
        ++pool.live;
        return slot;
    }
    const std::size_t bytes = (cls + 1) * kGrain;
    if (static_cast<std::size_t>(pool.end - pool.next) < bytes && !NewBlock(pool))
        throw std::bad_alloc();
    void* memory = pool.next;
    pool.next += bytes;
    ++pool.live;
    return memory;
}

void Free(void* pointer, std::size_t size) noexcept {
    if (!pointer) return;
    if (!Pooled(size)) {
        ::operator delete(pointer, size);
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    auto* slot = static_cast<FreeSlot*>(pointer);
    const std::size_t cls = ClassOf(size);
    slot->next = pool.free[cls];
    pool.free[cls] = slot;
    --pool.live;
}

bool Packed() {
#ifdef ARENA_OBJECT_MEMORY_CHECKED
    return false;
#else
    return true;
#endif
}

Usage CurrentUsage() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return {pool.blocks, pool.live};
}

}  // namespace platform::object_memory
