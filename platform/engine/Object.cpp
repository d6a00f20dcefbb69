/*
 * Ties each object to a lifetime flag that outlives it, so that a handle can tell the object is
 * gone without touching its memory. A constructor makes a flag or joins an owner's; MarkDestroyed
 * or the destructor, whichever comes first, clears it and moves the count of ended lifetimes.
 */
#include "platform/engine/Object.h"

#include <atomic>

#include "platform/engine/ObjectMemory.h"

namespace platform {
namespace {
// Counted from any thread: the data's checks make parts on the loading thread while the window
// opens on the main one.
std::atomic<int> gNextInstanceId{1};
std::atomic<uint64_t> gLifetimesEnded{0};
}  // namespace

Object::Object()
    : lifetime_(std::allocate_shared<Lifetime>(object_memory::Allocator<Lifetime>{})),
      instanceId_(gNextInstanceId.fetch_add(1, std::memory_order_relaxed)) {}
Object::Object(std::shared_ptr<Lifetime> shared)
    : lifetime_(std::move(shared)),
      instanceId_(gNextInstanceId.fetch_add(1, std::memory_order_relaxed)) {}
Object::~Object() {
    // Adds nothing after MarkDestroyed, or for the second of two objects sharing a flag, so a
    // lifetime counts once.
    if (lifetime_->alive) gLifetimesEnded.fetch_add(1, std::memory_order_relaxed);
    lifetime_->alive = false;
}

void Object::MarkDestroyed() {
    if (lifetime_->alive) gLifetimesEnded.fetch_add(1, std::memory_order_relaxed);
    lifetime_->alive = false;
}

void* Object::operator new(std::size_t size) {
    return object_memory::Allocate(size);
}
void* Object::operator new(std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
}
// The destructor is virtual, so `size` is that of the whole derived object, as given to operator
// new; Free needs it to find the right list.
void Object::operator delete(void* pointer, std::size_t size) noexcept {
    object_memory::Free(pointer, size);
}
void Object::operator delete(void* pointer, std::size_t /*size*/, std::align_val_t align) noexcept {
    ::operator delete(pointer, align);
}

uint64_t Object::LifetimesEnded() {
    return gLifetimesEnded.load(std::memory_order_relaxed);
}

}  // namespace platform
