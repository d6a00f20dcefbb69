#include "core/GameSettings.h"

#include "appearance/RaceObject.h"

std::shared_ptr<const RaceObject> GameSettings::FindRace(int id) const {
    for (const auto& race : raceDatabase)
        if (race && race->id == id) return race;
    return nullptr;
}
