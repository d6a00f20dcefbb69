#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/AttributeData.h"
#include "fighters/CooldownConfig.h"
#include "platform/engine/Math.h"
#include "records/DamageProperty.h"

// The authored movement numbers of the local fighter's template and of the sample characters:
// data/fighter_movement.json.

// A probe of the template as authored: its point relative to the fighter's origin, its radius (or
// length) and the layers it looks for, by name. `mask` is worked out from the names at load.
struct GroundRaycastSettings {
    platform::Vector2 raycastObject{};
    float raycastRadius = 0;
    std::vector<std::string> raycastLayer;
    // Bit n set: layer n. Not read from the file.
    uint32_t mask = 0;

    template <class V>
    void Fields(V& v) {
        v("raycastObject", raycastObject);
        v("raycastRadius", raycastRadius);
        v("raycastLayer", raycastLayer);
    }
};

struct ControllerJumpSettings {
    GroundRaycastSettings groundRaycast;
    GroundRaycastSettings groundEffectRaycast;
    // Its radius is not used.
    GroundRaycastSettings wallRaycast;
    // Its radius is not used.
    GroundRaycastSettings groundSettings;
    GroundRaycastSettings jumpSettings;
    // Prefix of the jump animations; 1 or 2 follows.
    std::string jumpAnimation = "J";
    float wallCheckDistance = 0;
    platform::Vector2 wallHopForce{};
    platform::Vector2 wallHopDirection{1, 1};

    template <class V>
    void Fields(V& v) {
        v("groundRaycast", groundRaycast);
        v("groundEffectRaycast", groundEffectRaycast);
        v("wallRaycast", wallRaycast);
        v("groundSettings", groundSettings);
        v("jumpSettings", jumpSettings);
        v("jumpAnimation", jumpAnimation);
        v("wallCheckDistance", wallCheckDistance);
        v("wallHopForce", wallHopForce);
        v("wallHopDirection", wallHopDirection);
    }
};

struct GaugeSettings {
    float restaureFrequency = 0;

    template <class V>
    void Fields(V& v) {
        v("restaureFrequency", restaureFrequency);
    }
};

struct ControllerFlySettings {
    std::string FlyWithoutMovementAnimation = "F";
    std::string FlyOnMovementAnimation = "DA2";

    template <class V>
    void Fields(V& v) {
        v("FlyWithoutMovementAnimation", FlyWithoutMovementAnimation);
        v("FlyOnMovementAnimation", FlyOnMovementAnimation);
    }
};

struct ControllerColliderSettings {
    // The hurt reaction a hazard's tick plays: the hurt animation, no knock-back.
    DamageProperty damageProperty{"H", {}};

    template <class V>
    void Fields(V& v) {
        v("damageProperty", damageProperty);
    }
};

// The timer of the dash's and the teleport's lock: it runs for cooldown / frequency seconds.
struct LockTimerSettings {
    float cooldown = 1;
    float frequency = 1;

    template <class V>
    void Fields(V& v) {
        v("cooldown", cooldown);
        v("frequency", frequency);
    }
};

struct ControllerDashSettings {
    // Energy a dash costs and needs.
    float MP = 1;
    LockTimerSettings cooldown;

    template <class V>
    void Fields(V& v) {
        v("MP", MP);
        v("cooldown", cooldown);
    }
};

struct ControllerTeleportSettings {
    // The layers the probes hit, by name; `mask` is worked out at load.
    std::vector<std::string> teleportMask{"Default", "Death"};
    // The forward wall probe's length and its origin's shift ahead (x).
    float distance = 1.5f;
    platform::Vector2 raycastOffset{};
    float MP = 2;
    LockTimerSettings cooldown;
    // The reach.
    float raycastDistance = 1.5f;
    // Where the probes start, relative to the fighter's feet (the fighter's probe point).
    platform::Vector2 probePoint{0, 0.25f};
    uint32_t mask = 0;

    template <class V>
    void Fields(V& v) {
        v("teleportMask", teleportMask);
        v("distance", distance);
        v("raycastOffset", raycastOffset);
        v("MP", MP);
        v("cooldown", cooldown);
        v("raycastDistance", raycastDistance);
        v("probePoint", probePoint);
    }
};

// What the local fighter's template authors on its movement parts.
struct FighterMovementTemplate {
    // The fighter's own wall probe (melee start): its radius is its length.
    GroundRaycastSettings wallRaycast;
    ControllerJumpSettings controllerJump;
    GaugeSettings controllerStamina;
    GaugeSettings controllerST;
    ControllerFlySettings controllerFly;
    ControllerColliderSettings controllerCollider;
    ControllerDashSettings controllerDash;
    ControllerTeleportSettings controllerTeleport;

    template <class V>
    void Fields(V& v) {
        v("controllerDash", controllerDash);
        v("controllerTeleport", controllerTeleport);
        v("wallRaycast", wallRaycast);
        v("controllerJump", controllerJump);
        v("controllerStamina", controllerStamina);
        v("controllerST", controllerST);
        v("controllerFly", controllerFly);
        v("controllerCollider", controllerCollider);
    }
};

struct FighterMovement {
    FighterMovementTemplate localTemplate;
    // Each sample character's base attributes as its spawn data carries them (factors in type
    // order, jump speeds, abilities), by the race's asset name of character_attributes.json.
    std::map<std::string, AttributeData> characters;

    template <class V>
    void Fields(V& v) {
        v("localTemplate", localTemplate);
        v("characters", characters);
    }
};

class PlayerInstance;

// Gives the local fighter's movement parts their authored numbers; each probe point becomes an
// object under the fighter at its offset.
void ApplyMovementTemplate(PlayerInstance& fighter, const FighterMovementTemplate& settings);
