/*
 * Turns the game database file into a GameDatabase, or into an error for the first problem found.
 * The file is parsed into a plain struct, its items are built one by one, and the other tables are
 * moved across. Duplicate keys are refused next, and only then are references between records
 * resolved, since those need the complete item list. The database is a local value until the end,
 * so a failed load hands out nothing half filled.
 */
#include "core/GameTables.h"

#include "core/Experience.h"
#include "core/GameDatabase.h"
#include "platform/content/DataCheck.h"
#include "records/AbilityProperty.h"
#include "records/BaseInventoryItem.h"
#include "records/CharacterHelperProperty.h"
#include "records/CoinProperty.h"
#include "records/MobProperty.h"

#include <algorithm>
#include "records/ItemEnums.h"

using platform::AssetManifest;
using platform::CheckRecord;
using platform::CheckUnique;
using platform::DataError;
using platform::Error;
using platform::Json;
using platform::Result;

namespace {

// Builds the path shown in error messages: list "mobs" and i = 2 give "$.mobs[2]".
std::string Index(const char* list, size_t i) {
    return std::string("$.") + list + "[" + std::to_string(i) + "]";
}

// The file's shape; items are read one by one, since a Bean item is a recovery item, and the
// general shop lists item ids.
struct GameDatabaseFile {
    std::vector<CoinProperty> coinDatabase;
    // Kept as raw JSON until ReadItems picks a record type for each entry; it starts as an empty
    // array, which ReadItems accepts as no items.
    Json itemDatabase = Json::array();
    std::vector<AbilityProperty> abilityDatabase;
    std::vector<int> genericShop;
    Experience experience;
    std::vector<MobProperty> mobs;
    std::vector<CharacterHelperProperty> characterHelper;

    template <class V>
    void Fields(V& v) {
        v("coinDatabase", coinDatabase);
        v("itemDatabase", itemDatabase);
        v("abilityDatabase", abilityDatabase);
        v("genericShop", genericShop);
        v("experience", experience);
        v("mobs", mobs);
        v("characterHelper", characterHelper);
    }
};

// Appends one record per entry in file order and stops at the first error. After success, position
// i in db.itemDatabase is therefore entry i of the file, which the later checks rely on when they
// build error paths.
Result<void> ReadItems(const Json& items, const std::string& source, const AssetManifest* assets,
                       GameDatabase& db) {
    if (!items.is_array())
        return DataError(source, "$.itemDatabase",
                         "expected an array, found " + platform::JsonTypeName(items));
    for (size_t i = 0; i < items.size(); ++i) {
        std::string path = Index("itemDatabase", i);
        // Every entry is read into the recovery record first, because its type is known only after
        // reading; the branches below then keep all of it or just the base part.
        RecoveryInventoryItem read;
        if (auto r =
                platform::ReadInto(items[i], read, source, path, platform::UnknownKeys::Refuse);
            !r)
            return r;
        std::shared_ptr<const BaseInventoryItem> item;
        if (read.type == InventoryItemType::Bean) {
            // Only Beans need a recovery type: a Bean with 0 or 4 is refused here, while other
            // items are not tested for it.
            if (!IsDefinedValue(read.recoveryType))
                return DataError(
                    source, path + ".recoveryType",
                    "a Bean item is a recovery item and needs 1 (HP), 2 (MP) or 3 (ST)");
            if (auto r = CheckRecord(read, assets, source, path); !r) return r;
            item = std::make_shared<RecoveryInventoryItem>(std::move(read));
        } else {
            auto store = std::make_shared<StoreItem>();
            // Moves only the base part across. The recovery fields are dropped, and what StoreItem
            // adds to the base keeps its defaults.
            static_cast<BaseInventoryItem&>(*store) = std::move(read);
            if (auto r = CheckRecord(static_cast<const BaseInventoryItem&>(*store), assets, source,
                                     path);
                !r)
                return r;
            item = std::move(store);
        }
        db.itemDatabase.push_back(std::move(item));
    }
    return {};
}

// Needs db.itemDatabase to be filled already, as it searches that list through GetItem.
Result<void> CheckItemReference(const GameDatabase& db, int itemId, const std::string& source,
                                const std::string& path) {
    if (db.GetItem(itemId)) return {};
    return DataError(source, path, std::to_string(itemId) + " names no item of $.itemDatabase");
}

}  // namespace

