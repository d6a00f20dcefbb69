#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "core/GameEnums.h"

// A pending release of a chargeable technique, keyed by its technique id.
struct TechniqueEvent {
    int techniqueId = 0;
    std::function<void()> onEvent;

    TechniqueEvent() = default;
    TechniqueEvent(int id, std::function<void()> action)
        : techniqueId(id), onEvent(std::move(action)) {}
};

// An input callback that ends or advances a technique.
struct TechniqueInputCallback {
    // The input kinds that trigger it; empty for none.
    std::vector<::InputType> InputType;
    InputTechniqueCallback Type = InputTechniqueCallback::None;
    bool DeRegisterAfterTrigged = true;
    std::function<void()> Event;
    std::vector<std::function<void()>> Events;

    TechniqueInputCallback() = default;
    TechniqueInputCallback(std::vector<::InputType> inputs, InputTechniqueCallback type,
                           std::function<void()> action)
        : InputType(std::move(inputs)), Type(type), Event(std::move(action)) {}

    // Appends a further action; the same action may be added twice.
    void RegisterEvent(std::function<void()> action) { Events.push_back(std::move(action)); }
};
