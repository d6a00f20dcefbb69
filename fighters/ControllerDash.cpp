/*
 * Runs a dash from the input command to the end of the lock that follows it. Dash checks the
 * conditions, takes the cost, readies the body and starts two things: a physics-step entry that
 * sets the speed and a timer that ends the dash. Each way of ending it, whether by timer, jump,
 * counter-push or death, goes through StopDash, which removes the physics-step entry and puts the
 * cooldown on the scheduler. The auxiliary input is locked in Dash and released in
 * OnFinishCooldown, so a dash that never reached StopDash would leave it locked.
 */
#include "fighters/ControllerDash.h"

#include "appearance/CharacterOutfit.h"
#include "appearance/OutfitComponent.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerFly.h"
#include "fighters/ControllerJump.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerStamina.h"
#include "fighters/ControllerTransform.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/JoystickController.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayComponents.h"
#include "match/GameplayUI.h"
#include "match/NetworkClient.h"
#include "match/RPCS.h"
#include "records/DashProperty.h"
#include "world/DelegateHandler.h"

namespace {

// With no hub or network client this is false, and the dash is paid for.
bool OnLobby() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub && hub->networkClient && hub->networkClient->OnLobby;
}

void PlaySound(int slot) {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (hub && hub->soundManager) hub->soundManager->PlaySound(slot);
}

// The HUD's auxiliary button shows the lock.
void ShowAdditionalButton(bool unlocked) {
    GameplayComponents* arena = GameplayComponents::instance.Get();
    if (GameplayUI* ui = arena ? arena->MatchUI.Get() : nullptr)
        ui->EnableAdditionalButton(unlocked);
}

// Mission events: 1 on the ground, 2 in the air, 3 a push against the dash.
constexpr int kGroundEvent = 1;
constexpr int kAirEvent = 2;
constexpr int kReverseEvent = 3;

}  // namespace

void ControllerDash::Initialize(const DashProperty* dashProperty) {
    property = dashProperty;
    // The scheduler counts the cooldown down after StopDash has added it; its end comes back here
    // through the callback.
    cooldown.Configure([this] { OnFinishCooldown(); });
}

bool ControllerDash::Grounded() const {
    return _instance->Grounded;
}

void ControllerDash::Dash(int direction) {
    if (!property || !_instance) return;
    PlayerInstance& p = *_instance;
    const bool grounded = Grounded();
    // Before the checks: a mission counts the attempt.
    if (dashEventEnabled) DelegateHandler::ExecuteOnDash(grounded ? kGroundEvent : kAirEvent);
    const ControllerAttributes* abilities = p.Attributes();
    // From here to the energy test a refusal returns before anything is spent, played or stopped.
    if (!abilities || !abilities->CanDash()) return;
    ::ControllerStamina* stamina = p.ControllerStamina();
    // A ground dash never looks at stamina. In the air a missing stamina part refuses the dash,
    // which is why the pointer is used unchecked further down.
    if (!grounded && (!stamina || !stamina->HaveStamina(kAirStamina) || !abilities->CanDashOnAir()))
        return;
    // The energy must be there even in the lobby, where it is not taken. With MP at 1, a charge of
    // 0.5 refuses the dash and a charge of 1 allows it.
    if (p.ChargeEnergy < MP) return;
    if (!OnLobby())
        if (::ControllerCharging* charging = p.ControllerCharging()) charging->IncreaseEnergy(-MP);
    if (!grounded) {
        stamina->Consume(kAirStamina);
        stamina->InitializeRestaure();
    }
    if (::ControllerMovement* movement = p.ControllerMovement()) movement->ExternalStop();
    if (::ControllerJump* jump = p.ControllerJump(); jump && !jump->IsJumpAvaiable())
        jump->InsertAdditionalJump();
    PlaySound(kDashSound);
    ControllerAnimation* animation = p.Animation();
    if (animation)
        animation->SyncedAnimation(grounded ? animation->RunAnimation() : property->animationHash);
    if (grounded ? property->showEffectOnGround : property->showEffectOnAir) SwitchAura(true);

    // A direction of 0 (a joystick held in its dead zone) dashes the way the fighter faces.
    if (direction == 0 && p.ControllerTransform()) direction = p.ControllerTransform()->Direction();
    // Reduced to a sign, as the speed comes from the attributes: -3 gives -1, and a 0 that no
    // transform could replace gives +1.
    moveDirection = direction < 0 ? -1.f : 1.f;
    p.OnDash(true);
    // Refilled here, but it does not count down until StopDash hands it to the scheduler.
    cooldown.ResetTimer();
    if (p.Fly())
        if (::ControllerFly* flight = p.ControllerFly()) flight->ExternalStop();
    ::ControllerRigidbody* body = p.ControllerRigidbody();
    if (body && !grounded) body->ConfigureOnFly(true);
    if (ControllerAttributes* attributes = p.Attributes()) attributes->OnDash(true);
    // A kinematic body would not move by its velocity. The old velocity is cleared on both axes
    // because DoFixedUpdate sets only the horizontal one, so a jump's upward speed would otherwise
    // last through the dash.
    if (body) {
        body->SetKinematic(false);
        body->SetVelocity(0, 0);
    }
    if (!registered_ && p.ControllerUpdate()) {
        p.ControllerUpdate()->InsertFixedUpdate(this);
        registered_ = true;
    }
    // An end timer from an earlier dash would cut this one short: started 0.6 s ago, it would stop
    // the new dash after 0.4 s.
    CancelFinishDash();
    finishDash_ = StartWait(kDashSeconds, [this] {
        finishDash_ = {};
        OnFinishDash(true);
    });
    // The lock spans the dash and the cooldown after it. A full dash with a cooldown of 3 and a
    // frequency of 1 blocks the input for 1 + 3 = 4 s.
    p.BlockAdditionalInput = true;
    ShowAdditionalButton(false);
}

