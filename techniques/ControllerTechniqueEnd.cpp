/*
 * Launches the shots of a step, follows them, and closes the step or the cast. PreExecuteTechnique
 * builds the callback lists, launches through InstantiateTechnique and starts what the step needs;
 * the end of a shot, an input or a timer can lead to RequestFinishTechnique, which clears the step
 * away and lets TryFinishTechnique start the next one or finish the cast. Two counters keep late
 * events out: castSerial_ voids waits of a stopped cast, and stepSerial_ makes OnFinishEvent
 * ignore shots of an ended step. StopTechniqueImmediately and OnDeath break in by raising both.
 */
#include "techniques/ControllerTechnique.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "appearance/OutfitComponent.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerFly.h"
#include "fighters/ControllerJump.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerTransform.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/CustomEasyUpdate.h"
#include "fighters/JoystickController.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayComponents.h"
#include "match/RPCS.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "records/PhysicsLayer.h"
#include "techniques/CharacterHelper.h"
#include "techniques/PivotPooling.h"
#include "techniques/TechniqueComponent.h"
#include "techniques/TechniqueConfiguration.h"
#include "techniques/TechniqueEffectManager.h"
#include "techniques/TechniqueEvent.h"
#include "techniques/TechniqueInputCallback.h"
#include "techniques/TechniquePooling.h"
#include "world/DelegateHandler.h"

using platform::Vector2;

// ---- execution
// -----------------------------------------------------------------------------------

void ControllerTechnique::BuildCallbacks() {
    // Three lists grow from one another. onTechniqueCallback undoes the charge and the input;
    // onCallback starts as a copy of it and adds stopping the flight, finishing the step and
    // resetting the charge. OnFinishEvent runs the short list because it stops the flight and
    // requests the finish itself, with its own choice of how quickly.
    const TechniqueSettings& settings = Settings();
    const TechniqueCallbackSettings& callbacks = settings.callbackSettings;
    if (settings.chargeSettings.automaticCharge)
        onTechniqueCallback.push_back([this] { StopAutomaticCharge(); });
    if (callbacks.UseInputCallback)
        onTechniqueCallback.push_back(
            [this] { _instance->DeRegisterInputEvent(Settings().callbackSettings.InputCallback); });
    onCallback = onTechniqueCallback;
    if (settings.flySettings.forceUserFly) onCallback.push_back([this] { StopAutomaticFly(); });
    if (callbacks.OnTechniqueCollider != OnFinishTechniqueEvent::None)
        onCallback.push_back([this] { RequestFinishTechnique(true); });
    if (settings.techniqueOptions.ChargeTechnique)
        onCallback.push_back([this] { ResetTechniqueConsumption(); });
    onFinishTechniqueCallback = onCallback;
}

void ControllerTechnique::PreExecuteTechnique(bool multipleTechnique) {
    const TechniqueSettings& settings = Settings();
    _instance->onTechniqueAnimation = false;
    finishTechniqueByRPC = settings.finishSettings.finishTechniqueByRPC;
    if (settings.techniqueRenderer.rotateUser) {
        Vector2 local = userTechniqueData.InstantiatePos;
        // The local pivot gets the signed angle, the remote call the plain angle with the facing
        // beside it: 30 degrees at direction -1 turn the pivot by -30, while the call carries 30
        // and the facing.
        RequestPivot(local, settings.techniqueRenderer.rotateAngle *
                                static_cast<float>(userTechniqueData.Direction));
        if (RPCS* rpcs = Network())
            rpcs->SyncRotation(local, settings.techniqueRenderer.rotateAngle, Facing());
    }
    // Cleared ahead of the Enabled test, so these two lists hold nothing of the step before even
    // when this one has no callbacks.
    onTechniqueCallback.clear();
    onCallback.clear();
    if (!settings.callbackSettings.Enabled) {
        ExecuteTechniqueInstances(multipleTechnique);
        // With no callbacks nothing later would end this step, so it ends as soon as the shots are
        // out.
        RequestFinishTechnique(false);
        return;
    }
    BuildCallbacks();
    const TechniqueCallbackSettings& callbacks = settings.callbackSettings;
    if (callbacks.UseInputCallback && !callbacks.InputCallback.empty()) {
        _instance->Clear();
        const TechniqueInputCallbackSettings& first = callbacks.InputCallback.front();
        _instance->RegisterInputEvent(std::make_shared<TechniqueInputCallback>(
            first.InputType, first.Type, [this] { Run(onCallback); }));
    }
    // The lists and the input are ready before the launch, so a shot that ended during it would
    // find them; the charge and the flight start after it.
    ExecuteTechniqueInstances(multipleTechnique);
    AfterExecuteTechnique();
}

