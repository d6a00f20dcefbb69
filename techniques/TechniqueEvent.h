#pragma once

#include <functional>
#include <utility>

// A pending release of a chargeable technique, keyed by its technique id.
struct TechniqueEvent {
    int techniqueId = 0;
    std::function<void()> onEvent;

    TechniqueEvent() = default;
    TechniqueEvent(int id, std::function<void()> action)
        : techniqueId(id), onEvent(std::move(action)) {}
};
