#pragma once

#include "records/BaseInventoryItem.h"

// One recovery item the player carries into a fight: its authored definition.
struct RecoveryInventory {
    const RecoveryInventoryItem* item = nullptr;
};
