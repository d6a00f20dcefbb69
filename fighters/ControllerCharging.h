#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallbackSlot.h"

namespace platform {
class Transform;
}

class CustomEasyUpdate;
class PlayerInstance;

// The local fighter's three gauges: energy (spent by techniques, dash, teleport and flight), soul
// points (reaching 10 offers a transformation) and the technique charge. While the charge input
// is held the fighter stands in its aura and energy and soul points rise; landed melee hits add
// energy; techniques charge or drain energy, and charge and drain the technique gauge. Every
// change of energy or soul points is shown at once on the match HUD and the name bar.
class ControllerCharging : public platform::Behaviour {
public:
    static constexpr float kMaxEnergy = 10;
    static constexpr float kMaxSoul = 10;
    static constexpr float kMaxTechnique = 10;
    // The technique gauge's charge and drain, per second.
    static constexpr float kTechniqueChargeRate = 3;
    static constexpr float kTechniqueDrainRate = 1.5f;
    // A second charge this soon after one is ignored.
    static constexpr double kChargeAgainSeconds = 0.1;

    PlayerInstance* _instance = nullptr;
    // Not used.
    platform::Transform* chargeBar = nullptr;
    // The energy shown, 0 to 1.
    float _mp = 0;
    std::unique_ptr<CustomEasyUpdate> energyUpdate;
    std::unique_ptr<CustomEasyUpdate> STUpdate;
    std::unique_ptr<CustomEasyUpdate> automaticEnergyUpdate;
    std::unique_ptr<CustomEasyUpdate> techniqueChargeUpdate;
    std::unique_ptr<CustomEasyUpdate> techniqueConsumptionUpdate;
    // Energy per second of the automatic charge; negative drains.
    float automaticChargeValue = 0;
    bool automaticChargingRegistred = false;
    // Fired each frame that automatic charging leaves energy at 0 or below.
    platform::CallbackSlot<> onFinishEvent;
    // Fired each frame that the technique charge is full.
    platform::CallbackSlot<> onMaxTechniqueReached;
    // Fired once when the technique drain ends.
    platform::CallbackSlot<> onTechniqueIsOver;
    // The camera shakes while charging.
    bool trembleWhenEnergize = false;
    bool chargeTechniqueConfigured = false;
    bool OnChargingTechnique = false;
    bool OnConsumptionTechnique = false;
    float meleeEnergy = 0.1f;
    // Soul points may be charged; transformations set it.
    bool CanChargeST = false;
    platform::WaitHandle enableAuraCoolDown;
    bool canCharge = true;

    ControllerCharging();
    ~ControllerCharging() override;

    bool AuraEnabled() const { return auraEnabled_; }
    void AuraEnabled(bool value) { auraEnabled_ = value; }

    // Loads the camera-shake setting, shows the gauges and makes the two charging updates.
    void Initialize();
    // Charging starts: aura, sound, shake, and energy (and soul points when allowed) rise.
    void Charge();
    // Charging ends and walking resumes from held input.
    void StopCharge();
    // Charging ends without moving (hits, damage, interactions, jumps, transformations).
    void ExternalStopCharge();
    void OnDeath();

    // Adds `value` to the energy, which stays at or below 10 but has no lower limit.
    void IncreaseEnergy(float value);
    // Received "Energy": the energy becomes `value`, unclamped.
    void OverrideEnergy(float value);
    // Received "NetworkEnergy".
    void ExternalEnergy(float value) { IncreaseEnergy(value); }
    // A landed melee hit.
    void OnMelee() { IncreaseEnergy(meleeEnergy); }
    // Received "ExternalST": soul points grow by `value`, unclamped, and are shown.
    void ExternalSoulPoint(float value);
    // At 10 or more soul points: 10, and the transformation is offered. Then shows them.
    void OnChangeSP();
    // Shows the energy on the HUD and the name bar.
    void UpdateChargeRenderer();

    // Shows or hides the aura and its floor; no remote call.
    void ActiveAura(bool value);
    // The outfit's aura piece, and its floor piece.
    void EnablePlayerAura(bool value);
    void EnableFloorEffect(bool value);
    // The training aura for `time` seconds; with `networkSync` the copies show it too.
    void EnablePlayerAura(float time, bool networkSync);

    // Energy changes by `value` per second until stopped; `finish` (else StopAutomaticCharging)
    // fires each frame that leaves energy at 0 or below.
    void StartAutomaticCharging(float value, std::function<void()> finish = nullptr);
    void StopAutomaticCharging();
    void OverrideAutomaticChargeEvent(std::function<void()> callback);
    // Both the old and the given finish callback fire.
    void InsertChargeEvent(std::function<void()> callback);

    // The technique gauge rises by 3 per second; while full `onMax` fires each frame.
    void InitializeChargeTechnique(std::function<void()> onMax);
    void StopChargeTechnique();
    // The technique gauge falls by 1.5 per second; at 0 the drain stops and `onOver` fires.
    void InitializeTechniqueConsumption(std::function<void()> onOver);
    void StopTechniqueConsumption();

private:
    void OnCharge();
    void OnChargeSoulPoint();
    void AutomaticCharge();
    void ChargeTechniqueStep();
    void ConsumeTechniqueStep();
    void MakeTechniqueUpdates();
    // The scheduler takes duplicates, so each update keeps whether it is on the list.
    void Register(CustomEasyUpdate* update, bool& registered);
    void Unregister(CustomEasyUpdate* update, bool& registered);
    // The shared part of both stops.
    void EndCharge();
    // Aura, floor, mission event and the copies' aura off, and the aura sound.
    void AuraOff();

    bool auraEnabled_ = false;
    bool chargeRegistered_ = false;
    bool soulRegistered_ = false;
    bool techniqueChargeRegistered_ = false;
    bool techniqueDrainRegistered_ = false;
};
