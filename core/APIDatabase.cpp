/*
 * Keeps backend records in memory and answers lookups by id with a linear scan. The Register
 * methods that take JSON parse first and return the error before touching a field, so a failed
 * reply leaves the earlier data and flags as they were. Lookups return null when nothing matches,
 * otherwise a pointer into a stored vector. A later Register call can replace or reallocate that
 * vector, so use the pointer at once and don't keep it.
 */
#include "core/APIDatabase.h"

#include "platform/content/Json.h"
#include "platform/engine/Log.h"

using platform::Error;
using platform::Log;
using platform::Result;

// An empty list sets the flag too: it tells that a list was registered, not that it holds items.
void APIDatabase::RegisterItemDatabase(std::vector<APIItem> data) {
    itemData = std::move(data);
    ItemDataDownloaded = true;
}

const APIItem* APIDatabase::GetItem(int itemId) const {
    for (const auto& item : itemData)
        if (item.id == itemId) return &item;
    return nullptr;
}

Result<void> APIDatabase::RegisterCharacterSkinStore(const std::string& json, int characterId) {
    auto skins = platform::ReadWebReply<APISkinData>(json, "", "the skins offered");
    if (!skins) return Error{skins.ErrorMessage()};
    // GetCharacterSkinData matches on this id, so the argument overwrites whatever the parsed
    // record held.
    skins.Value().characterId = characterId;
    skins.Value().initialized = true;
    skinData.push_back(std::move(skins.Value()));
    return {};
}

void APIDatabase::RegisterSkinData(APISkinData data, int characterId) {
    data.characterId = characterId;
    data.initialized = true;
    skinData.push_back(std::move(data));
    Log::Info("Skin insert");
}

const APISkinData* APIDatabase::GetCharacterSkinData(int characterId) const {
    for (const auto& entry : skinData)
        if (entry.characterId == characterId) return &entry;
    return nullptr;
}

Result<void> APIDatabase::RegisterTechniqueData(int characterId, int skinId,
                                                const std::string& json) {
    auto offers =
        platform::ReadWebReply<std::vector<APIStoreTechnique>>(json, "data", "the techniques");
    if (!offers) return Error{offers.ErrorMessage()};
    // An empty list is stored as well, so GetTechniqueData then gives a pointer to an empty
    // vector, while null means nothing was registered for the pair.
    techniqueData.emplace_back(characterId, skinId, std::move(offers.Value()));
    return {};
}

const std::vector<APIStoreTechnique>* APIDatabase::GetTechniqueData(int characterId,
                                                                    int skinId) const {
    for (const auto& entry : techniqueData)
        if (entry.CharacterId == characterId && entry.SkinId == skinId) return &entry.Data;
    return nullptr;
}

Result<void> APIDatabase::RegisterCharacterStore(const std::string& json) {
    auto store =
        platform::ReadWebReply<std::vector<APICharacterStore>>(json, "data", "the character store");
    if (!store) return Error{store.ErrorMessage()};
    // Replaces the whole store, so a character taken out by RemoveCharacterFromStore is back if
    // the new reply lists it.
    characterStore = std::move(store.Value());
    CharacterStoreDownloaded = true;
    return {};
}

void APIDatabase::RemoveCharacterFromStore(int characterId) {
    // Erases every entry with that id; with no match the store stays as it is and the line below
    // is logged all the same.
    std::erase_if(characterStore,
                  [&](const APICharacterStore& entry) { return entry.characterId == characterId; });
    Log::Info("Done: RemoveCharacterFromStore");
}

void APIDatabase::RegisterCharacteData(APICharacterData data) {
    characterData = std::move(data);
    CharacterStoreDownloaded = true;
}
