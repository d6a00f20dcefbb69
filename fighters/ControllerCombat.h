#pragma once

#include <optional>
#include <vector>

#include "fighters/IEasyUpdate.h"
#include "fighters/RaycastHandler.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "records/ComboProperty.h"

namespace platform {
class Transform;
}
class PlayerInstance;
class StandController;

// The local fighter's melee: a sequence of authored combo steps, each with its animation,
// duration and hit moment. The attacker never decides damage: each step start sends
// "EnableCollider" so that the other clients switch on this fighter's hit box and the victim's
// own client reports the contact. Here the fighter only probes ahead of itself, to decide whether
// the combo goes on and to show the hit effects.
//
// Two rule sets, by the arena's game style: combo mode (legacyCombat false) and legacy mode.
class ControllerCombat : public platform::Behaviour, public IEasyUpdate {
public:
    static constexpr float BASE_MELEE_DISTANCE = 0.3f;
    // Mob damage of one melee hit.
    static constexpr float kMobDamage = 0.2f;
    // Where the copies are told the stand is, at a move's start and at the combo's end.
    static constexpr platform::Vector2 kStandMeleePosition{0.3f, 0};
    static constexpr platform::Vector2 kStandRestPosition{-0.4f, 0.1f};

    PlayerInstance* _instance = nullptr;
    // Length of the melee probe.
    float meleeDistance = BASE_MELEE_DISTANCE;
    // Origin of the melee probe.
    platform::Transform* raycastObject = nullptr;
    // The last probe result; none when it found nothing.
    std::optional<RaycastData> hitInfo;
    // The steps saved while a companion's list replaces them.
    std::vector<ComboProperty> defaultMeleeData;
    bool hasDefaultMeleeData = false;
    std::vector<ComboProperty> MeleeData;
    // The player asked for the next step during the current one.
    bool combatSequence = false;
    // Countdown of the current step, seconds.
    float timer = 0;
    // 1-based: the step ExecuteMelee plays next (combo mode), or the current step (legacy mode).
    int combatIndex = 1;
    // The hit moment of the current step has been handled.
    bool showHitEffect = false;
    // The step being played; the template gives it an initial step (its flags rule the first
    // start of a combo).
    std::optional<ComboProperty> currentMeleeProperty;
    // Width of the melee probe box.
    float distanceToHitOpponent = 0.1f;

    // The probe width for the current map (narrower in a hunt area); the argument is not used.
    void Init(bool legacyMode);
    // Starts a combo, or queues the next step.
    void DoCombat();
    // A fresh probe, not stored: true unless both the stored result and it found nothing.
    bool HitPlayer();
    // The melee probe: a box cast ahead of the fighter against its combat layers.
    std::optional<RaycastData> GetHitInfo() const;
    // Aborts the combo without resuming movement or sending anything: the caller takes over.
    void StopCombatImmediatly();
    // A companion's steps in place of the fighter's own; none brings the own steps back.
    void OverrideCombos(const std::vector<ComboProperty>* list);
    void OverrideMeleeDistance(float amount);
    void EasyUpdate() override;

    // True when the arena's game style is not the legacy one (and without an arena).
    bool UseCombo() const;

private:
    void InitializeCombat();
    void ExecuteMelee();
    void ConfigureMelee();
    void ExecuteLegacyCombo();
    void UpdateCombo();
    void UpdateLegacy();
    void HitMoment();
    void CheckCombatSequence();
    void OnCombatSequence();
    void ComboSequence();
    void FinishCombat();
    void ResetCombat();
    void NextMovement();
    void AdvanceIndex();
    // The step at `combatIndex`; the index is brought back inside the list first.
    const ComboProperty* StepAtIndex();
    void LegacyProbeEffects();
    void Register();
    void Unregister();
    void SendEnableCollider(const std::string& hash);
    void SendDisableCollider();
    // The stand that is out, or none.
    StandController* Stand() const;
    void StandOnMelee(bool intro);
    bool registred_ = false;
};
