#include "appearance/OutfitAnalyser.h"

#include <algorithm>
#include <array>

#include "appearance/RaceObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

platform::Handle<OutfitAnalyser> OutfitAnalyser::cached;

OutfitAnalyser* OutfitAnalyser::instance() {
    if (!cached) cached = platform::GameObject::FindObjectOfType<OutfitAnalyser>();
    return cached.Get();
}

bool OutfitAnalyser::AnalysisOutfit(const RaceObject& race,
                                    std::vector<InventoryElement>& outfit) const {
    bool removed = false;
    // Examine a copy, so that removing a type does not skip the element after it.
    const std::vector<InventoryElement> examined = outfit;
    for (const auto& element : examined) {
        if (race.outfitDatabase.GetItem(element.Type, element.ItemId)) continue;
        platform::Log::Info(ItemTypeName(element.Type));
        std::erase_if(outfit, [&](const InventoryElement& e) { return e.Type == element.Type; });
        platform::Log::Info("Removed: ", ItemTypeName(element.Type));
        removed = true;
    }
    return removed;
}

std::string ItemTypeName(ItemType type) {
    static constexpr std::array<const char*, 54> kNames = {"None",
                                                           "Hair",
                                                           "Cloth",
                                                           "Body",
                                                           "Pants",
                                                           "Boots",
                                                           "Tail",
                                                           "Arm_Band",
                                                           "Belt",
                                                           "Aura",
                                                           "Gloves",
                                                           "Acessory1",
                                                           "Cape",
                                                           "Neck",
                                                           "Aura_Dash",
                                                           "Transformation_Effect",
                                                           "Bandana",
                                                           "Technique",
                                                           "Eye",
                                                           "FloorFX",
                                                           "Spark",
                                                           "Sword_right",
                                                           "Sword_left",
                                                           "CommumItem",
                                                           "wing_right",
                                                           "wing_left",
                                                           "Sword",
                                                           "Wing",
                                                           "Boots_right",
                                                           "Boots_left",
                                                           "Eye_right",
                                                           "Eye_left",
                                                           "Glove_right",
                                                           "Glove_left",
                                                           "Aura_main",
                                                           "Arm_Band_right",
                                                           "Arm_Band_left",
                                                           "Head",
                                                           "Ear",
                                                           "Foot",
                                                           "Eye_Single",
                                                           "Eye_Double",
                                                           "Forehead_Horn",
                                                           "Beard",
                                                           "Mask",
                                                           "Hat",
                                                           "SparkOver",
                                                           "Hitai_Ate",
                                                           "Horn_Right",
                                                           "Horn_Left",
                                                           "Face_Mark_Right",
                                                           "Face_Mark_Left",
                                                           "Arm_Right",
                                                           "Arm_Left"};
    int position = static_cast<int>(type) + 1;
    if (position < 0 || position >= static_cast<int>(kNames.size()))
        return std::to_string(static_cast<int>(type));
    return kNames[position];
}
