#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

// A place where a collectable may appear, relative to the map's object.
struct SpawnPoint {
    platform::Vector2 position;

    platform::Vector2 Position() const { return position; }

    template <class V>
    void Fields(V& v) {
        v("position", position);
    }
};

// An object of the map that other parts look up by its tag.
struct GenericObject {
    std::string tag;
    platform::Handle<platform::GameObject> obj;
};
