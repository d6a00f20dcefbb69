#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/CoreEnums.h"
#include "platform/content/Assets.h"
#include "records/FighterEnums.h"
#include "records/ItemEnums.h"
#include "records/SkinOutfit.h"
#include "records/TechniqueEnums.h"

// Records of the web backend, with their JSON keys. A reply is read by key: keys a record lacks
// are ignored, keys a reply lacks keep the default; enumerations travel as numbers.

// ---- coins and prices ---------------------------------------------------------------------------

// A coin balance of the account.
struct APICoin {
    CoinType coin_id = CoinType::coin1;
    int value = 0;

    APICoin() = default;
    APICoin(CoinType type, int amount) : coin_id(type), value(amount) {}
    CoinType Type() const { return coin_id; }
    int Value() const { return value; }

    template <class V>
    void Fields(V& v) {
        v("coin_id", coin_id);
        v("value", value);
    }
};

// One price of an offer.
struct APICoinStore {
    CoinType coin_id = CoinType::coin1;
    int price = 0;

    APICoinStore() = default;
    APICoinStore(CoinType type, int price) : coin_id(type), price(price) {}
    CoinType Type() const { return coin_id; }
    int Price() const { return price; }

    template <class V>
    void Fields(V& v) {
        v("coin_id", coin_id);
        v("price", price);
    }
};

// The price of one level of a transformation.
struct APIStoreTransformation {
    int transformation_id = 0;
    int index = 0;
    CoinType coin_id = CoinType::coin1;
    int price = 0;

    CoinType Type() const { return coin_id; }
    int Price() const { return price; }

    template <class V>
    void Fields(V& v) {
        v("transformation_id", transformation_id);
        v("index", index);
        v("coin_id", coin_id);
        v("price", price);
    }
};

struct APIUpgradePrice {
    // Set by the client, never read from a reply.
    int upgradeIndex = 0;
    std::vector<APICoinStore> data;

    int UpgradeIndex() const { return upgradeIndex; }
    const std::vector<APICoinStore>& Data() const { return data; }

    template <class V>
    void Fields(V& v) {
        v("data", data);
    }
};

// An advert coin event of the start-up data.
struct APIAdvertisingCoin {
    int amount = 0;
    CoinType type{};
    int factor = 0;

    int Amount() const { return amount; }
    CoinType Type() const { return type; }
    int Factor() const { return factor; }

    template <class V>
    void Fields(V& v) {
        v("amount", amount);
        v("coin_id", type);
        v("factor", factor);
    }
};

// One coin reward of the several-rewards body.
struct APIInsertCoinData {
    int coin_id = 0;
    int amount = 0;

    APIInsertCoinData() = default;
    APIInsertCoinData(int coin_id, int amount) : coin_id(coin_id), amount(amount) {}

    template <class V>
    void Fields(V& v) {
        v("coin_id", coin_id);
        v("amount", amount);
    }
};

// ---- items --------------------------------------------------------------------------------------

// A catalogue item.
struct APIItem {
    int id = 0;
    std::string name;
    std::string description;
    int type = 0;
    // 1: used up when used.
    int consumable = 0;
    // The coins it can be bought with; none when the reply has no "price" (not for sale).
    std::optional<std::vector<APICoinStore>> price;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("name", name);
        v("description", description);
        v("type", type);
        v("consumable", consumable);
        v("price", price);
    }
};

// An owned item with its amount.
struct APIItemInventory {
    int itemId = 0;
    std::string name;
    std::string description;
    int type = 0;
    int amount = 0;

    template <class V>
    void Fields(V& v) {
        v("item_id", itemId);
        v("name", name);
        v("description", description);
        v("type", type);
        v("amount", amount);
    }
};

// The one body the game sends: several rewards at once ("items" stays empty).
struct APIMultipleRewardData {
    std::vector<APIItem> items;
    std::vector<APIInsertCoinData> coin;

    template <class V>
    void Fields(V& v) {
        v("items", items);
        v("coin", coin);
    }
};

// ---- server characters --------------------------------------------------------------------------

// A technique of a server character.
struct APICharacterTechnique {
    int id = 0;
    // A palette position.
    int color = 0;
    int skin_id = 0;

    template <class V>
    void Fields(V& v) {
        v("technique_id", id);
        v("color_id", color);
        v("skin_id", skin_id);
    }
};

struct APICharacterAttribute {
    AttributeType attributeType{};
    float value = 0;

    AttributeType Type() const { return attributeType; }
    float Value() const { return value; }

    template <class V>
    void Fields(V& v) {
        v("attribute_id", attributeType);
        v("value", value);
    }
};

struct APICharacterAttributeData {
    std::vector<APICharacterAttribute> data;

