#include "core/GameSettings.h"

#include "appearance/RaceObject.h"

const RaceObject* GameSettings::GetRace(int id) const {
    for (const auto& race : raceDatabase)
        if (race && race->id == id) return race.get();
    return nullptr;
}
