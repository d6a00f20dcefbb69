#pragma once

#include <memory>
#include <vector>

#include "core/GameEnums.h"
#include "platform/engine/Behaviour.h"

struct RaceObject;
struct VocationProperty;

// Start-up data of the web backend and the authored races, vocations and game modes; the races
// and vocations are here so far, the rest comes with the game settings.
class GameSettings : public platform::Behaviour {
public:
    // The playable races, each with its id (races.json).
    std::vector<std::shared_ptr<const RaceObject>> raceDatabase;

    const std::vector<std::shared_ptr<const RaceObject>>& RaceDatabase() const {
        return raceDatabase;
    }
    // The first race whose id equals, or none.
    const RaceObject* GetRace(int id) const { return FindRace(id).get(); }
    // The same, shared with the content, for holders that keep it.
    std::shared_ptr<const RaceObject> FindRace(int id) const;

    // The authored vocations, in order (vocations.json).
    std::vector<std::shared_ptr<const VocationProperty>> vocationDatabase;
    // The record of that vocation, or none.
    const VocationProperty* GetVocation(::Vocation vocation) const;
};
