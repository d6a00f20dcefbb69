#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "records/FighterEnums.h"

namespace platform {
class BoxCollider2D;
}
class OpponentAttributes;
class OpponentInstance;
class OpponentTechnique;
struct ComboProperty;
struct RaceProperty;

// Drives another player's copy from the remote calls: the owner's animations, melee hit box and
// auras are replayed here; its position comes from the stream. The hit detection of the local
// fighter reads who the copy is and which move it replays.
class OpponentController : public platform::Behaviour {
public:
    // A melee move's hit box stays on this long unless the move keeps it.
    static constexpr double kMeleeColliderSeconds = 0.1;
    // A dead copy goes to the dead layer after this wait.
    static constexpr double kDeadLayerDelay = 0.2;
    // The pose whose replay means the owner guards.
    static constexpr const char* kDefendAnimation = "B";
    // The owner's end of a step reaches this client before the shots it ends have flown as far
    // here: a compensated end waits this long.
    static constexpr float kNetworkCompensation = 0.4f;

    const ::RaceProperty* RaceProperty = nullptr;
    ::Race Race = ::Race::None;
    ::OpponentInstance* _instance = nullptr;
    ::OpponentAttributes* _attributes = nullptr;
    // The replay of the owner's techniques, on the same copy.
    ::OpponentTechnique* _technique = nullptr;
    float networkCompensation = kNetworkCompensation;
    // The attacker's melee hit box: on only while a melee move is replayed.
    platform::Handle<platform::BoxCollider2D> damageCollider;
    bool IsDead = false;
    // The animation name last replayed; a melee step's name is its animation's.
    std::string Animation;
    // The melee move last replayed, or none.
    const ComboProperty* _comboReference = nullptr;
    bool auraEnabled = false;
    bool auraDashEnabled = false;

    ::OpponentAttributes* Attributes() const { return _attributes; }
    float NetworkCompensation() const { return networkCompensation; }
    // The copy's network id, or 0 without a root.
    int NetworkId() const;
    // The copy's facing, or -1 without a root.
    float Direction() const;
    // The owner guards: the last replayed animation is the guard's.
    bool IsDefending() const { return Animation == kDefendAnimation; }

    void UpdateAnimation(const std::string& name);
    // A melee move: its hit box on for a moment (outside the walkable lobby), and its animation.
    void EnableCollider(const std::string& hash);
    void DisableCollider();
    // The end of a melee move: its hit box off.
    void MeleeCalback() { DisableCollider(); }
    void EnableLegacyCollider(bool enable);
    // Aura and its floor; hiding the aura clears its sprites.
    void ActiveAura(bool enable);
    // The aura piece alone; `auraEnabled` stays.
    void EnableAuraOnly(bool enable);
    void EnableFloorEffect(bool enable);
    void ActiveDashAura(bool enable);
    void OnDeath();
    // From the copy's attributes, at its set-up.
    void Configure(::Race race, const ::RaceProperty* raceProperty);
    // The melee hit box's object goes to `layer` (the copy's team layer).
    void ConfigureLayer(int layer);
    // The melee hit box's offset and size (a stand's reach).
    void ConfigureCollider(float x, float y, float sizeX, float sizeY);
    // The hit box the template gave, before a stand's.
    void ResetCollider();

protected:
    // What the copy showed goes with it: the emblem effect and the outfit's pieces.
    void OnDestroy() override;

private:
    void ShowAura(bool enable);
    // The running move's wait; a new move ends the old one's, so its box lasts its own time.
    platform::WaitHandle colliderWait_;
    bool colliderOverridden_ = false;
    platform::Vector2 templateOffset_;
    platform::Vector2 templateSize_;
    void ShowDashAura(bool enable);
    void SetDamageCollider(bool enable);
};
