#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace platform {

// The running engine as a key, or none between engines.
const void* CurrentEngineKey();

// The static `instance` of a scene's single object (a screen, a registry, the service hub): a
// handle kept per engine. Reads and writes go to the running engine's own slot, so engines side
// by side in one process (two clients of one match in a test) never see each other's objects.
// Reads as none outside an engine and once its object is destroyed.
template <class T>
class EngineHandle {
public:
    EngineHandle() = default;
    EngineHandle(const EngineHandle&) = delete;
    EngineHandle& operator=(const EngineHandle&) = delete;

    T* Get() const {
        const void* key = CurrentEngineKey();
        for (const auto& [engine, handle] : slots_)
            if (engine == key) return handle.Get();
        return nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }
    operator Handle<T>() const { return Handle<T>(Get()); }

    EngineHandle& operator=(T* object) {
        Set(object);
        return *this;
    }
    EngineHandle& operator=(const Handle<T>& object) {
        Set(object.Get());
        return *this;
    }
    EngineHandle& operator=(std::nullptr_t) {
        Set(nullptr);
        return *this;
    }
    void Reset() { Set(nullptr); }

private:
    void Set(T* object) {
        const void* key = CurrentEngineKey();
        if (!key) return;
        // Slots of objects already gone (an engine that has ended among them) are dropped here.
        std::erase_if(slots_,
                      [key](const auto& slot) { return slot.first == key || !slot.second; });
        if (object) slots_.emplace_back(key, Handle<T>(object));
    }

    std::vector<std::pair<const void*, Handle<T>>> slots_;
};

}  // namespace platform
