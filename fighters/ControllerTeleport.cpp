/*
 * Runs the teleport as a chain of timed steps. `Teleport` probes for a target, locks further input
 * and starts the vanish wait; `TeleportToPosition` then moves the fighter and
 * `OnTeleportToPosition` gives control back, after the exit animation if there is one. The
 * cooldown runs beside this chain on the fighter's update controller, and its end unlocks the HUD
 * button. Both the chain and the cooldown clear `BlockAdditionalInput`, so each has to respect
 * what the other, or a dash, still holds.
 */
#include "fighters/ControllerTeleport.h"

#include <cmath>

#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerDash.h"
#include "fighters/ControllerJump.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerTransform.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/PlayerConfiguration.h"
#include "fighters/PlayerInstance.h"
#include "fighters/RaycastHandler.h"
#include "match/GameplayComponents.h"
#include "match/GameplayUI.h"
#include "match/RPCS.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsLayers.h"
#include "records/PhysicsLayer.h"
#include "records/TeleportProperty.h"
#include "techniques/EffectPooling.h"
#include "world/DelegateHandler.h"

using platform::RaycastHit2D;
using platform::Vector2;

namespace {

constexpr float kFloorSearch = 100;
constexpr float kWallSearch = 100;
constexpr float kWallSearchLift = 0.1f;

void PlaySound(int slot) {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (hub && hub->soundManager) hub->soundManager->PlaySound(slot);
}

void ShowAdditionalButton(bool unlocked) {
    GameplayComponents* arena = GameplayComponents::instance.Get();
    if (GameplayUI* ui = arena ? arena->MatchUI.Get() : nullptr)
        ui->EnableAdditionalButton(unlocked);
}

// The hit is tested first, so a probe that found nothing never counts as the death layer.
bool OnDeathLayer(const RaycastHit2D& hit) {
    return hit && hit.layer == LayerNumber(Layer::Death);
}

}  // namespace

void ControllerTeleport::Initialize(const TeleportProperty* teleportProperty) {
    property = teleportProperty;
    // The callback has to be in place before `Teleport` hands the cooldown to the update
    // controller, because only `OnFinishCooldown` takes it off again.
    cooldown.Configure([this] { OnFinishCooldown(); });
}

Vector2 ControllerTeleport::ProbePoint() const {
    const ::ControllerTransform* facing = _instance->ControllerTransform();
    // The dedicated probe transform is preferred; without one the probes start at the fighter's
    // own position.
    const platform::Transform* probe =
        facing && facing->RaycastObject() ? facing->RaycastObject() : _instance->transform;
    return probe->Position().XY();
}

