#pragma once

#include <functional>
#include <string>

#include "core/CoreEnums.h"
#include "core/PHPService.h"
#include "core/UserCharacter.h"
#include "core/WebRecords.h"
#include "platform/engine/Behaviour.h"
#include "records/ItemEnums.h"

// The web endpoints of what the account owns: items and their purchase (and grant), server
// characters with their skins, transformations, upgrades and techniques, and gift codes. Each
// operation sends one request, stores what the reply brings in the player data (the server
// inventory, the catalogue caches, the coin balances) and then calls back. The callbacks belong
// to their request and run only while `owner` lives; a failure stores nothing and gives the
// status code (0 without a response, the reply's status when a successful reply cannot be read).
class InventoryService : public platform::Behaviour {
public:
    using OnRequestSucess = std::function<void(const std::string& reply)>;
    using OnCharacterSucess = std::function<void(const UserCharacter& character)>;
    using OnRequestFail = std::function<void(int code)>;
    using Owner = PHPService::Owner;

    PHPService* _php = nullptr;
    std::string characterInventoryURL;
    std::string skinAvaiableURL;
    std::string skinInventoryURL;
    std::string skinPurchaseURL;
    std::string skinEquipURL;
    std::string nextTransformationURL;
    std::string purchaseTransformationURL;
    std::string purchaseUpgradeURL;
    // Configured; no request uses it.
    std::string UpgradePriceURL;
    std::string techniqueAvaiableURL;
    std::string purchaseTechniqueURL;
    std::string codeURL;
    std::string itemAvaiableURL;
    std::string itemInventoryURL;
    std::string itemPurchaseURL;

    template <class V>
    void Fields(V& v) {
        v("characterInventoryURL", characterInventoryURL);
        v("skinAvaiableURL", skinAvaiableURL);
        v("skinInventoryURL", skinInventoryURL);
        v("skinPurchaseURL", skinPurchaseURL);
        v("skinEquipURL", skinEquipURL);
        v("nextTransformationURL", nextTransformationURL);
        v("purchaseTransformationURL", purchaseTransformationURL);
        v("purchaseUpgradeURL", purchaseUpgradeURL);
        v("UpgradePriceURL", UpgradePriceURL);
        v("techniqueAvaiableURL", techniqueAvaiableURL);
        v("purchaseTechniqueURL", purchaseTechniqueURL);
        v("codeURL", codeURL);
        v("itemAvaiableURL", itemAvaiableURL);
        v("itemInventoryURL", itemInventoryURL);
        v("itemPurchaseURL", itemPurchaseURL);
    }

    // The item catalogue.
    void RequestAvaiableItem(OnRequestSucess onRequestSucess, OnRequestFail onRequestFail,
                             Owner owner);
    // The owned items.
    void RequestInventoryItem(OnRequestSucess onRequestSucess, OnRequestFail onRequestFail,
                              Owner owner);
    // Buys `amount` of an item with the price's coin; the reply's owned items replace the list.
    // Rewards grant items this way, with coin3 at price 0.
    void RequestPurchaseItem(const APICoinStore& coin, int itemId, int amount,
                             OnRequestSucess onRequestSucess, OnRequestFail onRequestFail,
                             Owner owner);
    // Redeems a gift code: the reply's balances replace the account's.
    void RequestCode(const std::string& code, OnRequestSucess onRequestSucess,
                     OnRequestFail onRequestFail, Owner owner);
    void RequestCharacterData(int characterId, OnCharacterSucess onRequestSucess,
                              OnRequestFail onRequestFail, Owner owner);
    // The skins offered for a character, added to the catalogue cache.
    void RequestCharacterSkinAvaiable(int characterId, OnRequestSucess onRequestSucess,
                                      OnRequestFail onRequestFail, Owner owner);
    // The skins the account owns for a character.
    void RequestCharacterSkinInventory(int characterId, OnRequestSucess onRequestSucess,
                                       OnRequestFail onRequestFail, Owner owner);
    void RequestPurchaseSkin(const APICoinStore& coin, int characterId, int skinId,
                             OnRequestSucess onRequestSucess, OnRequestFail onRequestFail,
                             Owner owner);
    void RequestEquipSkin(int characterId, int skinId, OnCharacterSucess onRequestSucess,
                          OnRequestFail onRequestFail, Owner owner);
    // The price of a character's next transformation level; nothing is stored.
    void RequestNextTransformation(int characterId, OnRequestSucess onRequestSucess,
                                   OnRequestFail onRequestFail, Owner owner);
    void RequestPurchaseTransformation(const APICoinStore& coin, int characterId,
                                       OnCharacterSucess onRequestSucess,
                                       OnRequestFail onRequestFail, Owner owner);
    void RequestPurchaseUpgrade(int characterId, CoinType coinId, AttributeType type,
                                OnCharacterSucess onRequestSucess, OnRequestFail onRequestFail,
                                Owner owner);
    // The techniques offered for a character and skin, added to the catalogue cache.
    void RequestAvaiableTechnique(int characterId, int skinId, OnRequestSucess onRequestSucess,
                                  OnRequestFail onRequestFail, Owner owner);
    void RequestPurchaseTechnique(int characterId, int techniqueId, const APICoinStore& coin,
                                  OnCharacterSucess onRequestSucess, OnRequestFail onRequestFail,
                                  Owner owner);
};
