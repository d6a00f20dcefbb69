// Counts operator new, to show that the window's own code draws a warm frame without allocating
// (the C allocator is left alone: SDL's renderers allocate inside it, and sanitizers own it).
// Every plain form of the operators is replaced (with malloc and free), so each pair matches;
// kept in a file of its own so no caller sees them inline.

#include <cstdlib>
#include <new>

namespace {
long gAllocations = 0;

void* Allocate(std::size_t size) noexcept {
    ++gAllocations;
    return std::malloc(size ? size : 1);
}
}  // namespace

long OperatorNewCount() {
    return gAllocations;
}

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The other forms end in the plain one.
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    operator delete(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    operator delete(p);
}