// Leaves the end timer alone, so a caller other than that timer has to cancel it first. It does
// not choose the next movement either; that is up to the caller.
void ControllerDash::StopDash(bool checkForKinemact) {
    PlayerInstance& p = *_instance;
    p.OnDash(false);
    p.OnDashReverse(false);
    // Added before the physics-step entry goes, so that the scheduler stays on to run it; once
    // only, so that a second stop cannot make it count down twice as fast.
    if (!cooldownRegistered_ && p.ControllerUpdate()) {
        p.ControllerUpdate()->AddCooldown(&cooldown, *this);
        cooldownRegistered_ = true;
    }
    if (property && property->ShowsAura()) SwitchAura(false);
    ::ControllerRigidbody* body = p.ControllerRigidbody();
    if (body) body->ConfigureOnFly(false);
    if (ControllerAttributes* attributes = p.Attributes()) attributes->OnDash(false);
    if (registered_ && p.ControllerUpdate()) {
        p.ControllerUpdate()->RemoveFixedUpdate(this);
        registered_ = false;
    }
    // Only the horizontal speed goes, so a fighter stopped in the air keeps its vertical motion.
    if (body) body->ResetVelocityX();
    // In the air the body must stay dynamic, or the fighter would hang where the dash ended.
    if (checkForKinemact && body && Grounded()) body->ForceKinemactic();
}

void ControllerDash::OnFinishCooldown() {
    PlayerInstance& p = *_instance;
    // The entry and its flag go together: the flag lets the next StopDash add the cooldown again.
    if (p.ControllerUpdate()) p.ControllerUpdate()->RemoveCooldown(&cooldown);
    cooldownRegistered_ = false;
    p.BlockAdditionalInput = false;
    ShowAdditionalButton(true);
}

void ControllerDash::CancelFinishDash() {
    if (finishDash_.Valid()) StopWait(finishDash_);
    finishDash_ = {};
}

void ControllerDash::StopDashInstantly(bool nextMovement) {
    // Left running, the timer would call StopDash and NextMovement again later, in the middle of
    // whatever the fighter does by then.
    CancelFinishDash();
    StopDash(true);
    if (nextMovement) NextMovement();
}

void ControllerDash::StopDashOnly() {
    CancelFinishDash();
    StopDash(true);
    PlayerInstance& p = *_instance;
    ::ControllerMovement* movement = p.ControllerMovement();
    // The joystick is asked first, then the right button, then the left, so with both buttons held
    // the fighter goes right. With nothing held no movement starts.
    if (!movement) return;
    JoystickController* joystick = JoystickController::Instance();
    // The jump's animation follows, so a held button walks on without its own.
    if (joystick && joystick->Pressed())
        movement->DoMovement(joystick->GetDirection(), false);
    else if (p.RightButtonPressed)
        movement->DoMovement(1, true);
    else if (p.LeftButtonPressed)
        movement->DoMovement(-1, true);
}

