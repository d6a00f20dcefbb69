/*
 * Turns a hit into a hurt animation, a hurt state and, for a knock-back, a push on the body.
 * Damage plays the animation and hands the settings to Knock, which starts the cooldown alone for
 * a light hit and goes through ExecuteDamage for a knock-back. The reaction then ends by a timer:
 * the cooldown when no push was given, the landing settle when one was. Both timers run
 * ResetDamage before NextMovement, so the hurt state is over by the time the held input is read.
 */
#include "fighters/ControllerDamage.h"

#include "core/StaticComponents.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerCollider.h"
#include "fighters/ControllerCombat.h"
#include "fighters/ControllerJump.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayComponents.h"
#include "platform/engine/Log.h"
#include "platform/engine/Waits.h"
#include "platform/input/Input.h"
#include "records/ComboProperty.h"
#include "records/FighterEnums.h"
#include "world/DelegateHandler.h"

namespace {

// Without an arena this is false, so the full reaction with its cooldown runs.
bool LegacyCombat() {
    GameplayComponents* arena = GameplayComponents::instance.Get();
    return arena && arena->GameStyle.legacyCombat;
}

}  // namespace

// The developer key needs the per-frame callback.
ControllerDamage::ControllerDamage() : platform::Behaviour(kUpdate) {}

void ControllerDamage::Update() {
    if (StaticComponents::DeveloperKeys() && platform::Input::GetKey(platform::KeyCode::Z))
        Damage(damageProperty);
}

void ControllerDamage::OnDestroy() {
    // The landing timer is the shared scheduler's; it must not outlive the fighter.
    StopDisposeOnFloor();
}

void ControllerDamage::Damage(const ComboProperty* comboProperty) {
    if (!comboProperty) {
        platform::Log::Warning("ComboProperty is null");
        return;
    }
    Damage(comboProperty->damageProperty);
}

void ControllerDamage::Damage(const ::DamageProperty& property) {
    if (!_instance || _instance->Dead) return;
    // A casting fighter shows knock-backs only, not light hits.
    if (!(_instance->OnTechnique && !property.DamageSettings.active)) {
        if (_instance->Animation()) _instance->Animation()->SyncedAnimation(property.AnimationHash);
        DelegateHandler::ExecuteMovementDelagate(Movement::Damage);
    }
    // In the legacy style a hit is an animation and nothing more: no hurt state, push or timer
    // starts.
    if (LegacyCombat()) return;
    // Stored before Knock, because StartDamageCooldown reads its length from this field. A casting
    // fighter hit lightly gets here too, so its cooldown runs although no animation was played.
    damageCooldown = property.DamageSettings.cooldown;
    Knock(property.DamageSettings);
}

void ControllerDamage::Knock(const ::DamageSettings& settings) {
    // The previous hit's cooldown must not end the new reaction early. With a cooldown of 0.5 s
    // and a second light hit after 0.4 s, the reaction ends at 0.9 s, not at 0.5 s.
    StopDamageCooldown();
    if (!settings.active) {
        StartDamageCooldown();
        return;
    }
    ExecuteDamage(settings);
}

void ControllerDamage::ExecuteDamage(const ::DamageSettings& settings) {
    PlayerInstance& p = *_instance;
    if (p.OnDash()) CallLink(p.partLinks.StopDashInstantly, false);
    p.OnDamage(true);
    if (::ControllerMovement* movement = p.ControllerMovement()) movement->ExternalStop();
    // A landing timer left from an earlier knock-back would clear the hurt state in the middle of
    // this one. The lift check below also takes a valid handle as a sign that a landing is already
    // being handled.
    StopDisposeOnFloor();
    if (::ControllerCombat* combat = p.ControllerCombat()) combat->StopCombatImmediatly();
    if (::ControllerCharging* charging = p.ControllerCharging()) charging->ExternalStopCharge();
    // Pressed against something above or beside it, the fighter takes no impulse.
    if (::ControllerJump* jump = p.ControllerJump(); jump && jump->CanJump())
        StartDamageCooldown();
    else if (p.ControllerRigidbody()) {
        p.ControllerRigidbody()->AddForce(settings);
        // A push too weak to take the fighter off its ground probe has no landing to end the
        // hurt state, which would then last for good.
        StopLiftCheck();
        // If the fighter is still hurt and grounded after 0.2 s and no landing timer runs, it is
        // treated as landed. The hurt state then lasts 0.2 + 0.3 = 0.5 s in all.
        liftCheck_ = StartWait(kLiftCheck, [this] {
            liftCheck_ = {};
            if (_instance->OnDamage() && _instance->Grounded && !disposeOnFloorCoroutine.Valid())
                DisposeOnFloor();
        });
    }
    p.OnDamageEffect(true);
}

void ControllerDamage::StopLiftCheck() {
    if (liftCheck_.Valid()) StopWait(liftCheck_);
    liftCheck_ = {};
}

void ControllerDamage::StartDamageCooldown() {
    onDamageCooldown_ = StartWait(damageCooldown, [this] {
        // The handle is cleared first, so that a valid handle means a timer still waiting.
        onDamageCooldown_ = {};
        ResetDamage();
        // A blocking fighter keeps its block; only the hurt state is cleared.
        if (!_instance->OnBlock) NextMovement();
    });
}

void ControllerDamage::StopDamageCooldown() {
    if (onDamageCooldown_.Valid()) StopWait(onDamageCooldown_);
    onDamageCooldown_ = {};
}

void ControllerDamage::StopDisposeOnFloor() {
    if (disposeOnFloorCoroutine.Valid()) platform::Timing::Cancel(disposeOnFloorCoroutine);
    disposeOnFloorCoroutine = {};
}

void ControllerDamage::DisposeOnFloor() {
    StopDisposeOnFloor();
    // The shared scheduler does not know this fighter, so the callback holds a handle and checks
    // it before touching any member.
    platform::Handle<ControllerDamage> self(this);
    disposeOnFloorCoroutine = platform::Timing::Start(kLandingSettle, [self] {
        if (!self) return;
        self->disposeOnFloorCoroutine = {};
        self->ResetDamage();
        self->NextMovement();
        // Done after NextMovement, so the speed left from the knock-back does not carry on into
        // whatever follows.
        if (self->_instance->ControllerRigidbody())
            self->_instance->ControllerRigidbody()->ResetVelocity();
    });
}

void ControllerDamage::Dispose() {
    if (!_instance) return;
    _instance->OnDamage(false);
    StopDamageCooldown();
    StopDisposeOnFloor();
    StopLiftCheck();
}

void ControllerDamage::ResetDamage() {
    if (!_instance) return;
    if (_instance->ControllerCollider()) _instance->ControllerCollider()->ResetOpponentReference();
    _instance->OnDamageEffect(false);
    _instance->OnDamage(false);
}

void ControllerDamage::NextMovement() {
    if (!_instance) return;
    // Sent before the checks below, so the listeners hear of the idle state even when the fighter
    // is busy and its animation is left alone.
    DelegateHandler::ExecuteMovementDelagate(Movement::Idle);
    const PlayerInstance& f = *_instance;
    // In each of these states another action is in charge of the fighter, and an idle or walking
    // animation would overwrite it.
    if (f.OnBlock || f.OnCombat || f.Charging || f.onTeleport || f.OnTechnique) return;
    if (::ControllerMovement* movement = f.ControllerMovement();
        movement && movement->ResumeFromHeldInput())
        return;
    if (f.Animation())
        f.Animation()->SyncedAnimation(f.Grounded ? f.Animation()->IdleAnimation() : "J2");
}
