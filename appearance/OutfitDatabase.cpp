/*
 * Finds catalogue pieces by plain linear search: a group is chosen by type, or by type and layer,
 * then its list is scanned for the id. A miss at either step gives null, not an error.
 */
#include "appearance/OutfitDatabase.h"

const LocalData* Database::GetDatabase(ItemType type) const {
    for (const auto& group : database)
        if (group.type == type) return &group;
    return nullptr;
}

const LocalData* Database::GetDatabase(ItemType type, ItemLayer layer) const {
    for (const auto& group : database)
        if (group.type == type && group.layer == layer) return &group;
    return nullptr;
}

namespace {
// Accepts a null group, so callers can pass a failed group lookup straight in; null entries are
// skipped.
std::shared_ptr<const BaseOutfitPiece> FindIn(const LocalData* group, int itemId) {
    if (!group) return nullptr;
    for (const auto& piece : group->data)
        if (piece && piece->id == itemId) return piece;
    return nullptr;
}
}  // namespace

std::shared_ptr<const BaseOutfitPiece> Database::GetItem(ItemType type, int itemId) const {
    return FindIn(GetDatabase(type), itemId);
}

std::shared_ptr<const BaseOutfitPiece> Database::GetItem(ItemType type, ItemLayer layer,
                                                         int itemId) const {
    return FindIn(GetDatabase(type, layer), itemId);
}
