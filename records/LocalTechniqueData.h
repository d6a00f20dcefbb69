#pragma once

#include <cstddef>
#include <vector>

// An equipped technique of a slot.
struct LocalTechniqueData {
    int slotIndex = 0;
    int Id = 0;
    std::vector<int> colorData;
    int helperId = -1;

    LocalTechniqueData() = default;
    LocalTechniqueData(int slot, int techniqueId, std::vector<int> colors)
        : slotIndex(slot), Id(techniqueId), colorData(std::move(colors)) {}

    // The first colour id; 0 for a record without colours, which peers and old slots can send.
    int GetFirst() const { return colorData.empty() ? 0 : colorData.front(); }
    // Colour slot `index` becomes `colorId`; an index outside the colour list is ignored.
    void OverrideColor(int index, int colorId) {
        if (index >= 0 && index < static_cast<int>(colorData.size()))
            colorData[static_cast<std::size_t>(index)] = colorId;
    }
    void EquipHelper(int helper) { helperId = helper; }

    template <class V>
    void Fields(V& v) {
        v("slotIndex", slotIndex);
        v("Id", Id);
        v("colorData", colorData);
        v("helperId", helperId);
    }
};
