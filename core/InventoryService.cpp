/*
 * Turns account operations into web requests whose replies land in the hub's player data. An
 * operation first checks that there is a web client, then gives WebReply::Sucess a store step and
 * the caller's callback, and the failure callback goes along both the success and the failure
 * path. Replies that carry a character share one helper, because the parsed character has to reach
 * both the inventory and the caller. Store steps look up the hub when the reply is handled, not
 * when the request is sent, so a part missing by then becomes an error instead of a stale pointer.
 */
#include "core/InventoryService.h"

#include <memory>
#include <vector>

#include "core/APIDatabase.h"
#include "core/PHPServiceForm.h"
#include "core/StaticComponents.h"
#include "core/UserInventory.h"
#include "core/UserProfile.h"
#include "core/WebReply.h"
#include "platform/content/Json.h"
#include "platform/engine/Log.h"
#include "platform/net/Http.h"

using platform::Error;
using platform::Result;
using Form = std::vector<PHPServiceForm>;

namespace {

std::string Text(int value) {
    return std::to_string(value);
}

// The enum goes out as its underlying number: a coin whose value is 3 is sent as "3". Renumbering
// CoinType would therefore change what the server is asked for.
std::string Text(CoinType coin) {
    return std::to_string(static_cast<int>(coin));
}

StaticComponents* Hub() {
    return StaticComponents::instance.Get();
}

// Reads the part at `path` (empty: the whole reply) and hands it to `keep`.
template <class T, class Keep>
WebReply::Store Read(const char* path, const char* what, Keep keep) {
    // `path` and `what` are kept as bare pointers until the reply is handled, so they must outlive
    // the request; the callers here pass string literals. If the reply cannot be read as a T,
    // `keep` does not run and the player data stays as it was. Otherwise `keep` gets a reference
    // to the parsed value and may move from it.
    return [path, what, keep](const std::string& reply) -> Result<void> {
        auto read = platform::ReadWebReply<T>(reply, path, what);
        if (!read) return Error{read.ErrorMessage()};
        return keep(read.Value());
    };
}

// A hub assembled without the web client: said once per call, and the caller hears "no response".
bool NoClient(const PHPService* php, const InventoryService::OnRequestFail& onFail) {
    // True means the operation must stop, since `_php` is null and the next step would use it. The
    // failure callback runs at once, inside the caller's own call and without a look at the owner,
    // so a caller must be ready for it before the request method returns.
    if (php) return false;
    platform::Log::Error("InventoryService: no web client is configured");
    if (onFail) onFail(0);
    return true;
}

// Gives a store step its error when the hub, or the part it writes to, is absent. The text names
// the part: "account" gives "the service hub has no account".
Result<void> Missing(const char* part) {
    return Error{std::string("the service hub has no ") + part};
}

// A character reply goes into the owned characters and on to the caller.
struct CharacterReply {
    // Both halves must go into the same WebReply::Sucess call: `store` fills the character that
    // `done` later reads.
    WebReply::Store store;
    WebReply::OnDone done;
};

// Parses the character found at "data", stores it in the inventory and keeps a second copy for the
// caller. The typed callback is wrapped in `done`, which ignores the reply text, because WebReply
// hands on the raw reply and not a character.
CharacterReply ReadCharacter(InventoryService::OnCharacterSucess onSucess) {
    // Shared because `store` and `done` are separate function objects that may be copied on their
    // way into the request; the copies still see one character. Until `store` succeeds it holds a
    // default UserCharacter.
    auto kept = std::make_shared<UserCharacter>();
    CharacterReply reply;
    reply.store = Read<UserCharacter>("data", "the character", [kept](UserCharacter& character) {
        UserInventory* inventory = Hub() ? Hub()->UserInventory() : nullptr;
        if (!inventory) return Missing("server inventory");
        *kept = character;
        // Must stay after the copy: the move may leave `character` emptied, and the caller would
        // then receive that remainder.
        inventory->InsertCharacterOnInventory(std::move(character));
        return Result<void>{};
    });
    // Relies on `store` having run first. An empty callback is allowed, and the inventory is
    // updated all the same.
    reply.done = [kept, onSucess = std::move(onSucess)](const std::string&) {
        if (onSucess) onSucess(*kept);
    };
    return reply;
}

}  // namespace

