/*
 * Keeps two lists for the local fighter, the input kinds now held and the technique callbacks
 * waiting for an input, and answers whether a direction is held or a wall is ahead. Callbacks are
 * registered first, may then have their events extended, and stay listed after firing until
 * deregistered or cleared. The walks over them run from the last entry to the first, so removing
 * the current one shifts no entry still to be visited.
 */
#include "fighters/PlayerInstance.h"

#include <algorithm>
#include <utility>

#include "fighters/ControllerTransform.h"
#include "fighters/JoystickController.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics2D.h"
#include "records/TechniqueInputCallbackSettings.h"
#include "techniques/TechniqueInputCallback.h"

namespace {

// Whether any of the settings is of the callback's kind.
bool MatchesAny(const TechniqueInputCallback& callback,
                const std::vector<TechniqueInputCallbackSettings>& settings) {
    return std::any_of(
        settings.begin(), settings.end(),
        [&](const TechniqueInputCallbackSettings& s) { return s.Type == callback.Type; });
}

}  // namespace

PlayerInstance::PlayerInstance() = default;
PlayerInstance::~PlayerInstance() = default;

void PlayerInstance::RegisterInput(::InputType input) {
    // One entry per kind lets a single release undo repeated presses.
    if (!ContainsInput(input)) inputData.push_back(input);
}

void PlayerInstance::DeRegisterInput(::InputType input) {
    auto it = std::find(inputData.begin(), inputData.end(), input);
    if (it != inputData.end()) inputData.erase(it);
}

bool PlayerInstance::ContainsInput(::InputType input) const {
    return std::find(inputData.begin(), inputData.end(), input) != inputData.end();
}

void PlayerInstance::RegisterInputEvent(std::shared_ptr<TechniqueInputCallback> callback) {
    // Null is dropped here because the walks below dereference entries without a test.
    if (callback) InputCallbackData.push_back(std::move(callback));
}

void PlayerInstance::Clear() {
    InputCallbackData.clear();
}

void PlayerInstance::DeRegisterInputEvent(
    const std::vector<TechniqueInputCallbackSettings>& settings) {
    for (size_t i = InputCallbackData.size(); i-- > 0;) {
        if (i >= InputCallbackData.size()) continue;
        if (!MatchesAny(*InputCallbackData[i], settings)) continue;
        // Its first occurrence, which is this entry unless it was registered twice.
        auto it =
            std::find(InputCallbackData.begin(), InputCallbackData.end(), InputCallbackData[i]);
        // With A, B, A and only A matching, index 2 erases the first A; index 1 then meets the
        // remaining one.
        InputCallbackData.erase(it);
    }
}

void PlayerInstance::UpdateCallbackEvent(
    const std::vector<TechniqueInputCallbackSettings>& settings, std::function<void()> callback) {
    if (!callback) return;
    for (size_t i = InputCallbackData.size(); i-- > 0;) {
        TechniqueInputCallback& entry = *InputCallbackData[i];
        if (!MatchesAny(entry, settings)) continue;
        if (!entry.Event) {
            entry.Event = callback;
            continue;
        }
        // The old event moves into the new one, so updates with f and then g run as event, f, g.
        // An entry without an event took the callback directly above, since calling an empty
        // function throws.
        entry.Event = [first = std::move(entry.Event), then = callback] {
            first();
            then();
        };
    }
}

void PlayerInstance::TriggerCallback(::InputType input) {
    for (size_t i = InputCallbackData.size(); i-- > 0;) {
        // An event may end the technique and empty the list under this walk.
        if (i >= InputCallbackData.size()) continue;
        // This shared copy keeps the entry alive if its own event removes it from the list.
        std::shared_ptr<TechniqueInputCallback> callback = InputCallbackData[i];
        const auto& kinds = callback->InputType;
        if (std::find(kinds.begin(), kinds.end(), input) == kinds.end()) continue;
        // A copy: the event may replace itself while it runs.
        if (auto event = callback->Event) event();
    }
}

bool PlayerInstance::IsDirectionPressed() const {
    if (RightButtonPressed || LeftButtonPressed) return true;
    JoystickController* joystick = JoystickController::Instance();
    return joystick && joystick->Pressed();
}

bool PlayerInstance::IsTouchingWall() const {
    if (!wallRaycast.raycastObject) return false;
    ::ControllerTransform* facing = ControllerTransform();
    // Without a facing controller the ray goes towards positive x.
    float direction = static_cast<float>(facing ? facing->Direction() : 1);
    platform::Vector3 from = wallRaycast.raycastObject->Position();
    return static_cast<bool>(platform::Physics2D::Raycast({from.x, from.y}, {direction, 0},
                                                          wallRaycast.raycastRadius,
                                                          wallRaycast.raycastLayer, gameObject));
}
