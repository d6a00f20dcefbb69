/*
 * Fills and searches three in-memory lists of what the account owns: items, characters and skins
 * per character. The register and insert methods replace earlier data for the same key, so a
 * linear search is enough to find the current entry. The pointer lookups lead into the vectors
 * themselves, so a later registration or insertion can leave such a pointer dangling; use it at
 * once and don't keep it.
 */
#include "core/UserInventory.h"

#include <algorithm>

#include "platform/content/Json.h"

void UserInventory::RegisterInventory(std::vector<APIItemInventory> data) {
    itemInventory = std::move(data);
    // Set for an empty list too, so that owning no items differs from not having asked yet.
    ItemDataDownloaded = true;
}

const APIItemInventory* UserInventory::GetItem(int id) const {
    for (const auto& item : itemInventory)
        if (item.itemId == id) return &item;
    return nullptr;
}

const APIItemInventory* UserInventory::GetItemByType(int type) const {
    for (const auto& item : itemInventory)
        if (item.type == type) return &item;
    return nullptr;
}

std::vector<APIItemInventory> UserInventory::GetItemData(int itemType) const {
    // These are copies, so the result outlives a later replacement of the item list.
    std::vector<APIItemInventory> items;
    for (const auto& item : itemInventory)
        if (item.type == itemType) items.push_back(item);
    return items;
}

void UserInventory::OverrideAmount(int itemId, int amount) {
    for (auto& item : itemInventory)
        if (item.itemId == itemId) {
            item.amount = amount;
            return;
        }
}

void UserInventory::ReduceAmount(int itemId, int amount) {
    for (auto& item : itemInventory)
        if (item.itemId == itemId) {
            // With 3 owned and 5 used, max(0, -2) leaves 0. The entry stays in the list, so
            // GetItem still finds it.
            item.amount = std::max(0, item.amount - amount);
            return;
        }
}

const UserCharacter* UserInventory::GetCharacter(int characterId) const {
    for (const auto& character : characterInventory)
        if (character.character_id == characterId) return &character;
    return nullptr;
}

void UserInventory::InsertCharacterOnInventory(UserCharacter character) {
    std::erase_if(characterInventory, [&](const UserCharacter& owned) {
        return owned.character_id == character.character_id;
    });
    characterInventory.push_back(std::move(character));
}

platform::Result<void> UserInventory::RegisterSkinData(const std::string& json, int characterId) {
    auto skins = platform::ReadWebReply<APIUserSkinData>(json, "", "the owned skins");
    if (!skins) return platform::Error{skins.ErrorMessage()};
    // Lookups go by this field, so the entry is filed under the caller's id whatever the reply
    // held.
    skins.Value().characterId = characterId;
    skins.Value().initialized = true;
    std::erase_if(characterSkinInventory,
                  [&](const APIUserSkinData& entry) { return entry.characterId == characterId; });
    characterSkinInventory.push_back(std::move(skins.Value()));
    return {};
}

const APIUserSkinData* UserInventory::GetCharacterSkinData(int characterId) const {
    for (const auto& entry : characterSkinInventory)
        if (entry.characterId == characterId) return &entry;
    return nullptr;
}

bool UserInventory::Contains(int characterId, int skinId) const {
    const APIUserSkinData* entry = GetCharacterSkinData(characterId);
    // No entry and an entry without the skin both give false; IsSkinDownloaded tells them apart.
    if (!entry) return false;
    return std::any_of(entry->Data.begin(), entry->Data.end(),
                       [&](const APIUserSkin& skin) { return skin.SkinObject.id == skinId; });
}
