/*
 * Raises and drains the fighter's energy, soul points and technique charge. Each process is a
 * small update object that is inserted into the fighter's update scheduler while it runs and
 * removed when it stops, with a flag beside it recording whether it is in. The steps scale their
 * rates by frame time and change the amounts on the fighter itself; energy and soul changes are
 * then shown on the HUD and the fighter's own bar. Initialize must come before Charge, because it
 * creates the updates that Charge registers.
 */
#include "fighters/ControllerCharging.h"

#include <algorithm>
#include <utility>

#include "appearance/CharacterOutfit.h"
#include "appearance/OutfitComponent.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/CustomEasyUpdate.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayHUD.h"
#include "platform/engine/Engine.h"
#include "platform/storage/PlayerPrefs.h"
#include "ui/BaseHUDBar.h"
#include "world/DelegateHandler.h"

namespace {

bool EffectSoundsOn() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub && hub->soundManager && hub->soundManager->FxSoundEnabled;
}

}  // namespace

ControllerCharging::ControllerCharging() = default;

// The scheduler drops the updates on its own once they are gone.
ControllerCharging::~ControllerCharging() = default;

void ControllerCharging::Initialize() {
    // Read once here, so a changed setting applies from the next Initialize.
    trembleWhenEnergize = platform::PlayerPrefs::GetBool("trembleWhenEnergize", true);
    UpdateChargeRenderer();
    energyUpdate = std::make_unique<CustomEasyUpdate>([this] {
        OnCharge();
        if (CanChargeST) OnChargeSoulPoint();
    });
    STUpdate = std::make_unique<CustomEasyUpdate>([this] { OnChargeSoulPoint(); });
}

// Starts a charge, at most once per kChargeAgainSeconds. The wait runs from the start of the
// charge and stopping does not shorten it, so quick presses in between are ignored.
void ControllerCharging::Charge() {
    if (!canCharge) return;
    canCharge = false;
    StartWait(kChargeAgainSeconds, [this] { canCharge = true; });
    PlayerInstance& p = *_instance;
    FighterLinks& links = p.partLinks;
    p.Charging = true;
    if (::ControllerMovement* movement = p.ControllerMovement(); movement && p.IsDirectionPressed())
        movement->ExternalStop();
    if (p.OnDash()) CallLink(links.StopDashInstantly, false);
    ActiveAura(true);
    DelegateHandler::ExecuteMovementDelagate(Movement::Energy);
    CallLink(links.SendEnableAura, true);
    if (EffectSoundsOn()) CallLink(links.EnableAuraSound, true);
    // A charge that is already running keeps its one registration.
    Register(energyUpdate.get(), chargeRegistered_);
    if (CanChargeST) Register(STUpdate.get(), soulRegistered_);
    if (::ControllerAnimation* animation = p.Animation())
        animation->SyncedAnimation(animation->EnergyAnimation());
    if (trembleWhenEnergize) CallLink(links.EnableCameraMovement, true);
}

// The part shared by release, external stop and death. It picks no follow-up animation, which is
// why StopCharge adds its own. Unregistering an update that is not running does no harm.
void ControllerCharging::EndCharge() {
    PlayerInstance& p = *_instance;
    p.Charging = false;
    Unregister(energyUpdate.get(), chargeRegistered_);
    Unregister(STUpdate.get(), soulRegistered_);
    AuraOff();
    if (trembleWhenEnergize) CallLink(p.partLinks.EnableCameraMovement, false);
}

void ControllerCharging::AuraOff() {
    FighterLinks& links = _instance->partLinks;
    if (EffectSoundsOn()) CallLink(links.EnableAuraSound, false);
    ActiveAura(false);
    DelegateHandler::ExecuteMovementDelagate(Movement::Idle);
    CallLink(links.SendEnableAura, false);
}

void ControllerCharging::StopCharge() {
    EndCharge();
    PlayerInstance& p = *_instance;
    // Tried after EndCharge and before the idle animation: if a held input resumes movement,
    // playing idle would override it. A fighter in the air gets no idle animation either.
    if (::ControllerMovement* movement = p.ControllerMovement();
        movement && movement->ResumeFromHeldInput())
        return;
    if (!p.Grounded) return;
    if (::ControllerAnimation* animation = p.Animation())
        animation->SyncedAnimation(animation->IdleAnimation());
}

void ControllerCharging::ExternalStopCharge() {
    EndCharge();
}

// A dead fighter stops charging altogether: the aura goes as before, and the charge updates and
// the flag end too, so that its energy stops rising and no later release or landing finds it
// still charging.
void ControllerCharging::OnDeath() {
    // Without this check, each death would send an aura switch-off and an Idle movement event even
    // for a fighter that was not charging.
    if (!_instance->Charging) return;
    EndCharge();
}

// Also used for spending, with a negative value. Only the top is limited: 9.8 plus 0.5 gives 10,
// while 0.3 minus 0.5 gives -0.2.
void ControllerCharging::IncreaseEnergy(float value) {
    _instance->ChargeEnergy = std::min(_instance->ChargeEnergy + value, kMaxEnergy);
    UpdateChargeRenderer();
}

