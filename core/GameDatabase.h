#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Experience.h"

struct AbilityProperty;
struct BaseInventoryItem;
struct CharacterHelperProperty;
struct CoinProperty;
struct MobProperty;
struct RecoveryInventoryItem;

enum class CoinType : int;
enum class InventoryItemType : int;
enum class Vocation : int;

// The authored tables of coins, items, abilities, the general shop, experience, mobs and helper
// figures. Lookups by id are linear and the first match wins; none when nothing matches.
class GameDatabase {
public:
    using ItemList = std::vector<std::shared_ptr<const BaseInventoryItem>>;
    using RecoveryList = std::vector<std::shared_ptr<const RecoveryInventoryItem>>;

    std::vector<CoinProperty> coinDatabase;
    ItemList itemDatabase;
    std::vector<AbilityProperty> abilityDatabase;
    // The general shop's goods in shop order; the same records as in itemDatabase.
    ItemList genericShop;
    ::Experience experience;
    std::vector<MobProperty> mobs;
    // Addressed by position.
    std::vector<CharacterHelperProperty> characterHelper;
    // None until the first recovery lookup fills it; later items are not seen.
    std::optional<RecoveryList> recoveryItems;

    const std::vector<AbilityProperty>& AbilityDatabase() const { return abilityDatabase; }
    const ItemList& GenericShop() const { return genericShop; }
    const ::Experience& Experience() const { return experience; }
    const std::vector<CharacterHelperProperty>& CharacterHelper() const { return characterHelper; }

    const CoinProperty* GetCoin(CoinType type) const;
    const BaseInventoryItem* GetItem(int itemId) const;
    // Fills recoveryItems on its first call with every Bean item of itemDatabase, in order.
    const RecoveryInventoryItem* GetRecoveryItem(int itemId);
    const AbilityProperty* GetAbilityById(int id) const;
    const AbilityProperty* GetAbilityByLicenseId(int id) const;
    const AbilityProperty* GetAbilityByLicenseId(int id, int amount) const;
    // In list order, the abilities of that category whose permissions hold the vocation.
    std::vector<const AbilityProperty*> GetAbilityData(const std::string& category,
                                                       Vocation userVocation) const;
    const MobProperty* GetMob(int id) const;
    // The helper at that position (not an id); a position outside the list is a caller error,
    // logged, and gives none.
    const CharacterHelperProperty* GetCharacterHelperById(int index) const;

    // The items of that type, in order, into a new list.
    static void FetchItems(const ItemList& database, InventoryItemType type, ItemList& data);
};
