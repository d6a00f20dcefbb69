#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fighters/CooldownConfig.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "records/PhysicsLayer.h"

class PlayerInstance;
struct EffectProperty;
struct TeleportProperty;

// The local fighter's teleport: it vanishes with the vocation's intro animation and fade-in
// effect, reappears 0.25 s later at a target that a few physics probes find (onto a ledge in
// front, past a gap, or onto the ground ahead), plays the fade-out effect and the exit animation,
// and is free again. A teleport whose probes find no target does not start.
class ControllerTeleport : public platform::Behaviour {
public:
    static constexpr double kVanishSeconds = 0.25;
    static constexpr double kExitSeconds = 0.35;
    static constexpr int kTeleportLayer = LayerNumber(Layer::Teleport);
    static constexpr int kStartSound = 14;
    static constexpr int kEndSound = 15;
    // The landing keeps this far from a wall's face, and lands this high above the floor.
    static constexpr float kWallBack = 0.21f;
    static constexpr float kWallClearance = 0.2f;
    static constexpr float kLift = 0.05f;
    static constexpr float kDownProbe = 20;
    static constexpr float kPitProbeRadius = 0.2f;

    // What the probes hit (bit n: layer n).
    uint32_t teleportMask = 0;
    PlayerInstance* _instance = nullptr;
    // The forward wall probe's length, and its origin's shift ahead (x only).
    float distance = 1;
    platform::Vector2 raycastOffset{};
    // Read as the teleport's value; the command layer charges the cost.
    float MP = 0;
    const TeleportProperty* property = nullptr;
    // Its run-out shows the HUD's auxiliary button unlocked again.
    CooldownConfig cooldown;
    // A teleport mission counts the teleports.
    bool eventEnabled = false;
    // The teleport's reach.
    float raycastDistance = 1.5f;

    float ValueToTeleport() const { return MP; }
    bool CooldownRunning() const { return cooldownRegistered_; }

    void Initialize(const TeleportProperty* teleportProperty);
    // +1 or -1. False when no target was found: nothing changed and nothing is owed.
    bool Teleport(float direction);
    void TeleportToPosition(platform::Vector2 position);
    void EnableEvent(bool enable) { eventEnabled = enable; }
    void OnFinishCooldown();
    // The target the probes find from the fighter's probe point, or none.
    std::optional<platform::Vector2> FindTarget(float direction) const;

private:
    void DoAnimation(const std::string& name);
    void OnTeleportToPosition();
    void PlayEffect(const EffectProperty* effect, platform::Vector2 at) const;
    platform::Vector2 ProbePoint() const;

    bool cooldownRegistered_ = false;
    platform::WaitHandle arrival_;
    platform::WaitHandle end_;
};
