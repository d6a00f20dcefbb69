#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/WebRecords.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Result.h"

// What the web backend offers, kept for the run: the item catalogue, the skins offered per
// character, the techniques offered per character and skin, a character list and the character
// store. Skin and technique offers are appended, so a lookup finds the first download.
class APIDatabase : public platform::Behaviour {
public:
    // None at creation.
    std::optional<APICharacterData> characterData;
    std::vector<APISkinData> skinData;
    std::vector<APIStoreTechniqueData> techniqueData;
    std::vector<APIItem> itemData;
    bool CharacterStoreDownloaded = false;
    std::vector<APICharacterStore> characterStore;
    bool ItemDataDownloaded = false;

    const APICharacterData* CharacterData() const {
        return characterData ? &*characterData : nullptr;
    }
    const std::vector<APISkinData>& SkinData() const { return skinData; }
    const std::vector<APIItem>& ItemData() const { return itemData; }
    const std::vector<APICharacterStore>& CharacterStore() const { return characterStore; }

    void RegisterItemDatabase(std::vector<APIItem> data);
    const APIItem* GetItem(int itemId) const;
    // The whole skin reply, for that character.
    platform::Result<void> RegisterCharacterSkinStore(const std::string& json, int characterId);
    void RegisterSkinData(APISkinData data, int characterId);
    bool IsSkinDownloaded(int characterId) const { return GetCharacterSkinData(characterId); }
    const APISkinData* GetCharacterSkinData(int characterId) const;
    // The "data" of a technique reply, for that character and skin.
    platform::Result<void> RegisterTechniqueData(int characterId, int skinId,
                                                 const std::string& json);
    const std::vector<APIStoreTechnique>* GetTechniqueData(int characterId, int skinId) const;
    platform::Result<void> RegisterCharacterStore(const std::string& json);
    void RemoveCharacterFromStore(int characterId);
    void RegisterCharacteData(APICharacterData data);
};