    const std::vector<APICharacterAttribute>& Data() const { return data; }

    template <class V>
    void Fields(V& v) {
        v("data", data);
    }
};

// A character of the server's catalogue; also a row of the shared lists.
struct APICharacter {
    int characterId = 0;
    std::string characterName;
    std::string characterDescription;
    int skin_count = 0;
    bool isDefault = false;
    ::Race race = ::Race::None;
    // The alignment.
    Transformation Aligment = Transformation::None;
    // Compact outfit texts.
    std::string outfitHair;
    std::string outfitBody;
    std::vector<APICharacterTechnique> technique;
    APICharacterAttributeData attributeData;

    const std::string& Name() const { return characterName; }
    const std::string& Description() const { return characterDescription; }
    platform::Sprite Icon() const { return {}; }
    bool Interactable() const { return true; }
    void Interactable(bool) {}
    int Amount() const { return -1; }
    bool Selected() const { return false; }
    void Selected(bool) {}

    template <class V>
    void Fields(V& v) {
        v("id", characterId);
        v("name", characterName);
        v("description", characterDescription);
        v("skin_count", skin_count);
        v("default", isDefault);
        v("race", race);
        v("alignment", Aligment);
        v("outfit_hair", outfitHair);
        v("outfit_body", outfitBody);
        v("technique", technique);
        v("attributes", attributeData);
    }
};

struct SingleAPICharacter {
    APICharacter data;

    template <class V>
    void Fields(V& v) {
        v("data", data);
    }
};

struct APICharacterData {
    std::vector<APICharacter> data;

    template <class V>
    void Fields(V& v) {
        v("data", data);
    }
};

// A bought attribute upgrade and the level it reached.
struct APICharacterUpgrade {
    AttributeType upgradeType{};
    int currentUpgrade = 0;

    AttributeType UpgradeType() const { return upgradeType; }
    int CurrentUpgrade() const { return currentUpgrade; }

    template <class V>
    void Fields(V& v) {
        v("upgrade_id", upgradeType);
        v("index", currentUpgrade);
    }
};

// A bought transformation line and its current level.
struct APITransformation {
    int id = 0;
    int index = 0;
    int maxTransformation = 0;

    int Index() const { return index; }
    int MaxTransformation() const { return maxTransformation; }

    template <class V>
    void Fields(V& v) {
        v("transformation_id", id);
        v("transformation_index", index);
        v("max_transformation", maxTransformation);
    }
};

// ---- skins --------------------------------------------------------------------------------------

struct APISkinObject {
    int id = 0;
    int character_id = 0;
    std::string name;
    std::string description;
    // Animation variants and movement properties.
    int anim_idle_id = 0;
    int anim_charge_id = 0;
    int anim_run_id = 0;
    int dash_property_id = 0;
    int teleport_property_id = 0;
    std::string vocation;
    SkinOutfit skin_outfit;
    std::vector<APICoinStore> price;

    const std::vector<APICoinStore>& Price() const { return price; }

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("character_id", character_id);
        v("name", name);
        v("description", description);
        v("anim_idle_id", anim_idle_id);
        v("anim_charge_id", anim_charge_id);
        v("anim_run_id", anim_run_id);
        v("dash_property_id", dash_property_id);
        v("teleport_property_id", teleport_property_id);
        v("vocation", vocation);
        v("skin_outfit", skin_outfit);
        v("price", price);
    }
};

// The skins offered for one character; the client sets `initialized` and `characterId`.
struct APISkinData {
    bool initialized = false;
    int characterId = 0;
    std::vector<APISkinObject> data;

    template <class V>
    void Fields(V& v) {
        v("initialized", initialized);
        v("characterId", characterId);
        v("data", data);
    }
};

struct APIUserSkin {
    APISkinObject SkinObject;

    template <class V>
    void Fields(V& v) {
        v("skin", SkinObject);
    }
};

// The skins the account owns for one character.
struct APIUserSkinData {
    bool initialized = true;
    int characterId = -1;
    std::vector<APIUserSkin> Data;

    template <class V>
    void Fields(V& v) {
        v("initialized", initialized);
        v("characterId", characterId);
        v("data", Data);
    }
};

struct APICharacterSkin {
    APISkinObject data;

    const APISkinObject& Data() const { return data; }

    template <class V>
    void Fields(V& v) {
        v("data", data);
    }
};

// ---- the character store ------------------------------------------------------------------------