// The parsed list is moved into the catalogue cache. `onRequestFail` is copied and not moved,
// because it is needed twice: for a reply that cannot be stored and for a request that fails.
void InventoryService::RequestAvaiableItem(OnRequestSucess onRequestSucess,
                                           OnRequestFail onRequestFail, Owner owner) {
    if (NoClient(_php, onRequestFail)) return;
    auto store = Read<std::vector<APIItem>>("data", "the item catalogue", [](auto& items) {
        APIDatabase* database = Hub() ? Hub()->APIDatabase() : nullptr;
        if (!database) return Missing("catalogue cache");
        database->RegisterItemDatabase(std::move(items));
        return Result<void>{};
    });
    _php->GetRequest(
        itemAvaiableURL, Form{},
        WebReply::Sucess("item catalogue", store, std::move(onRequestSucess), onRequestFail, owner),
        WebReply::Fail(onRequestFail, owner), this);
}

namespace {

// The path is a parameter because the same list sits at two places: at "data" when the owned items
// are requested, and at "data.inventario" in the reply to a purchase.
WebReply::Store KeepOwnedItems(const char* path) {
    return Read<std::vector<APIItemInventory>>(path, "the owned items", [](auto& items) {
        UserInventory* inventory = Hub() ? Hub()->UserInventory() : nullptr;
        if (!inventory) return Missing("server inventory");
        inventory->RegisterInventory(std::move(items));
        return Result<void>{};
    });
}

// Used for a reply that carries new balances. A missing account is an error, so the caller hears a
// failure rather than a success with old balances on screen.
WebReply::Store KeepCoins(const char* path) {
    return Read<std::vector<APICoin>>(path, "the coin balances", [](auto& coins) {
        UserProfile* profile = Hub() ? Hub()->UserProfile() : nullptr;
        if (!profile) return Missing("account");
        profile->OverrideCoin(std::move(coins));
        // After the override, so that the currency slots are refreshed from the new balances and
        // not from those just replaced.
        profile->UpdateCurrencySlots();
        return Result<void>{};
    });
}

// Passes the whole reply on unparsed; the inventory reads it itself and its result decides between
// success and failure. The character id is captured from the request, so the skins are registered
// under the character that was asked for.
WebReply::Store KeepOwnedSkins(int characterId) {
    return [characterId](const std::string& reply) -> Result<void> {
        UserInventory* inventory = Hub() ? Hub()->UserInventory() : nullptr;
        if (!inventory) return Missing("server inventory");
        return inventory->RegisterSkinData(reply, characterId);
    };
}

}  // namespace

void InventoryService::RequestInventoryItem(OnRequestSucess onRequestSucess,
                                            OnRequestFail onRequestFail, Owner owner) {
    if (NoClient(_php, onRequestFail)) return;
    _php->GetRequest(itemInventoryURL, Form{},
                     WebReply::Sucess("owned items", KeepOwnedItems("data"),
                                      std::move(onRequestSucess), onRequestFail, owner),
                     WebReply::Fail(onRequestFail, owner), this);
}

// Sends the coin's id but not its price. Buying 2 of item 12 with coin 3 posts coin_id=3,
// item_id=12 and amount=2. `itemId` and `amount` are both plain ints, so swapping them at a call
// compiles without complaint.
void InventoryService::RequestPurchaseItem(const APICoinStore& coin, int itemId, int amount,
                                           OnRequestSucess onRequestSucess,
                                           OnRequestFail onRequestFail, Owner owner) {
    if (NoClient(_php, onRequestFail)) return;
    _php->PostRequest(
        itemPurchaseURL,
        Form{{"coin_id", Text(coin.coin_id)}, {"item_id", Text(itemId)}, {"amount", Text(amount)}},
        WebReply::Sucess("item purchase", KeepOwnedItems("data.inventario"),
                         std::move(onRequestSucess), onRequestFail, owner),
        WebReply::Fail(onRequestFail, owner), this);
}

