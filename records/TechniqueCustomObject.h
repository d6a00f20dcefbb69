#pragma once

#include <vector>

struct ColorObject;
struct Technique;

// An equipped technique of a fighter at run time.
struct TechniqueCustomObject {
    // Catalogue id.
    int techniqueId = 0;
    // The race's steps of this technique.
    std::vector<Technique> techniqueSettings;
    // Alternative colour index; OverrideColor replaces it.
    int alternative = 0;
    // The palette entries that colour the technique.
    std::vector<ColorObject> colorObject;
    // The palette ids of those entries, as stored with the slot.
    std::vector<int> colorData;
    // The technique slot, 0 to 2.
    int slotIndex = 0;
    // -1: no helper figure.
    int helperId = -1;

    TechniqueCustomObject() = default;
    TechniqueCustomObject(std::vector<Technique> settings, int alternativeColor, int id,
                          std::vector<ColorObject> colors, std::vector<int> colorIds, int slot,
                          int helper);

    int TechniqueId() const { return techniqueId; }
    const std::vector<Technique>& Settings() const { return techniqueSettings; }
    int SlotIndex() const { return slotIndex; }
    int HelperId() const { return helperId; }

    void OverrideColor(int value) { alternative = value; }
};

// A per-match use count of a technique.
struct GameplayTechniqueInventory {
    int techniqueIndex = 0;
    int amount = 0;

    GameplayTechniqueInventory() = default;
    GameplayTechniqueInventory(int index, int count) : techniqueIndex(index), amount(count) {}
};
