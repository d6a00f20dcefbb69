#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"

struct RaceObject;

// Start-up data of the web backend and the authored races, vocations and game modes; the races
// are here so far, the rest comes with the game settings.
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
};