void ControllerDash::OnFinishDash(bool nextMovement) {
    StopDash(true);
    if (nextMovement) NextMovement();
}

void ControllerDash::OnDeath() {
    // A fighter that was not dashing has nothing to end: no aura to hide, no lock to start.
    if (!_instance || !_instance->OnDash()) return;
    // Death does not go on to NextMovement, so a held button cannot make the fallen fighter walk.
    CancelFinishDash();
    StopDash(true);
}

// A style with a reverse direction turns the dash round if the ability allows it. Otherwise the
// push ends the dash and the held input takes over. The mission event is sent for the attempt,
// before the ability is checked.
void ControllerDash::OnInputMovement(int direction) {
    if (property && property->useReverseDirection) {
        if (dashEventEnabled) DelegateHandler::ExecuteOnDash(kReverseEvent);
        const ControllerAttributes* abilities = _instance->Attributes();
        if (abilities && abilities->CanDashReverse()) {
            ReverseDash(direction);
            return;
        }
    }
    StopDashInstantly(true);
}

void ControllerDash::ReverseDash(int direction) {
    PlayerInstance& p = *_instance;
    // One reversal per dash: further pushes are ignored until StopDash clears the flag.
    if (p.OnDashReverse()) return;
    p.OnDashReverse(true);
    // The facing stays: the fighter dashes backwards.
    moveDirection = direction < 0 ? -1.f : 1.f;
    if (p.Animation()) p.Animation()->SyncedAnimation(kReverseAnimation);
    if (AuraEnabled) SwitchAura(false);
}

void ControllerDash::OnChangeDash(bool grounded) {
    if (!property) return;
    PlayerInstance& p = *_instance;
    ::ControllerRigidbody* body = p.ControllerRigidbody();
    ControllerAnimation* animation = p.Animation();
    if (grounded) {
        // A reversed dash keeps its own animation and its hidden aura on landing and on leaving
        // the ground; only the body's flight setting follows.
        if (!p.OnDashReverse()) {
            if (animation) animation->SyncedAnimation(animation->RunAnimation());
            if (property->showEffectOnGround)
                SwitchAura(true);
            else if (AuraEnabled)
                SwitchAura(false);
        }
        if (body) body->ConfigureOnFly(false);
        return;
    }
    // For such a style leaving the ground changes nothing: the run animation stays and the body is
    // not switched to flight.
    if (property->grounded) return;
    if (!p.OnDashReverse()) {
        if (animation) animation->SyncedAnimation(property->animationHash);
        if (property->showEffectOnAir) SwitchAura(true);
    }
    if (body) body->ConfigureOnFly(true);
}

// Local only. The flag records what was asked for, even when the outfit has no aura piece to show.
void ControllerDash::ActiveAura(bool enable) {
    AuraEnabled = enable;
    ::CharacterOutfit* outfit = _instance ? _instance->CharacterOutfit() : nullptr;
    if (OutfitComponent* aura = outfit ? outfit->AuraDashComponent() : nullptr)
        aura->Active(enable);
}

void ControllerDash::SwitchAura(bool enable) {
    ActiveAura(enable);
    if (RPCS* calls = _instance->NetworkPlayer()) calls->OnEnableDashAura(enable);
}

void ControllerDash::DoFixedUpdate() {
    const ControllerAttributes* attributes = _instance->Attributes();
    // The speed is set on each physics step rather than added, so it neither builds up nor fades.
    // At a movement speed of 5 and a direction of -1 the body gets -5; without attributes it
    // stands still.
    if (::ControllerRigidbody* body = _instance->ControllerRigidbody())
        body->SetHorizontalVelocity(moveDirection * (attributes ? attributes->MovementSpeed() : 0));
}

void ControllerDash::NextMovement() {
    PlayerInstance& p = *_instance;
    ::ControllerMovement* movement = p.ControllerMovement();
    // True means the walk has taken over with its own animation. Otherwise the fighter idles on
    // the ground or plays the air animation.
    if (movement && movement->ResumeFromHeldInput()) return;
    ControllerAnimation* animation = p.Animation();
    if (!animation) return;
    animation->SyncedAnimation(Grounded() ? animation->IdleAnimation() : "J2");
}
