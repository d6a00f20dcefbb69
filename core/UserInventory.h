#pragma once

#include <string>
#include <vector>

#include "core/UserCharacter.h"
#include "core/WebRecords.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Result.h"

// The client's copy of what the account owns on the web backend: its server characters, the
// skins it owns per character and its items. Nothing of it is stored on the device. Lookups
// return the first match, or none.
class UserInventory : public platform::Behaviour {
public:
    // At most one per character id; empty at creation.
    std::vector<UserCharacter> characterInventory;
    // At most one entry per character; empty at creation.
    std::vector<APIUserSkinData> characterSkinInventory;
    // Owned items with their amounts; empty at creation.
    std::vector<APIItemInventory> itemInventory;
    bool ItemDataDownloaded = false;

    const std::vector<UserCharacter>& CharacterInventory() const { return characterInventory; }
    const std::vector<APIUserSkinData>& CharacterSkinInventory() const {
        return characterSkinInventory;
    }
    const std::vector<APIItemInventory>& ItemInventory() const { return itemInventory; }

    void RegisterInventory(std::vector<APIItemInventory> data);
    const APIItemInventory* GetItem(int id) const;
    const APIItemInventory* GetItemByType(int type) const;
    std::vector<APIItemInventory> GetItemData(int itemType) const;
    // The game server's count of an owned item after a use; an item not owned stays unowned.
    void OverrideAmount(int itemId, int amount);
    // Lowers an owned item's amount, not below 0.
    void ReduceAmount(int itemId, int amount);
    // The item list that a match result carries; the owned items come from the web backend
    // instead, so it is not used.
    void UpdateInventoryElements(const std::string& /*data*/) {}

    const UserCharacter* GetCharacter(int characterId) const;
    // Replaces an owned character of the same id; the new record goes to the end.
    void InsertCharacterOnInventory(UserCharacter character);
    bool IsCharacterUnlocked(int characterId) const { return GetCharacter(characterId); }

    // The owned skins of a character from a whole skin reply, in place of the character's
    // earlier entry.
    platform::Result<void> RegisterSkinData(const std::string& json, int characterId);
    const APIUserSkinData* GetCharacterSkinData(int characterId) const;
    bool IsSkinDownloaded(int characterId) const { return GetCharacterSkinData(characterId); }
    // Whether the character's owned skins hold that skin; false while they are not downloaded.
    bool Contains(int characterId, int skinId) const;
};
