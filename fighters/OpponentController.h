#pragma once

#include <string>

#include "core/GameEnums.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class BoxCollider2D;
}
class OpponentAttributes;
class OpponentInstance;
struct RaceProperty;

// Drives another player's copy from the remote calls; its replay comes with the remote fighter.
// The hit detection of the local fighter reads who the copy is and which move it replays.
class OpponentController : public platform::Behaviour {
public:
    const ::RaceProperty* RaceProperty = nullptr;
    ::Race Race = ::Race::None;
    ::OpponentInstance* _instance = nullptr;
    ::OpponentAttributes* _attributes = nullptr;
    // The animation name last replayed; a melee step's name is its animation's.
    std::string Animation;
    // The copy's melee hit box; on only while a melee move is replayed.
    platform::Handle<platform::BoxCollider2D> damageCollider;

    ::OpponentAttributes* Attributes() const { return _attributes; }
    // The copy's network id, or 0 without a root.
    int NetworkId() const;

    // From the copy's attributes, at its set-up.
    void Configure(::Race race, const ::RaceProperty* raceProperty);
    // The melee hit box's object goes to `layer` (the copy's team layer).
    void ConfigureLayer(int layer);

    // Shows or hides the copy's aura; the aura pieces come with the remote fighter.
    void ActiveAura(bool /*enable*/) {}
};
