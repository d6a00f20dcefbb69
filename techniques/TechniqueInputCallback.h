/*
 * Couples a set of inputs and a callback type with the actions to run, as plain data that the
 * registering side reads and triggers.
 */
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "records/TechniqueEnums.h"
#include "records/TechniqueInputCallbackSettings.h"

// An input callback that ends or advances a running technique, registered on the local fighter.
struct TechniqueInputCallback {
    // The member shares its type's name, hence the leading :: on the type.
    std::vector<::InputType> InputType;
    InputTechniqueCallback Type = InputTechniqueCallback::None;
    bool DeRegisterAfterTrigged = true;
    std::function<void()> Event;
    std::vector<std::function<void()>> Events;

    TechniqueInputCallback() = default;
    TechniqueInputCallback(std::vector<::InputType> inputType, InputTechniqueCallback type,
                           std::function<void()> event)
        : InputType(std::move(inputType)), Type(type), Event(std::move(event)) {}

    // Adds to Events and leaves Event alone; pass a callable action, as an empty one is stored
    // unchecked.
    void RegisterEvent(std::function<void()> action) { Events.push_back(std::move(action)); }
};
