#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "records/TechniqueEnums.h"

class BasePlayerInstance;
class BaseSpecialArt;
struct ColorObject;
class TechniqueConfiguration;
class TechniqueMovement;

// A shot: the pooled object of one launched technique, with its movement and configuration. The
// pool owns it; the fighter, colours and settings are borrowed.
class TechniqueComponent : public platform::Behaviour {
public:
    int networkTechniqueId = 0;
    std::vector<::ColorObject> ColorObject;
    // Held by handle: a shot may outlive the fighter that launched it.
    platform::Handle<BasePlayerInstance> UserInstance;
    // True while taken, false while idle in the pool.
    bool enable = false;
    // The shot's art; none draws nothing (the templates carry none until the arts exist).
    BaseSpecialArt* art = nullptr;
    TechniqueMovement* movement = nullptr;
    TechniqueConfiguration* configuration = nullptr;
    TechniqueType Type = TechniqueType::EnergyBall;
    // Set by a beam's art: called each frame with the owner's position while it follows him.
    std::function<void(platform::Vector2)> OnUserMovement;
    // Counts the launches of this object, so that a holder of an older launch can tell that the
    // pool has handed the object on.
    uint32_t launchSerial = 0;

    int NetworkTechniqueId() const { return networkTechniqueId; }
    bool Enable() const { return enable; }
    BaseSpecialArt* Art() const { return art; }
    TechniqueMovement* Movement() const { return movement; }
    TechniqueConfiguration* Configuration() const { return configuration; }

    // Re-parents the shot's root under `parent` (none detaches it), keeping its world position.
    void SetChild(platform::Transform* parent);

protected:
    void OnDestroy() override;

private:
    friend class TechniquePooling;
    // Its place in the pool's list of its kind.
    size_t poolSlot_ = 0;
};
