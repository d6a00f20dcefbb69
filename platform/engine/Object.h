#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

namespace platform {

// Shared between an object and every handle to it; cleared the moment the object is destroyed.
struct Lifetime {
    bool alive = true;
};

// Base of everything that can be destroyed while others still refer to it.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Objects come from the engine's own object memory (see ObjectMemory.h); over-aligned ones
    // from the general heap.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t align);
    static void operator delete(void* pointer, std::size_t size) noexcept;
    static void operator delete(void* pointer, std::size_t size, std::align_val_t align) noexcept;

    // False from the moment Destroy is called, although the memory stays until the end of the
    // frame.
    bool IsAlive() const { return lifetime_->alive; }
    int GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<Lifetime>& LifetimeToken() const { return lifetime_; }
    // How many lifetimes have ended so far: a list of lifetimes needs looking through for ended
    // ones only when this has moved since it last looked.
    static uint64_t LifetimesEnded();

protected:
    friend class Engine;
    Object();
    // Shares the lifetime of an owner (a transform lives and dies with its object).
    explicit Object(std::shared_ptr<Lifetime> shared);
    void MarkDestroyed();

private:
    std::shared_ptr<Lifetime> lifetime_;
    int instanceId_;
};

// A reference that reads as none once its object is destroyed. Keep these, never raw pointers,
// across frames.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : ptr_(object) {
        if (object) lifetime_ = object->LifetimeToken();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : Handle(static_cast<T*>(other.Get())) {}

    T* Get() const { return lifetime_ && lifetime_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() {
        ptr_ = nullptr;
        lifetime_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<const Lifetime> lifetime_;
};

}  // namespace platform