void ControllerTechnique::ExecuteTechniqueInstances(bool multipleTechnique) {
    DisposeEffect();
    if (!multipleTechnique) {
        InstantiateTechnique(userTechniqueData);
        return;
    }
    for (size_t i = 0; i < localTechniqueData.size(); ++i) {
        platform::Log::Debug("multiple launch direction ", localTechniqueData[i].Direction);
        InstantiateTechnique(localTechniqueData[i]);
    }
}

void ControllerTechnique::InstantiateTechnique(const UserTechniqueData& record) {
    TechniquePooling* pool = TechniquePooling::instance();
    if (!pool) {
        platform::Log::Error("technique: the arena has no technique pool");
        return;
    }
    ::ControllerAttributes* attributes = _instance->Attributes();
    // The shot can outlive this part, so its callback holds a handle, and it keeps the step number
    // by value: a shot of step 5 ending in step 6 is told apart by it.
    platform::Handle<ControllerTechnique> self(this);
    TechniqueComponent* shot = pool->RequestTechnique(
        _instance, record, networkTechniqueIndex, true, _instance->gameObject->Layer(),
        attributes ? attributes->AttributePower() : 0, _instance->NetworkID(),
        _instance->transform->GetInstanceID(),
        [self, step = stepSerial_](TechniqueComponent* ended, Vector2 hitPosition) {
            if (ControllerTechnique* controller = self.Get())
                controller->OnFinishEvent(ended, hitPosition, step);
        });
    if (!shot) return;
    const TechniqueCommunSettings& commun = record.TechniqueSettings->communSettings;
    // Kept with its launch number, so DisableTechniques can tell whether the object still flies
    // for this cast. A shot that is not kept is not touched there.
    if (commun.saveInstance) instantiateData.push_back({shot, shot->launchSerial});
    if (commun.forceUserChild) {
        ::ControllerTransform* body = _instance->ControllerTransform();
        shot->SetChild(commun.childType == TransformChild::Animation && body
                           ? body->animationObject
                           : _instance->transform);
    }
    if (commun.forceUserMovement) SetAutomaticMovement(shot);
}

// Called just for steps with callbacks, because BuildCallbacks registers what stops the charge and
// the flight again.
void ControllerTechnique::AfterExecuteTechnique() {
    const TechniqueSettings& settings = Settings();
    if (settings.chargeSettings.automaticCharge)
        StartAutomaticCharge(settings.chargeSettings.chargeRate);
    if (settings.flySettings.forceUserFly) SetAutomaticFly();
}

void ControllerTechnique::SetAutomaticMovement(TechniqueComponent* shot) {
    ::ControllerMovement* movement = _instance->ControllerMovement();
    if (movement) {
        ::ControllerRigidbody* body = _instance->ControllerRigidbody();
        bool kinematic = body && body->RB() && body->RB()->IsKinematic();
        movement->ForceMovement(Facing(), !kinematic);
    }
    _instance->OnTechniqueMovement = true;
    const TechniqueCommunSettings& commun = Settings().communSettings;
    if (commun.overrideUserSpeed)
        if (::ControllerAttributes* attributes = _instance->Attributes())
            attributes->IncreaseSpeed(commun.speedFactor);
    // Must come before the lines below, as it clears the very flag, shot and events they set. When
    // several shots of one launch ask for movement, the last one holds the timer.
    StopAutomaticMovementTimer();
    automaticMovement_ = true;
    automaticMovementShot_ = {shot, shot->launchSerial};
    rounetine = CastWait(kAutomaticMovementSeconds, [this] {
        // This wait has fired, so its handle is dropped before FinishAutomaticMovement would try
        // to stop it.
        rounetine = {};
        FinishAutomaticMovement();
    });
    if (movement)
        movement->OnChangeValue = [this, movement] {
            OnChangeMovementDirection(movement->Direction());
        };
}

void ControllerTechnique::FinishAutomaticMovement() {
    if (::ControllerMovement* movement = _instance->ControllerMovement()) movement->ExternalStop();
    StopAutomaticMovementTimer();
    RequestFinishTechnique(true);
}

void ControllerTechnique::StopAutomaticMovementTimer() {
    if (rounetine.Valid()) StopWait(rounetine);
    rounetine = {};
    // The movement part's events are cleared only if a cast set them, since this also runs at the
    // end of steps that never moved the fighter.
    if (automaticMovement_)
        if (::ControllerMovement* movement = _instance->ControllerMovement())
            movement->ClearEvents();
    automaticMovement_ = false;
    automaticMovementShot_ = {};
}

void ControllerTechnique::OnChangeMovementDirection(int direction) {
    if (!automaticMovement_ || !automaticMovementShot_.Current()) return;
    TechniqueComponent* shot = automaticMovementShot_.shot;
    shot->configuration->OverrideDirection(direction);
    if (RPCS* rpcs = Network())
        rpcs->OverrireTechniqueDirection(shot->networkTechniqueId, direction);
}

