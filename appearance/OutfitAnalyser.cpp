/*
 * Strips from an outfit the item types for which the race's catalogue lacks a piece, and finds the
 * scene object that does so, searching again whenever the cached handle is empty.
 */
#include "appearance/OutfitAnalyser.h"

#include <algorithm>

#include "appearance/RaceObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "records/InventoryElement.h"

platform::EngineHandle<OutfitAnalyser> OutfitAnalyser::instance;

OutfitAnalyser* OutfitAnalyser::Instance() {
    if (!instance) instance = platform::GameObject::FindObjectOfType<OutfitAnalyser>();
    return instance.Get();
}

bool OutfitAnalyser::AnalysisOutfit(const RaceObject& race,
                                    std::vector<InventoryElement>& outfit) const {
    bool removed = false;
    // Examine a copy, so that removing a type does not skip the element after it.
    const std::vector<InventoryElement> examined = outfit;
    for (const auto& element : examined) {
        if (race.outfitDatabase.GetItem(element.Type, element.ItemId)) continue;
        platform::Log::Info(ItemTypeName(element.Type));
        // One unknown item takes its whole type along: of two elements of one type, the known one
        // goes too.
        std::erase_if(outfit, [&](const InventoryElement& e) { return e.Type == element.Type; });
        platform::Log::Info("Removed: ", ItemTypeName(element.Type));
        removed = true;
    }
    return removed;
}
