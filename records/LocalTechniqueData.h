#pragma once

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

    template <class V>
    void Fields(V& v) {
        v("slotIndex", slotIndex);
        v("Id", Id);
        v("colorData", colorData);
        v("helperId", helperId);
    }
};