struct APICharacterStore {
    int characterId = 0;
    std::string characterName;
    std::string characterDescription;
    std::string outfitHair;
    std::string outfitBody;
    ::Race race = ::Race::None;
    Transformation alignment = Transformation::None;
    std::vector<APICoinStore> characterPriceData;
    // Set by the client, never read from a reply.
    int SkinIndex = 0;
    APICharacterAttributeData characterAttributeData;
    APISkinObject characterSkin;

    const std::string& Name() const { return characterName; }
    const std::string& Description() const { return characterDescription; }
    platform::Sprite Icon() const { return {}; }
    bool Interactable() const { return true; }
    void Interactable(bool) {}
    int Amount() const { return -1; }
    bool Selected() const { return false; }
    void Selected(bool) {}
    int CharacterId() const { return characterId; }
    const APICharacterAttributeData& Attribute() const { return characterAttributeData; }
    const std::vector<APICoinStore>& CharacterPrice() const { return characterPriceData; }
    const APISkinObject& CharacterSkin() const { return characterSkin; }
    const std::string& OutfitHair() const { return outfitHair; }
    const std::string& OutfitBody() const { return outfitBody; }
    ::Race Race() const { return race; }
    Transformation Alignment() const { return alignment; }

    template <class V>
    void Fields(V& v) {
        v("id", characterId);
        v("name", characterName);
        v("description", characterDescription);
        v("outfit_hair", outfitHair);
        v("outfit_body", outfitBody);
        v("race", race);
        v("alignment", alignment);
        v("price", characterPriceData);
        v("attributes", characterAttributeData);
        v("skin_default", characterSkin);
    }
};

// The reply of a character purchase.
struct APIPurchaseCharacterData {
    std::vector<APICoin> coinData;
    SingleAPICharacter characterData;

    template <class V>
    void Fields(V& v) {
        v("user_coin", coinData);
        v("character", characterData);
    }
};

// ---- techniques ---------------------------------------------------------------------------------

struct APITechnique {
    int techniqueId = 0;
    std::string techniqueName;
    std::string description;
    int rarity = 0;

    template <class V>
    void Fields(V& v) {
        v("id", techniqueId);
        v("name", techniqueName);
        v("description", description);
        v("rarity", rarity);
    }
};

struct APITechniqueData {
    std::vector<APITechnique> techniqueData;

    const std::vector<APITechnique>& Data() const { return techniqueData; }

    template <class V>
    void Fields(V& v) {
        v("data", techniqueData);
    }
};

// A technique offered for a character and skin.
struct APIStoreTechnique {
    int id = 0;
    int color = 0;
    int characterId = 0;
    int SkinId = 0;
    std::vector<APICoinStore> price;
    APITechnique Technique;

    template <class V>
    void Fields(V& v) {
        v("technique_id", id);
        v("color_id", color);
        v("character_id", characterId);
        v("skin_id", SkinId);
        v("price", price);
        v("technique", Technique);
    }
};

// The techniques offered for one character and skin, as the client keeps them.
struct APIStoreTechniqueData {
    int CharacterId = 0;
    int SkinId = 0;
    std::vector<APIStoreTechnique> Data;

    APIStoreTechniqueData() = default;
    APIStoreTechniqueData(int characterId, int skinId, std::vector<APIStoreTechnique> data)
        : CharacterId(characterId), SkinId(skinId), Data(std::move(data)) {}
};

// ---- others -------------------------------------------------------------------------------------

// An upgrade line.
struct APIUpgradeData {
    AttributeType type{};
    std::string hash;
    int max_upgrade = 0;

    template <class V>
    void Fields(V& v) {
        v("id", type);
        v("name", hash);
        v("max_upgrade", max_upgrade);
    }
};

// One news item.
struct APINotice {
    std::string message;
    std::string created_at;
    std::string insert_t;

    template <class V>
    void Fields(V& v) {
        v("message", message);
        v("created_at", created_at);
        v("insert_t", insert_t);
    }
};

// The news of one language (the localisation's language name), as the game settings keep it.
struct APINoticeData {
    std::string language;
    std::vector<APINotice> data;

    APINoticeData() = default;
    APINoticeData(std::string language, std::vector<APINotice> data)
        : language(std::move(language)), data(std::move(data)) {}
};

// An equipped technique as the technique equip screen lists it.
struct UserTechniqueSettings {
    int TechniqueId = 0;
    int TechniqueColor = 0;
    int TechniqueSlot = 0;

    UserTechniqueSettings() = default;
    UserTechniqueSettings(int techniqueId, int techniqueColor, int techniqueSlot)
        : TechniqueId(techniqueId), TechniqueColor(techniqueColor), TechniqueSlot(techniqueSlot) {}

    template <class V>
    void Fields(V& v) {
        v("id", TechniqueId);
        v("color", TechniqueColor);
        v("slot", TechniqueSlot);
    }
};