// Encoding keeps a slash or a space in the code from changing the address: "A/B" goes out as
// "A%2FB".
void InventoryService::RequestCode(const std::string& code, OnRequestSucess onRequestSucess,
                                   OnRequestFail onRequestFail, Owner owner) {
    if (NoClient(_php, onRequestFail)) return;
    // One path segment, whatever the player typed.
    _php->GetRequest(codeURL, platform::PercentEncode(code),
                     WebReply::Sucess("gift code", KeepCoins("data.coin"),
                                      std::move(onRequestSucess), onRequestFail, owner),
                     WebReply::Fail(onRequestFail, owner), this);
}

// The id is sent as a bare string and not as a named form field, unlike in the skin requests.
void InventoryService::RequestCharacterData(int characterId, OnCharacterSucess onRequestSucess,
                                            OnRequestFail onRequestFail, Owner owner) {
    if (NoClient(_php, onRequestFail)) return;
    CharacterReply reply = ReadCharacter(std::move(onRequestSucess));
    _php->GetRequest(
        characterInventoryURL, Text(characterId),
        WebReply::Sucess("character data", reply.store, reply.done, onRequestFail, owner),
        WebReply::Fail(onRequestFail, owner), this);
}

void InventoryService::RequestCharacterSkinAvaiable(int characterId,
                                                    OnRequestSucess onRequestSucess,
                                                    OnRequestFail onRequestFail, Owner owner) {
    if (NoClient(_php, onRequestFail)) return;
    // The cache parses this reply itself, so the raw text is handed over together with the id it
    // was requested for. An error it returns reaches the caller as a failure.
    auto store = [characterId](const std::string& reply) -> Result<void> {
        APIDatabase* database = Hub() ? Hub()->APIDatabase() : nullptr;
        if (!database) return Missing("catalogue cache");
        return database->RegisterCharacterSkinStore(reply, characterId);
    };
    _php->GetRequest(
        skinAvaiableURL, Form{{"character_id", Text(characterId)}},
        WebReply::Sucess("skins offered", store, std::move(onRequestSucess), onRequestFail, owner),
        WebReply::Fail(onRequestFail, owner), this);
}

// Shares its store step with the skin purchase, so a change to how owned skins are kept affects
// both.
void InventoryService::RequestCharacterSkinInventory(int characterId,
                                                     OnRequestSucess onRequestSucess,
                                                     OnRequestFail onRequestFail, Owner owner) {
    if (NoClient(_php, onRequestFail)) return;
    _php->GetRequest(skinInventoryURL, Form{{"character_id", Text(characterId)}},
                     WebReply::Sucess("owned skins", KeepOwnedSkins(characterId),
                                      std::move(onRequestSucess), onRequestFail, owner),
                     WebReply::Fail(onRequestFail, owner), this);
}

// The reply is read as the character's owned skins, just like the plain request for them, so no
// second request is needed to learn of the new skin.
void InventoryService::RequestPurchaseSkin(const APICoinStore& coin, int characterId, int skinId,
                                           OnRequestSucess onRequestSucess,
                                           OnRequestFail onRequestFail, Owner owner) {
    if (NoClient(_php, onRequestFail)) return;
    _php->PostRequest(skinPurchaseURL,
                      Form{{"character_id", Text(characterId)},
                           {"skin_id", Text(skinId)},
                           {"coin_id", Text(coin.coin_id)}},
                      WebReply::Sucess("skin purchase", KeepOwnedSkins(characterId),
                                       std::move(onRequestSucess), onRequestFail, owner),
                      WebReply::Fail(onRequestFail, owner), this);
}

// The reply is a character and not a skin list, so the inventory's character is updated and the
// caller gets the same data.
void InventoryService::RequestEquipSkin(int characterId, int skinId,
                                        OnCharacterSucess onRequestSucess,
                                        OnRequestFail onRequestFail, Owner owner) {
    if (NoClient(_php, onRequestFail)) return;
    CharacterReply reply = ReadCharacter(std::move(onRequestSucess));
    _php->PostRequest(skinEquipURL,
                      Form{{"character_id", Text(characterId)}, {"skin_id", Text(skinId)}},
                      WebReply::Sucess("skin equip", reply.store, reply.done, onRequestFail, owner),
                      WebReply::Fail(onRequestFail, owner), this);
}