Result<GameDatabase> LoadGameDatabase(const std::filesystem::path& file,
                                      const AssetManifest* assets) {
    const std::string source = file.string();
    auto parsed = platform::LoadCheckedFile<GameDatabaseFile>(file, assets);
    if (!parsed) return Error{parsed.ErrorMessage()};
    GameDatabaseFile& data = parsed.Value();

    GameDatabase db;
    // A fresh Error is made from the message because ReadItems returns Result<void>, not
    // Result<GameDatabase>.
    if (auto r = ReadItems(data.itemDatabase, source, assets, db); !r)
        return Error{r.ErrorMessage()};
    // These moves empty the parsed tables, so later steps must read them from db. The shop stays
    // behind in data, as its ids still have to be turned into items.
    db.coinDatabase = std::move(data.coinDatabase);
    db.abilityDatabase = std::move(data.abilityDatabase);
    db.experience = std::move(data.experience);
    db.mobs = std::move(data.mobs);
    db.characterHelper = std::move(data.characterHelper);

    // Each check runs only if the one before passed, so the first failure is the one reported.
    // Lookups return the first match, so a second record with the same key could never be found.
    Result<void> unique = CheckUnique(
        db.coinDatabase, [](const CoinProperty& c) { return c.type; }, source, "$.coinDatabase",
        "type");
    if (unique)
        unique = CheckUnique(
            db.itemDatabase, [](const auto& item) { return item->id; }, source, "$.itemDatabase",
            "id");
    if (unique)
        unique = CheckUnique(
            db.abilityDatabase, [](const AbilityProperty& a) { return a.id; }, source,
            "$.abilityDatabase", "id");
    if (unique)
        unique = CheckUnique(
            db.mobs, [](const MobProperty& m) { return m.id; }, source, "$.mobs", "id");
    if (!unique) return Error{unique.ErrorMessage()};

    // Runs after all items are read, so an item may name a licence item that comes later in the
    // file. A bad one is reported with a path such as
    // "$.itemDatabase[4].licenseToPurchase[0].itemId".
    for (size_t i = 0; i < db.itemDatabase.size(); ++i) {
        const auto& licenses = db.itemDatabase[i]->licenseToPurchase;
        for (size_t l = 0; l < licenses.size(); ++l) {
            auto r = CheckItemReference(
                db, licenses[l].itemId, source,
                Index("itemDatabase", i) + ".licenseToPurchase[" + std::to_string(l) + "].itemId");
            if (!r) return Error{r.ErrorMessage()};
        }
    }
    for (size_t i = 0; i < data.genericShop.size(); ++i) {
        int id = data.genericShop[i];
        // Searches the list directly because the shop needs the shared pointer, while GetItem
        // gives a raw one. An id listed twice in the shop is added twice.
        auto found = std::find_if(db.itemDatabase.begin(), db.itemDatabase.end(),
                                  [id](const auto& item) { return item->id == id; });
        if (found == db.itemDatabase.end())
            return DataError(source, Index("genericShop", i),
                             std::to_string(id) + " names no item of $.itemDatabase");
        db.genericShop.push_back(*found);
    }
    // Every ability must name an existing item as its licence; no value is exempt, unlike
    // requiredItem below.
    for (size_t i = 0; i < db.abilityDatabase.size(); ++i) {
        auto r = CheckItemReference(db, db.abilityDatabase[i].licenseId, source,
                                    Index("abilityDatabase", i) + ".licenseId");
        if (!r) return Error{r.ErrorMessage()};
    }
    // Techniques store a helper's id and the lookup reads it as a position.
    if (auto r = platform::CheckIdsArePositions(
            db.characterHelper, [](const CharacterHelperProperty& h) { return h.id; }, source,
            "$.characterHelper", "id");
        !r)
        return Error{r.ErrorMessage()};
    for (size_t i = 0; i < db.characterHelper.size(); ++i) {
        const auto& helper = db.characterHelper[i];
        // The value -1 means that no item is required; any other number, 0 included, must be the
        // id of an item.
        if (helper.requiredItem != -1) {
            auto r = CheckItemReference(db, helper.requiredItem, source,
                                        Index("characterHelper", i) + ".requiredItem");
            if (!r) return Error{r.ErrorMessage()};
        }
    }
    return db;
}
