/*
 * Copies the authored movement settings onto the local fighter's parts. Each probe setting becomes
 * a child object at the authored offset, and the part receives a GroundRaycast pointing at that
 * object's transform. The layer masks are taken as they are, so the settings must have been
 * through the loader, which works them out from the layer names. Parts the fighter lacks are
 * skipped.
 */
#include "fighters/FighterMovement.h"

#include "fighters/ControllerDash.h"
#include "fighters/ControllerFly.h"
#include "fighters/ControllerJump.h"
#include "fighters/ControllerST.h"
#include "fighters/ControllerStamina.h"
#include "fighters/ControllerTeleport.h"
#include "fighters/ControllerTransform.h"
#include "fighters/PlayerInstance.h"
#include "platform/engine/GameObject.h"

namespace {

// Starts `timer` equal to `cooldown`, so the lock begins with its full length. With cooldown 1 and
// frequency 2 it runs for 0.5 seconds.
void Apply(CooldownConfig& timer, const LockTimerSettings& settings) {
    timer.cooldown = settings.cooldown;
    timer.timer = settings.cooldown;
    timer.frequency = settings.frequency;
}

// The result keeps a pointer into the new object, so it is valid only as long as that child
// exists. Being parented to the fighter, the point moves with it.
GroundRaycast MakeProbe(PlayerInstance& fighter, const char* name,
                        const GroundRaycastSettings& settings) {
    platform::GameObject* point = platform::GameObject::Create(name, fighter.transform);
    point->transform.SetLocalPosition(settings.raycastObject);
    return {&point->transform, settings.raycastRadius, settings.mask};
}

}  // namespace

// Each call creates new probe objects and does not remove earlier ones, so run it once per
// fighter.
void ApplyMovementTemplate(PlayerInstance& fighter, const FighterMovementTemplate& settings) {
    fighter.wallRaycast = MakeProbe(fighter, "Wall Probe", settings.wallRaycast);
    if (ControllerJump* jump = fighter.ControllerJump()) {
        const ControllerJumpSettings& s = settings.controllerJump;
        jump->groundRaycast = MakeProbe(fighter, "Ground Probe", s.groundRaycast);
        jump->groundEffectRaycast = MakeProbe(fighter, "Landing Probe", s.groundEffectRaycast);
        jump->wallRaycast = MakeProbe(fighter, "Climb Probe", s.wallRaycast);
        jump->groundSettings = MakeProbe(fighter, "Step Probe", s.groundSettings);
        jump->jumpSettings = MakeProbe(fighter, "Head Probe", s.jumpSettings);
        jump->jumpAnimation = s.jumpAnimation;
        jump->wallCheckDistance = s.wallCheckDistance;
        jump->wallHopForce = s.wallHopForce;
        jump->wallHopDirection = s.wallHopDirection;
    }
    if (ControllerStamina* stamina = fighter.ControllerStamina())
        stamina->restaureFrequency = settings.controllerStamina.restaureFrequency;
    if (ControllerST* st = fighter.ControllerST())
        st->restaureFrequency = settings.controllerST.restaureFrequency;
    if (ControllerDash* dash = fighter.ControllerDash()) {
        dash->MP = settings.controllerDash.MP;
        Apply(dash->cooldown, settings.controllerDash.cooldown);
    }
    if (ControllerTeleport* teleport = fighter.ControllerTeleport()) {
        const ControllerTeleportSettings& t = settings.controllerTeleport;
        teleport->teleportMask = t.mask;
        teleport->distance = t.distance;
        teleport->raycastOffset = t.raycastOffset;
        teleport->MP = t.MP;
        Apply(teleport->cooldown, t.cooldown);
        teleport->raycastDistance = t.raycastDistance;
    }
    // The fighter's probe point, where the teleport's probes start.
    if (ControllerTransform* facing = fighter.ControllerTransform()) {
        // The offset comes from the teleport settings, but the point is stored on the facing part,
        // so it is created even when the fighter has no teleport part.
        platform::GameObject* point =
            platform::GameObject::Create("Probe Point", fighter.transform);
        point->transform.SetLocalPosition(settings.controllerTeleport.probePoint);
        facing->raycastTransform = &point->transform;
    }
    if (ControllerFly* fly = fighter.ControllerFly()) {
        fly->FlyWithoutMovementAnimation = settings.controllerFly.FlyWithoutMovementAnimation;
        fly->FlyOnMovementAnimation = settings.controllerFly.FlyOnMovementAnimation;
    }
}
