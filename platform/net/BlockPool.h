#pragma once

#include <cstddef>
#include <new>

namespace platform {

// Memory for the game connection's traffic: the transport's packets and commands and the values
// of the messages. A block given back is kept for the next one of its size class, so that a
// match's steady traffic allocates nothing once it is warm. Blocks come from slabs of the pool,
// and a block given back that the pool did not hand out (a transport started before the pool was
// installed) goes back to the system, so the pool may be put in place at any time. Safe to use
// from any thread; blocks above the largest class come from the system as they are.
//
// One pool serves the process, as the transport's allocation hooks do: it is memory, never state
// of an engine.
namespace BlockPool {
void* Allocate(size_t bytes);
void Free(void* block);
// Bytes held in slabs (tests, bench).
size_t SlabBytes();
}  // namespace BlockPool

// A standard allocator over the pool, for the containers of message values.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (void* p = BlockPool::Allocate(n * sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, size_t) noexcept { BlockPool::Free(p); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace platform
