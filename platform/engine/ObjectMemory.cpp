/*
 * Hands out object memory by carving 2 MiB blocks from front to back and reusing freed slots
 * first. Sizes are rounded up to classes, each with its own list of free slots, and one mutex
 * guards the lists, the carving position and the counts. The free functions choose between the
 * program's pool and the general heap by size alone, so an object must be freed with the size it
 * was allocated with.
 */
#include "platform/engine/ObjectMemory.h"

#include <sys/mman.h>

#include <cstdlib>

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

// One large page.
constexpr std::size_t kBlock = std::size_t{2} << 20;

// With a grain of 16, sizes 1 to 16 give class 0 and 17 gives (17 + 15) / 16 - 1 = 1. Size 0 would
// wrap below zero, so callers rule it out first.
std::size_t ClassOf(std::size_t size) {
    return (size + Pool::kGrain - 1) / Pool::kGrain - 1;
}

bool Pooled(std::size_t size) {
    return Packed() && size > 0 && size <= Pool::kLargest;
}

Pool& ProgramPool() {
    // Never destroyed: objects may be freed while the program winds down.
    static Pool* pool = new Pool;
    return *pool;
}

}  // namespace

Pool::~Pool() {
    for (void* block : blocks_) std::free(block);
}

bool Pool::NewBlock() {
    void* block = std::aligned_alloc(kBlock, kBlock);
    if (!block) return false;
    // Large pages when the system grants them on request; ordinary pages otherwise.
    (void)madvise(block, kBlock, MADV_HUGEPAGE);
    blocks_.push_back(block);
    next_ = static_cast<std::byte*>(block);
    end_ = next_ + kBlock;
    return true;
}

void* Pool::Allocate(std::size_t size) {
    if (size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t cls = ClassOf(size);
    std::lock_guard lock(mutex_);
    // The slot freed last goes out first; its first bytes hold the link to the next one.
    if (FreeSlot* slot = free_[cls]) {
        free_[cls] = slot->next;
        ++live_;
        return slot;
    }
    const std::size_t bytes = (cls + 1) * kGrain;
    // Both pointers start null, so the first call takes a block here. An object never spans two
    // blocks: when the rest is too short, carving moves on to a new one.
    if (static_cast<std::size_t>(end_ - next_) < bytes && !NewBlock()) throw std::bad_alloc();
    void* memory = next_;
    // Steps are whole grains from a block aligned to its own size, which keeps every slot aligned.
    next_ += bytes;
    ++live_;
    return memory;
}

void Pool::Free(void* pointer, std::size_t size) noexcept {
    if (!pointer) return;
    if (size == 0 || size > kLargest) {
        ::operator delete(pointer);
        return;
    }
    std::lock_guard lock(mutex_);
    auto* slot = static_cast<FreeSlot*>(pointer);
    const std::size_t cls = ClassOf(size);
    slot->next = free_[cls];
    free_[cls] = slot;
    --live_;
}

Usage Pool::CurrentUsage() {
    std::lock_guard lock(mutex_);
    return {blocks_.size(), live_};
}

bool Packed() {
#ifdef ARENA_OBJECT_MEMORY_CHECKED
    return false;
#else
    return true;
#endif
}

void* Allocate(std::size_t size) {
    return Pooled(size) ? ProgramPool().Allocate(size) : ::operator new(size);
}

void Free(void* pointer, std::size_t size) noexcept {
    if (Pooled(size)) {
        ProgramPool().Free(pointer, size);
    } else {
        ::operator delete(pointer);
    }
}

Usage CurrentUsage() {
    return ProgramPool().CurrentUsage();
}

}  // namespace platform::object_memory