// Stores the value without the limit of 10, so the shown fraction can exceed 1.
void ControllerCharging::OverrideEnergy(float value) {
    _instance->ChargeEnergy = value;
    UpdateChargeRenderer();
}

// Adds the points as given, with no cap and no completion callback; those belong to OnChangeSP.
void ControllerCharging::ExternalSoulPoint(float value) {
    _instance->ChargeSP += value;
    if (GameplayHUD* hud = GameplayHUD::instance.Get()) hud->OnChangeSoul(_instance->ChargeSP);
    if (BaseHUDBar* bar = _instance->UserBar()) bar->OnChangeST(_instance->ChargeSP);
}

void ControllerCharging::OnChangeSP() {
    PlayerInstance& p = *_instance;
    if (p.ChargeSP >= kMaxSoul) {
        p.ChargeSP = kMaxSoul;
        // Called before the displays are refreshed, so if the callback changes the soul points the
        // bars show the new amount.
        CallLink(p.partLinks.OnSoulPointComplete);
    }
    if (GameplayHUD* hud = GameplayHUD::instance.Get()) hud->OnChangeSoul(p.ChargeSP);
    if (BaseHUDBar* bar = p.UserBar()) bar->OnChangeST(p.ChargeSP);
}

void ControllerCharging::UpdateChargeRenderer() {
    // Energy as a fraction of the maximum: 5 of 10 shows as 0.5.
    _mp = _instance->ChargeEnergy / kMaxEnergy;
    if (GameplayHUD* hud = GameplayHUD::instance.Get()) hud->OnChangeEnergy(_mp);
    if (BaseHUDBar* bar = _instance->UserBar()) bar->OnChangeMP(_mp);
}

void ControllerCharging::OnCharge() {
    // Energy set above the maximum by OverrideEnergy is left alone; going on would let
    // IncreaseEnergy cut it down to 10.
    if (_instance->ChargeEnergy > kMaxEnergy) return;
    const ControllerAttributes* attributes = _instance->Attributes();
    const float rate = attributes ? attributes->AttributeEnergy() : 0;
    // The rate is per second: an energy attribute of 2 over a 0.02 second frame adds 0.04.
    IncreaseEnergy(rate * platform::Time::DeltaTime());
}

void ControllerCharging::OnChargeSoulPoint() {
    // Stops at the maximum, so charging does not repeat the completion callback every frame once
    // the points are full.
    if (_instance->ChargeSP >= kMaxSoul) return;
    const ControllerAttributes* attributes = _instance->Attributes();
    const float rate = attributes ? attributes->AttributeSP() : 0;
    _instance->ChargeSP += rate * platform::Time::DeltaTime();
    OnChangeSP();
}

// Switches the aura and the floor effect together and records the state. The timed aura below
// touches neither the floor effect nor this flag.
void ControllerCharging::ActiveAura(bool value) {
    auraEnabled_ = value;
    EnablePlayerAura(value);
    EnableFloorEffect(value);
}

void ControllerCharging::EnablePlayerAura(bool value) {
    ::CharacterOutfit* outfit = _instance->CharacterOutfit();
    if (OutfitComponent* aura = outfit ? outfit->AuraComponent() : nullptr) aura->Active(value);
}

void ControllerCharging::EnableFloorEffect(bool value) {
    ::CharacterOutfit* outfit = _instance->CharacterOutfit();
    if (OutfitComponent* floor = outfit ? outfit->AuraFloorComponent() : nullptr)
        floor->Active(value);
}

// The wait is bound to the fighter, not the hub, so that it ends with the fighter.
void ControllerCharging::EnablePlayerAura(float time, bool networkSync) {
    EnablePlayerAura(true);
    if (networkSync) CallLink(_instance->partLinks.SendEnableAuraOnly, true);
    // A new call replaces the running wait; otherwise the earlier one would switch the aura off
    // before the new time is up.
    if (enableAuraCoolDown.Valid()) StopWait(enableAuraCoolDown);
    enableAuraCoolDown = StartWait(time, [this, networkSync] {
        EnablePlayerAura(false);
        if (networkSync) CallLink(_instance->partLinks.SendEnableAuraOnly, false);
        enableAuraCoolDown = {};
    });
}

// The value is energy per second, negative for a drain. A call while one is running only swaps the
// rate and the callback. A given finish replaces the default stop, so it has to end the charging
// itself, or it is called on every step while energy stays at 0 or below.
void ControllerCharging::StartAutomaticCharging(float value, std::function<void()> finish) {
    if (finish)
        onFinishEvent = std::move(finish);
    else
        onFinishEvent = [this] { StopAutomaticCharging(); };
    if (!automaticEnergyUpdate)
        automaticEnergyUpdate = std::make_unique<CustomEasyUpdate>([this] { AutomaticCharge(); });
    automaticChargeValue = value;
    Register(automaticEnergyUpdate.get(), automaticChargingRegistred);
}

void ControllerCharging::StopAutomaticCharging() {
    Unregister(automaticEnergyUpdate.get(), automaticChargingRegistred);
}

