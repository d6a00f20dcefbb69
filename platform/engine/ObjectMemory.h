#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

namespace platform {

// Where engine objects (scene objects, their parts) and their lifetimes live: a few large blocks
// of their own, on large pages where the system gives them, instead of the general heap. A frame
// walks thousands of them; packed in the order they were made (a shot's parts side by side), they
// cost fewer cache and address-translation misses than scattered among everything else. Freed
// memory is kept for the next object of its size, never returned.
namespace object_memory {

// Blocks taken from the system so far, and objects held out of them now.
struct Usage {
    std::size_t blocks = 0;
    std::size_t liveObjects = 0;
};

class Pool {
public:
    static constexpr std::size_t kGrain = alignof(std::max_align_t);
    // Larger objects are rare (a few managers each): they go to the general heap.
    static constexpr std::size_t kLargest = 2048;

    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool();

    // Memory for one object of `size` bytes, aligned for any ordinary type.
    void* Allocate(std::size_t size);
    // Gives back what Allocate returned for the same `size`.
    void Free(void* pointer, std::size_t size) noexcept;
    Usage CurrentUsage();

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    static constexpr std::size_t kClasses = kLargest / kGrain;
    bool NewBlock();

    std::mutex mutex_;
    std::array<FreeSlot*, kClasses> free_{};
    // The block being carved: objects made one after another sit side by side, whatever their
    // sizes.
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
    std::vector<void*> blocks_;
    std::size_t live_ = 0;
};

// False under the address checker, which needs every object on the general heap to catch a use
// after its end; the functions below then use the general heap.
bool Packed();
// The program's pool.
void* Allocate(std::size_t size);
void Free(void* pointer, std::size_t size) noexcept;
Usage CurrentUsage();

// For the lifetimes kept beside objects (`std::allocate_shared`).
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* pointer, std::size_t n) noexcept { Free(pointer, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const {
        return true;
    }
};

}  // namespace object_memory
}  // namespace platform