// Has no store step, so the caller has to take what it needs from the raw reply. The
// transformation id is fixed at "1".
void InventoryService::RequestNextTransformation(int characterId, OnRequestSucess onRequestSucess,
                                                 OnRequestFail onRequestFail, Owner owner) {
    if (NoClient(_php, onRequestFail)) return;
    _php->GetRequest(nextTransformationURL,
                     Form{{"character_id", Text(characterId)}, {"transformation_id", "1"}},
                     WebReply::Sucess("next transformation", nullptr, std::move(onRequestSucess),
                                      onRequestFail, owner),
                     WebReply::Fail(onRequestFail, owner), this);
}

// Sends the same fixed transformation id as RequestNextTransformation; the two must change
// together, or the price shown would belong to another transformation than the one bought.
void InventoryService::RequestPurchaseTransformation(const APICoinStore& coin, int characterId,
                                                     OnCharacterSucess onRequestSucess,
                                                     OnRequestFail onRequestFail, Owner owner) {
    if (NoClient(_php, onRequestFail)) return;
    CharacterReply reply = ReadCharacter(std::move(onRequestSucess));
    _php->PostRequest(
        purchaseTransformationURL,
        Form{{"character_id", Text(characterId)},
             {"transformation_id", "1"},
             {"coin_id", Text(coin.coin_id)}},
        WebReply::Sucess("transformation purchase", reply.store, reply.done, onRequestFail, owner),
        WebReply::Fail(onRequestFail, owner), this);
}

// Takes the coin type itself instead of a price record. Both enums are sent as their numbers, so
// the values of AttributeType are part of the exchange with the server, like those of CoinType.
void InventoryService::RequestPurchaseUpgrade(int characterId, CoinType coinId, AttributeType type,
                                              OnCharacterSucess onRequestSucess,
                                              OnRequestFail onRequestFail, Owner owner) {
    if (NoClient(_php, onRequestFail)) return;
    CharacterReply reply = ReadCharacter(std::move(onRequestSucess));
    _php->PostRequest(
        purchaseUpgradeURL,
        Form{{"character_id", Text(characterId)},
             {"upgrade_id", Text(static_cast<int>(type))},
             {"coin_id", Text(coinId)}},
        WebReply::Sucess("upgrade purchase", reply.store, reply.done, onRequestFail, owner),
        WebReply::Fail(onRequestFail, owner), this);
}

void InventoryService::RequestAvaiableTechnique(int characterId, int skinId,
                                                OnRequestSucess onRequestSucess,
                                                OnRequestFail onRequestFail, Owner owner) {
    if (NoClient(_php, onRequestFail)) return;
    // Techniques are registered under the character and the skin together, so both ids are
    // captured for the time of the reply. Note the order of the arguments: here the reply comes
    // last, while the skin cache takes it first.
    auto store = [characterId, skinId](const std::string& reply) -> Result<void> {
        APIDatabase* database = Hub() ? Hub()->APIDatabase() : nullptr;
        if (!database) return Missing("catalogue cache");
        return database->RegisterTechniqueData(characterId, skinId, reply);
    };
    _php->GetRequest(techniqueAvaiableURL,
                     Form{{"character_id", Text(characterId)}, {"skin_id", Text(skinId)}},
                     WebReply::Sucess("techniques offered", store, std::move(onRequestSucess),
                                      onRequestFail, owner),
                     WebReply::Fail(onRequestFail, owner), this);
}

// The technique id comes before the coin here, whereas the other purchases take the coin first.
// The bought technique reaches the player data as part of the returned character.
void InventoryService::RequestPurchaseTechnique(int characterId, int techniqueId,
                                                const APICoinStore& coin,
                                                OnCharacterSucess onRequestSucess,
                                                OnRequestFail onRequestFail, Owner owner) {
    if (NoClient(_php, onRequestFail)) return;
    CharacterReply reply = ReadCharacter(std::move(onRequestSucess));
    _php->PostRequest(
        purchaseTechniqueURL,
        Form{{"character_id", Text(characterId)},
             {"coin_id", Text(coin.coin_id)},
             {"technique_id", Text(techniqueId)}},
        WebReply::Sucess("technique purchase", reply.store, reply.done, onRequestFail, owner),
        WebReply::Fail(onRequestFail, owner), this);
}