void ControllerTechnique::SetAutomaticFly() {
    // Set ahead of the early return below, so the flag also marks a step that asks for flight but
    // gives no angle or direction.
    onAutomaticFly = true;
    const TechniqueFlySettings& fly = Settings().flySettings;
    auto facing = static_cast<float>(Facing());
    Vector2 direction;
    if (fly.useAngle) {
        // The same sine for both axes, as the authored angles expect.
        float sine = std::sin(fly.angle * 3.14159265f / 180);
        // The horizontal part follows the facing and the vertical part is never negative: 30
        // degrees at facing -1 gives (-0.5, 0.5), and -30 at facing 1 gives the same.
        direction = {sine * facing, std::fabs(sine)};
    } else if (fly.useDirection) {
        direction = {fly.direction.x * facing, fly.direction.y};
    } else {
        return;
    }
    if (::ControllerFly* flight = _instance->ControllerFly()) flight->ForceFly(direction);
}

void ControllerTechnique::StopAutomaticFly() {
    if (::ControllerFly* flight = _instance->ControllerFly()) flight->ExternalFlyStop();
    onAutomaticFly = false;
}

// ---- the end
// -------------------------------------------------------------------------------------

void ControllerTechnique::OnFinishEvent(TechniqueComponent* shot, Vector2 /*hitPosition*/,
                                        uint64_t step) {
    // The shot of a step that has ended (an earlier cast's, flying on): its end belongs to no
    // step now, and must not reset the charge of, or end, the one being cast.
    if (step != stepSerial_) return;
    if (!onFinishTechniqueAdditionalEvents.empty()) {
        std::vector<Action> once;
        // Swapped out before the run, so they run once and one added meanwhile waits for the next
        // end.
        once.swap(onFinishTechniqueAdditionalEvents);
        Run(once);
    }
    const TechniqueSettings* settings = shot->configuration->Settings();
    if (!settings || !settings->callbackSettings.Enabled) return;
    switch (settings->callbackSettings.OnTechniqueCollider) {
        case OnFinishTechniqueEvent::OnFinishLastInstance:
            // The ended shot leaves the list first, then what remains is looked at. With three
            // kept shots the first two ends return here and the third goes on; an entry whose
            // object has been launched anew does not hold the step open.
            DisableTechnique(shot);
            if (std::any_of(instantiateData.begin(), instantiateData.end(),
                            [](const KeptShot& kept) { return kept.Current(); }))
                return;
            Run(onTechniqueCallback);
            break;
        case OnFinishTechniqueEvent::FinishUserTechnique:
            Run(onTechniqueCallback);
            break;
        default:
            return;
    }
    if (settings->flySettings.forceUserFly) StopAutomaticFly();
    RequestFinishTechnique(settings->destroySettings.ignoreLatency);
}

void ControllerTechnique::DisableTechnique(TechniqueComponent* shot) {
    if (TechniquePooling* pool = TechniquePooling::instance()) pool->DisableTechnique(shot);
    const TechniqueSettings* settings = shot->configuration->Settings();
    if (settings && settings->communSettings.forceUserChild) shot->SetChild(nullptr);
    std::erase_if(instantiateData, [shot](const KeptShot& kept) { return kept.shot == shot; });
}