std::optional<Vector2> ControllerTeleport::FindTarget(float direction) const {
    const float d = direction < 0 ? -1.f : 1.f;
    // First a forward ray looks for an obstacle. If it hits, a diagonal ray decides between
    // staying on the near side and going over; if it misses, the target lies straight ahead at the
    // reach `r`. Each case then needs ground below, or there is no target.
    const Vector2 p = ProbePoint();
    const float r = raycastDistance;
    auto wall = RaycastHandler::VerticalRaycast({p.x + raycastOffset.x * d, p.y}, {d, 0}, distance,
                                                teleportMask);
    if (wall) {
        const Vector2 w = wall->Point();
        // Normalizing keeps the diagonal as long as the reach: with 1.5 to the right, the point
        // over the obstacle is about (1.06, 1.06) from the probe point.
        const Vector2 diagonal = Vector2{d, 1}.Normalized();
        if (RaycastHandler::VerticalRaycast(p, diagonal, r, teleportMask)) {
            // Onto the floor on the near side of the obstacle.
            RaycastHit2D floor = RaycastHandler::DirectionalRayCast(
                {w.x - kWallBack * d, w.y}, {0, -1}, kFloorSearch, teleportMask);
            // The diagonal is blocked too, so the way over is closed. For a wall face at x = 5
            // approached from the left, the floor is searched below x = 4.79.
            if (!floor) return std::nullopt;
            return Vector2{floor.point.x, floor.point.y + kLift};
        }
        // Over the obstacle.
        const Vector2 o = p + diagonal * r;
        RaycastHit2D ground =
            RaycastHandler::DirectionalRayCast(o, {0, -1}, kDownProbe, teleportMask);
        if (!ground) return std::nullopt;
        // Nothing to stand on beyond the obstacle: the fighter appears in the air, at the height
        // where the forward ray hit.
        if (OnDeathLayer(ground)) return Vector2{o.x, w.y};
        const Vector2 g = ground.point;
        // The ray starts slightly above the ground point, so that it runs along the floor instead
        // of starting on its surface.
        RaycastHit2D beyond = RaycastHandler::DirectionalRayCast({g.x, g.y + kWallSearchLift},
                                                                 {d, 0}, kWallSearch, teleportMask);
        float clearance = 0;
        if (beyond) {
            const float a = std::fabs(beyond.point.x - g.x);
            // A wall closer than 0.2 pushes the landing back until it is 0.25 away: with `a` =
            // 0.05 the clearance is 0.2, with `a` = 0.15 it is 0.1. From 0.2 on, the landing is
            // not shifted.
            if (a < kWallClearance) clearance = kWallClearance - a + kLift;
        }
        return Vector2{g.x - clearance * d, g.y + kLift};
    }
    // The way is clear: the probe point moves by the full reach at the same height, and the ground
    // is searched up to 20 below it.
    const Vector2 o{p.x + d * r, p.y};
    RaycastHit2D ground = RaycastHandler::DirectionalRayCast(o, {0, -1}, kDownProbe, teleportMask);
    if (!ground) return std::nullopt;
    // Over a pit with room to appear: in the air at the fighter's own height.
    if (OnDeathLayer(ground) &&
        !RaycastHandler::RaycastAtPosition2D(o, kPitProbeRadius, teleportMask))
        return o;
    return Vector2{o.x, ground.point.y};
}

bool ControllerTeleport::Teleport(float direction) {
    if (!_instance) return false;
    PlayerInstance& p = *_instance;
    if (eventEnabled) DelegateHandler::ExecuteTeleport(1);
    // Only the sign counts, and 0 goes right, as in `FindTarget`.
    const float d = direction < 0 ? -1.f : 1.f;
    // The probes first: a teleport that would have nowhere to go leaves the fighter as it was,
    // instead of sending it to the world's origin.
    std::optional<Vector2> target = FindTarget(d);
    if (!target) {
        platform::Log::Info("teleport: no place to land ", d > 0 ? "right" : "left", " of (",
                            ProbePoint().x, ", ", ProbePoint().y, "); the fighter stays");
        return false;
    }
    p.AuxiliarButtonPressed = false;
    p.OnTeleport(true);
    ::ControllerRigidbody* body = p.ControllerRigidbody();
    // An airborne fighter would go on falling during the vanish, so its body is held still;
    // `OnTeleportToPosition` makes it dynamic again if the jump controller still reports it off
    // the ground.
    if (!p.Grounded && body) body->ForceKinemactic();
    if (p.IsDirectionPressed())
        if (::ControllerMovement* movement = p.ControllerMovement()) movement->ExternalStop();
    // The fighter keeps this layer until the chain ends with `ConfigureUserLayer`, so every path
    // through the chain has to reach that call.
    p.gameObject->SetLayer(kTeleportLayer);
    if (property) {
        if (!property->introAnimationHash.empty()) DoAnimation(property->introAnimationHash);
        if (const EffectProperty* effect = property->FadeInEffect()) {
            PlayEffect(effect, p.transform->Position().XY());
            // Peers are told about the fade-in only when the record has such an effect.
            if (RPCS* calls = p.NetworkPlayer()) calls->SyncTeleportEffect(property->id, true);
        }
    }
    PlaySound(kStartSound);
    // An arrival still waiting from an earlier teleport is dropped, or it would move the fighter
    // to the old target as well.
    if (arrival_.Valid()) StopWait(arrival_);
    // The target is copied into the callback: the landing spot is fixed at the start and not
    // probed again on arrival.
    const Vector2 at = *target;
    arrival_ = StartWait(kVanishSeconds, [this, at] {
        // The handle is cleared before the move, so a later teleport does not try to stop a wait
        // that has already run.
        arrival_ = {};
        TeleportToPosition(at);
    });
    // Once: a second teleport while the first's timer runs must not make it count twice.
    if (!cooldownRegistered_ && p.ControllerUpdate()) {
        p.ControllerUpdate()->AddCooldown(&cooldown, *this);
        cooldownRegistered_ = true;
    }
    p.BlockAdditionalInput = true;
    ShowAdditionalButton(false);
    return true;
}

