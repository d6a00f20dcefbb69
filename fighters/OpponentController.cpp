/*
 * Replays on a copy what its owner did: animations, the melee hit box, auras and death. A melee
 * call looks up the move in the race's melee table, switches the hit box on, usually with a timed
 * switch-off, and plays the animation of the same name. The aura flags record what was switched on
 * so that OnDeath knows what to hide. Most work goes through `_instance`, whose parts may be
 * absent, so calls on them are guarded.
 */
#include "fighters/OpponentController.h"

#include "appearance/CharacterOutfit.h"
#include "appearance/OutfitComponent.h"
#include "appearance/RaceObject.h"
#include "core/StaticComponents.h"
#include "fighters/ComboDatabase.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerDeath.h"
#include "fighters/ControllerRenderer.h"
#include "fighters/ControllerTransform.h"
#include "fighters/OpponentInstance.h"
#include "match/NetworkClient.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "records/UserTechnique.h"
#include "techniques/OpponentTechnique.h"

namespace {

// A missing hub or network client counts as not being in the lobby, so melee hit boxes stay in use
// then.
bool OnLobby() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub && hub->networkClient && hub->networkClient->OnLobby;
}

}  // namespace

int OpponentController::NetworkId() const {
    return _instance ? _instance->NetworkID() : 0;
}

float OpponentController::Direction() const {
    const ::ControllerTransform* facing = _instance ? _instance->ControllerTransform() : nullptr;
    return facing ? static_cast<float>(facing->Direction()) : -1.f;
}

void OpponentController::UpdateAnimation(const std::string& name) {
    // Stored before the root is checked, so IsDefending follows the owner even when there is
    // nothing to animate.
    Animation = name;
    if (_instance && _instance->Animation()) _instance->Animation()->UpdateAnimation(name);
}

void OpponentController::EnableCollider(const std::string& hash) {
    if (!OnLobby()) {
        const ::RaceObject* race =
            _instance && _instance->Attributes() ? _instance->Attributes()->RaceObject() : nullptr;
        // Without a race or a melee table the reference is null; the move still gets its box, with
        // the timed switch-off.
        _comboReference =
            race && race->meleeDatabase ? race->meleeDatabase->GetProperty(hash) : nullptr;
        // Off first and on again at the end, so a box left on by the previous move is switched
        // afresh for this one.
        SetDamageCollider(false);
        // The earlier move's wait would switch this move's box off early.
        if (colliderWait_.Valid()) StopWait(colliderWait_);
        colliderWait_ = {};
        // Moves at 0 and 0.06 seconds leave the box on until 0.16; the first wait would have ended
        // it at 0.1. A move that keeps its box gets no wait, so the box stays on until
        // DisableCollider or another call switches it.
        if (!_comboReference || !_comboReference->ProxyVariables().keepEnableCollider)
            colliderWait_ = StartWait(kMeleeColliderSeconds, [this] {
                // The wait has run out, so its handle is dropped and the next move does not try to
                // stop it.
                colliderWait_ = {};
                SetDamageCollider(false);
            });
        SetDamageCollider(true);
    }
    // In the lobby the animation is all that is replayed; the box and `_comboReference` stay as
    // they were.
    UpdateAnimation(hash);
}

void OpponentController::DisableCollider() {
    SetDamageCollider(false);
}

void OpponentController::EnableLegacyCollider(bool enable) {
    SetDamageCollider(enable);
}

void OpponentController::SetDamageCollider(bool enable) {
    if (platform::BoxCollider2D* box = damageCollider.Get()) box->SetEnabled(enable);
}

void OpponentController::ActiveAura(bool enable) {
    // OnDeath reads this flag. EnableAuraOnly leaves it alone, so a piece hidden that way still
    // counts as an enabled aura.
    auraEnabled = enable;
    ShowAura(enable);
    EnableFloorEffect(enable);
}

void OpponentController::EnableAuraOnly(bool enable) {
    ShowAura(enable);
}

void OpponentController::ShowAura(bool enable) {
    ::CharacterOutfit* outfit = _instance ? _instance->CharacterOutfit() : nullptr;
    OutfitComponent* aura = outfit ? outfit->AuraComponent() : nullptr;
    if (!aura) return;
    aura->Active(enable);
    if (!enable) aura->ClearSprites();
}

void OpponentController::EnableFloorEffect(bool enable) {
    ::CharacterOutfit* outfit = _instance ? _instance->CharacterOutfit() : nullptr;
    if (OutfitComponent* floor = outfit ? outfit->AuraFloorComponent() : nullptr)
        floor->Active(enable);
}

void OpponentController::ActiveDashAura(bool enable) {
    auraDashEnabled = enable;
    ShowDashAura(enable);
}

void OpponentController::ShowDashAura(bool enable) {
    ::CharacterOutfit* outfit = _instance ? _instance->CharacterOutfit() : nullptr;
    if (OutfitComponent* dash = outfit ? outfit->AuraDashComponent() : nullptr)
        dash->Active(enable);
}

void OpponentController::OnDeath() {
    IsDead = true;
    if (_technique) _technique->OnDeath();
    if (auraEnabled) {
        ShowAura(false);
        ShowDashAura(false);
    }
    // The branch above already hides the dash aura along with the main one; this covers a dash
    // aura shown on its own.
    if (auraDashEnabled) ShowDashAura(false);
    StartWait(kDeadLayerDelay, [this] { gameObject->SetLayer(ControllerDeath::kDeadLayer); });
}

void OpponentController::Configure(::Race race, const ::RaceProperty* raceProperty) {
    Race = race;
    RaceProperty = raceProperty;
}

void OpponentController::ConfigureLayer(int layer) {
    if (platform::BoxCollider2D* box = damageCollider.Get()) box->gameObject->SetLayer(layer);
}

void OpponentController::ConfigureCollider(float x, float y, float sizeX, float sizeY) {
    platform::BoxCollider2D* box = damageCollider.Get();
    if (!box) return;
    // Only the first override saves the template's box. Saving again on a second call would store
    // the first stand's reach, and ResetCollider would then restore that instead.
    if (!colliderOverridden_) {
        templateOffset_ = box->Offset();
        templateSize_ = box->Size();
        colliderOverridden_ = true;
    }
    box->SetOffset({x, y});
    box->SetSize({sizeX, sizeY});
}

void OpponentController::ResetCollider() {
    platform::BoxCollider2D* box = damageCollider.Get();
    // Before an override nothing has been saved, so a reset must not write the stored values into
    // the box.
    if (!box || !colliderOverridden_) return;
    box->SetOffset(templateOffset_);
    box->SetSize(templateSize_);
    colliderOverridden_ = false;
}

void OpponentController::OnDestroy() {
    // The root can still be unset when a copy is destroyed before its set-up.
    if (_instance && _instance->Renderer()) _instance->Renderer()->Dispose();
}