// The flag is set only once a scheduler has taken the update, so a call made without one can be
// repeated later. It also keeps the same update from being inserted twice.
void ControllerCharging::Register(CustomEasyUpdate* update, bool& registered) {
    if (registered || !update) return;
    if (::ControllerUpdate* scheduler = _instance->ControllerUpdate()) {
        scheduler->InsertUpdate(update);
        registered = true;
    }
}

void ControllerCharging::Unregister(CustomEasyUpdate* update, bool& registered) {
    if (::ControllerUpdate* scheduler = _instance->ControllerUpdate(); scheduler && registered)
        scheduler->RemoveUpdate(update);
    // Cleared even when there is no scheduler, so that the next Register is not refused.
    registered = false;
}

// Drops the current callback, including the default stop; InsertChargeEvent keeps it and adds to
// it.
void ControllerCharging::OverrideAutomaticChargeEvent(std::function<void()> callback) {
    onFinishEvent = std::move(callback);
}

void ControllerCharging::InsertChargeEvent(std::function<void()> callback) {
    if (!callback) return;
    if (!onFinishEvent) {
        onFinishEvent = std::move(callback);
        return;
    }
    // A copy of the current callback, even when it is the one running.
    platform::CallbackSlot<> first = onFinishEvent;
    // Chains in order of insertion: inserting B and then C after A runs A, B, C.
    onFinishEvent = [first, then = std::move(callback)]() mutable {
        first();
        then();
    };
}

// A drain ends at 0 rather than a frame's worth below it: the overshoot depended on the frame
// time and refused a free step that follows a drained one (energy below its cost of 0). It
// never raises energy that was already below 0.
void ControllerCharging::AutomaticCharge() {
    float change = automaticChargeValue * platform::Time::DeltaTime();
    // With energy 0.3 and a change of -0.5, the inner minimum is -0.3 and the change becomes -0.3,
    // landing on 0. With energy -0.2 the inner minimum is 0, so nothing changes.
    if (change < 0) change = std::max(change, std::min(0.f, -_instance->ChargeEnergy));
    IncreaseEnergy(change);
    if (_instance->ChargeEnergy <= 0) onFinishEvent();
}

// Built once and reused. Rebuilding during a run would leave the flag set for the old update, and
// Register would then refuse the new one.
void ControllerCharging::MakeTechniqueUpdates() {
    if (chargeTechniqueConfigured) return;
    techniqueChargeUpdate = std::make_unique<CustomEasyUpdate>([this] { ChargeTechniqueStep(); });
    techniqueConsumptionUpdate =
        std::make_unique<CustomEasyUpdate>([this] { ConsumeTechniqueStep(); });
    chargeTechniqueConfigured = true;
}

// Charging continues from the present amount; nothing here resets it to 0.
void ControllerCharging::InitializeChargeTechnique(std::function<void()> onMax) {
    onMaxTechniqueReached = std::move(onMax);
    MakeTechniqueUpdates();
    OnChargingTechnique = true;
    Register(techniqueChargeUpdate.get(), techniqueChargeRegistered_);
}

// Keeps the charge reached, so that a consumption can drain it afterwards.
void ControllerCharging::StopChargeTechnique() {
    OnChargingTechnique = false;
    onMaxTechniqueReached = nullptr;
    Unregister(techniqueChargeUpdate.get(), techniqueChargeRegistered_);
}

void ControllerCharging::InitializeTechniqueConsumption(std::function<void()> onOver) {
    MakeTechniqueUpdates();
    OnConsumptionTechnique = true;
    onTechniqueIsOver = std::move(onOver);
    Register(techniqueConsumptionUpdate.get(), techniqueDrainRegistered_);
}

// Resets the charge to 0 but does not call onTechniqueIsOver, so an early stop is silent.
void ControllerCharging::StopTechniqueConsumption() {
    Unregister(techniqueConsumptionUpdate.get(), techniqueDrainRegistered_);
    OnConsumptionTechnique = false;
    _instance->ChargeTechnique = 0;
}

void ControllerCharging::ChargeTechniqueStep() {
    if (_instance->ChargeTechnique < kMaxTechnique) {
        _instance->ChargeTechnique += kTechniqueChargeRate * platform::Time::DeltaTime();
        return;
    }
    // Held at the top before the callback, so that a callback that resets the charge (a
    // release below the technique's minimum) keeps it reset.
    _instance->ChargeTechnique = kMaxTechnique;
    // Repeats on each step while the charge is at the top, until StopChargeTechnique removes the
    // update. The step that first reaches the top returns above, so the callback comes one step
    // later.
    onMaxTechniqueReached();
}

void ControllerCharging::ConsumeTechniqueStep() {
    _instance->ChargeTechnique -= kTechniqueDrainRate * platform::Time::DeltaTime();
    if (_instance->ChargeTechnique > 0) return;
    // Stops before the callback, so that a callback which starts a new charge or consumption does
    // not have it removed or reset straight afterwards.
    StopTechniqueConsumption();
    onTechniqueIsOver();
}
