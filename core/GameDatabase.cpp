/*
 * Answers lookups in the game's tables by scanning from the front and handing out pointers to the
 * stored records. Pointers into the vectors of plain records hold only until that vector
 * reallocates, so the tables must be filled before results are kept. Recovery items go through a
 * second list, built from the item table on first use and kept in the object.
 */
#include "core/GameDatabase.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "records/AbilityProperty.h"
#include "records/BaseInventoryItem.h"
#include "records/CharacterHelperProperty.h"
#include "records/CoinProperty.h"
#include "records/MobProperty.h"

const CoinProperty* GameDatabase::GetCoin(CoinType type) const {
    for (const auto& coin : coinDatabase)
        if (coin.type == type) return &coin;
    return nullptr;
}

const BaseInventoryItem* GameDatabase::GetItem(int itemId) const {
    // Null entries are skipped, so the id is read only from real items.
    for (const auto& item : itemDatabase)
        if (item && item->id == itemId) return item.get();
    return nullptr;
}

const RecoveryInventoryItem* GameDatabase::GetRecoveryItem(int itemId) {
    // The optional tells a list not yet built from one built empty, so a database without Beans is
    // scanned once, not on every call.
    if (!recoveryItems) {
        ItemList beans;
        FetchItems(itemDatabase, InventoryItemType::Bean, beans);
        RecoveryList list;
        list.reserve(beans.size());
        for (const auto& bean : beans) {
            // The loader makes every Bean a recovery item; one made otherwise is left out.
            if (auto recovery = std::dynamic_pointer_cast<const RecoveryInventoryItem>(bean)) {
                list.push_back(std::move(recovery));
            } else {
                platform::Log::Error("item ", bean->id,
                                     " is of type Bean but not a recovery item; it is skipped");
            }
        }
        recoveryItems = std::move(list);
    }
    for (const auto& item : *recoveryItems)
        if (item->id == itemId) return item.get();
    return nullptr;
}

const AbilityProperty* GameDatabase::GetAbilityById(int id) const {
    for (const auto& ability : abilityDatabase)
        if (ability.id == id) return &ability;
    return nullptr;
}

const AbilityProperty* GameDatabase::GetAbilityByLicenseId(int id) const {
    for (const auto& ability : abilityDatabase)
        if (ability.licenseId == id) return &ability;
    return nullptr;
}

// The loader checks that ability ids are unique but not licence ids, so the amount picks among
// abilities sharing a licence.
const AbilityProperty* GameDatabase::GetAbilityByLicenseId(int id, int amount) const {
    for (const auto& ability : abilityDatabase)
        if (ability.licenseId == id && ability.amount == amount) return &ability;
    return nullptr;
}

std::vector<const AbilityProperty*> GameDatabase::GetAbilityData(const std::string& category,
                                                                 Vocation userVocation) const {
    std::vector<const AbilityProperty*> data;
    for (const auto& ability : abilityDatabase) {
        if (ability.category != category) continue;
        // An empty permission list matches no vocation, so such an ability is left out for
        // everyone.
        const auto& allowed = ability.vocationPermission;
        if (std::find(allowed.begin(), allowed.end(), userVocation) != allowed.end())
            data.push_back(&ability);
    }
    return data;
}

const MobProperty* GameDatabase::GetMob(int id) const {
    for (const auto& mob : mobs)
        if (mob.id == id) return &mob;
    return nullptr;
}

const CharacterHelperProperty* GameDatabase::GetCharacterHelperById(int index) const {
    // Tested before the cast to size_t, which would turn -1 into a huge index; with 3 helpers, 0
    // to 2 pass.
    if (index < 0 || index >= static_cast<int>(characterHelper.size())) {
        platform::Log::Error("GetCharacterHelperById: position ", index, " is outside the ",
                             characterHelper.size(), " helper figures");
        return nullptr;
    }
    return &characterHelper[static_cast<size_t>(index)];
}

void GameDatabase::FetchItems(const ItemList& database, InventoryItemType type, ItemList& data) {
    // Clearing first means data must not be the same list as database, or the loop would find
    // nothing.
    data.clear();
    for (const auto& item : database)
        if (item && item->type == type) data.push_back(item);
}
