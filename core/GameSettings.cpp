#include "core/GameSettings.h"

#include "appearance/RaceObject.h"
#include "core/StaticComponents.h"
#include "core/UserInventory.h"
#include "world/VocationProperty.h"

std::shared_ptr<const RaceObject> GameSettings::FindRace(int id) const {
    for (const auto& race : raceDatabase)
        if (race && race->id == id) return race;
    return nullptr;
}

const RaceObject* GameSettings::GetRaceByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(raceDatabase.size())) return nullptr;
    return raceDatabase[static_cast<size_t>(index)].get();
}

const VocationProperty* GameSettings::GetVocation(::Vocation vocation) const {
    for (const auto& record : vocationDatabase)
        if (record && record->vocation == vocation) return record.get();
    return nullptr;
}

std::vector<std::shared_ptr<const VocationProperty>> GameSettings::GetAvaiableVocations() const {
    StaticComponents* hub = StaticComponents::instance.Get();
    const UserInventory* owned = hub ? hub->UserInventory() : nullptr;
    std::vector<std::shared_ptr<const VocationProperty>> available;
    for (const auto& record : vocationDatabase) {
        if (!record) continue;
        const APIItemInventory* item = owned ? owned->GetItem(record->inventoryId) : nullptr;
        if (record->isDefault || (item && item->amount > 0)) available.push_back(record);
    }
    return available;
}

std::vector<const TransformationElement*> GameSettings::GetTransformations(
    ::Vocation vocation) const {
    std::vector<const TransformationElement*> list;
    for (const auto& element : transformations)
        if (element.requiredVocation == vocation) list.push_back(&element);
    return list;
}
