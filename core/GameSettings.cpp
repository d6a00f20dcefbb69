#include "core/GameSettings.h"

#include "appearance/RaceObject.h"
#include "world/VocationProperty.h"

std::shared_ptr<const RaceObject> GameSettings::FindRace(int id) const {
    for (const auto& race : raceDatabase)
        if (race && race->id == id) return race;
    return nullptr;
}

const VocationProperty* GameSettings::GetVocation(::Vocation vocation) const {
    for (const auto& record : vocationDatabase)
        if (record && record->vocation == vocation) return record.get();
    return nullptr;
}
