#pragma once

// An alien form slotted in one place of a character slot.
struct AlienInventoryData {
    int slotIndex = 0;
    int alienId = 0;

    bool operator==(const AlienInventoryData&) const = default;
};