void ControllerTeleport::TeleportToPosition(Vector2 position) {
    PlayerInstance& p = *_instance;
    const platform::Vector3 now = p.transform->Position();
    // Only x and y come from the target; the depth stays, since the probes work in two dimensions.
    p.transform->SetPosition({position.x, position.y, now.z});
    if (RPCS* calls = p.NetworkPlayer()) calls->TeleportToPosition(position);
    if (property) {
        PlayEffect(property->FadeOutEffect(), position);
        // With an exit animation control returns 0.35 s after the move, 0.6 s after the start;
        // without one, or without a record, the chain finishes within this same call.
        if (!property->exitAnimationHash.empty()) {
            DoAnimation(property->exitAnimationHash);
            if (end_.Valid()) StopWait(end_);
            end_ = StartWait(kExitSeconds, [this] {
                end_ = {};
                OnTeleportToPosition();
            });
            return;
        }
    }
    OnTeleportToPosition();
}

void ControllerTeleport::OnTeleportToPosition() {
    PlayerInstance& p = *_instance;
    ::ControllerJump* jump = p.ControllerJump();
    if (jump && !jump->Grounded())
        if (::ControllerRigidbody* body = p.ControllerRigidbody()) body->SetKinematic(false);
    // Input is released even if the cooldown is still running; the additional button stays locked
    // until `OnFinishCooldown`.
    p.BlockAdditionalInput = false;
    PlaySound(kEndSound);
    p.OnTeleport(false);
    ::ControllerMovement* movement = p.ControllerMovement();
    // Held input takes precedence. Only when there is none does the fighter get an idle or air
    // animation, so that it does not override walking.
    if (!movement || !movement->ResumeFromHeldInput()) {
        if (ControllerAnimation* animation = p.Animation())
            animation->SyncedAnimation(p.Grounded ? animation->IdleAnimation() : "J2");
    }
    if (PlayerConfiguration* configuration = p.Configuration()) configuration->ConfigureUserLayer();
}

void ControllerTeleport::OnFinishCooldown() {
    PlayerInstance& p = *_instance;
    // A later teleport is still under way: the timer goes round once more for it.
    if (p.OnTeleport()) return;
    // The cooldown is removed and its flag cleared before the dash check, so the next teleport can
    // register it again even when the dash keeps the lock.
    if (p.ControllerUpdate()) p.ControllerUpdate()->RemoveCooldown(&cooldown);
    cooldownRegistered_ = false;
    // A dash started since holds its own lock, which its own timer ends.
    const ::ControllerDash* dash = p.ControllerDash();
    if (dash && (dash->CooldownRunning() || p.OnDash())) return;
    p.BlockAdditionalInput = false;
    ShowAdditionalButton(true);
}

void ControllerTeleport::DoAnimation(const std::string& name) {
    if (ControllerAnimation* animation = _instance->Animation()) animation->SyncedAnimation(name);
}

void ControllerTeleport::PlayEffect(const EffectProperty* effect, Vector2 at) const {
    // Null is allowed because `TeleportToPosition` passes the fade-out effect on without checking
    // it.
    if (!effect) return;
    if (EffectPooling* pool = EffectPooling::instance()) pool->RequestEffect(*effect, at, 1, 0);
}
