// Counts the program's own heap allocations, to show that a warm frame draws without any. Kept
// in a file of its own so no caller sees the replaced operators inline.

#include <cstdlib>
#include <new>

namespace {
long gAllocations = 0;
}

long AllocationCount() {
    return gAllocations;
}

void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