void ControllerTechnique::DisableTechniques() {
    // Walked from the back, so an erase does not shift entries still to come. DisableTechnique may
    // remove more than one: if handling index 2 leaves a single entry, index 1 is skipped by the
    // range test and index 0 is handled.
    for (size_t i = instantiateData.size(); i-- > 0;) {
        if (i >= instantiateData.size()) continue;
        KeptShot kept = instantiateData[i];
        // The pool took this one back and may have handed it to another launch: not ours now.
        if (!kept.Current()) {
            instantiateData.erase(instantiateData.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        DisableTechnique(kept.shot);
    }
}

// Ends the current step, which need not be the end of the cast. The cleaning up comes before the
// end animation and the next step, so neither meets kept shots, the pivot or the movement timer of
// this one.
void ControllerTechnique::RequestFinishTechnique(bool destroyImmediatly) {
    _instance->Clear();
    DelegateHandler::ExecuteMovementDelagate(Movement::Idle);
    // The automatic movement belongs to this step: it must not end a later one.
    StopAutomaticMovementTimer();
    // The finish call goes out at most once per launch, as the flag is cleared after it. When no
    // such call is due, a helper still shown is reported by a call of its own.
    if (finishTechniqueByRPC) {
        DisposeHelper();
        if (RPCS* rpcs = Network())
            rpcs->FinishTechniqueImmediatly(!destroyImmediatly, networkTechniqueIndex);
        finishTechniqueByRPC = false;
    } else if (characterHelper) {
        if (RPCS* rpcs = Network()) rpcs->ForceDisposeHelper();
        DisposeHelper();
    }
    DisableTechniques();
    DisablePivot();
    const TechniqueRenderer::Animation& animations = Settings().techniqueRenderer.animationSettings;
    if (!animations.EndAnimation) {
        TryFinishTechnique();
        return;
    }
    // Off the ground the body is made kinematic for the end animation; FinishSpecial releases it
    // if the fighter is still in the air when the cast ends.
    if (!_instance->Grounded)
        if (::ControllerRigidbody* body = _instance->ControllerRigidbody()) body->ForceKinemactic();
    UpdateAnimation(animations.EndAnimationData);
    SyncAnimation(animations.EndAnimationData);
    // A cast wait, so stopping the cast or dying during the end animation drops the finish.
    CastWait(animations.EndAnimationData.Time, [this] { TryFinishTechnique(); });
}

void ControllerTechnique::TryFinishTechnique() {
    // settingsIndex has to name the next step by now: with two steps, 1 starts the second and 2
    // finishes the cast.
    if (settingsIndex < static_cast<int>(techniqueObject.techniqueSettings.size()))
        RequestExecuteTechnique();
    else
        OnFinishTechnique();
}

void ControllerTechnique::OnFinishTechnique() {
    if (_instance->Dead) return;
    const TechniqueCommunSettings& commun = Settings().communSettings;
    if (commun.forceUserMovement) {
        if (::ControllerMovement* movement = _instance->ControllerMovement())
            movement->ExternalStop();
        _instance->OnTechniqueMovement = false;
        if (commun.overrideUserSpeed)
            if (::ControllerAttributes* attributes = _instance->Attributes())
                attributes->ResetSpeed();
    }
    FinishSpecial();
}

void ControllerTechnique::FinishSpecial() {
    _instance->OnTechnique = false;
    // However the special ended, it no longer shields the fighter.
    _instance->onTechniqueAnimation = false;
    // In the air the body must be let go, or one forced kinematic for the end animation would hang
    // there.
    if (::ControllerRigidbody* body = _instance->ControllerRigidbody()) {
        if (_instance->Grounded)
            body->ForceKinemactic();
        else
            body->SetKinematic(false);
    }
    ::ControllerMovement* movement = _instance->ControllerMovement();
    if (movement && movement->ResumeFromHeldInput()) return;
    if (::ControllerAnimation* animation = _instance->Animation())
        animation->SyncedAnimation(_instance->Grounded ? animation->IdleAnimation() : "J2");
}

void ControllerTechnique::StopTechniqueImmediately() {
    // The wind-up, the animation chain, the wave frames and the charge of this cast end here, and
    // a shot of it that flies on ends nothing.
    ++castSerial_;
    ++stepSerial_;
    StopAllWaits();
    rounetine = {};
    _instance->Clear();
    if (finishTechniqueByRPC) {
        if (RPCS* rpcs = Network()) rpcs->FinishTechniqueImmediatly(false, networkTechniqueIndex);
        finishTechniqueByRPC = false;
    }
    StopAutomaticMovementTimer();
    DisposeHelper();
    DisableTechniques();
    DisablePivot();
    StopAutomaticCharge();
    StopChargeTechnique();
    techniqueEvent.clear();
    if (::ControllerCharging* charging = Charging(); charging && charging->AuraEnabled())
        charging->ActiveAura(false);
    // The pointer is tested first since a stop can come before a technique was chosen, and
    // Settings() dereferences it.
    if (technique.Settings && Settings().communSettings.forceUserMovement) {
        if (::ControllerMovement* movement = _instance->ControllerMovement())
            movement->ExternalStop();
        _instance->OnTechniqueMovement = false;
        if (Settings().communSettings.overrideUserSpeed)
            if (::ControllerAttributes* attributes = _instance->Attributes())
                attributes->ResetSpeed();
    }
    // The flags are cleared here without FinishSpecial, so this path neither sets the body's
    // kinematic state nor picks a resting animation.
    _instance->onTechniqueAnimation = false;
    _instance->OnTechnique = false;
}

// Besides ending waits, shots and charging as a stop does, death gives the cast effect back and
// stops a forced flight and the charge consumption. The counters rise first, so shots disabled
// below cannot start another step through OnFinishEvent.
void ControllerTechnique::OnDeath() {
    ++castSerial_;
    ++stepSerial_;
    StopAllWaits();
    rounetine = {};
    DisposeHelper();
    DisablePivot();
    if (onAutomaticFly) StopAutomaticFly();
    DisableTechniques();
    DisposeEffect();
    StopAutomaticMovementTimer();
    StopAutomaticCharge();
    StopChargeTechnique();
    StopTechniqueConsumption();
    techniqueEvent.clear();
}
