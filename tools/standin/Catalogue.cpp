/*
 * Turns the catalogue's JSON file into a checked Catalogue and answers lookups in it. Load parses
 * the file, fills the structs through their Fields lists, then runs Check, which walks the lists
 * with a Checker and stops at the first problem. A Catalogue leaves Load only when every step
 * passed, so callers of Load can rely on the checked ids and coins. The lookups and Check itself
 * share one linear search, Find, whose null result means no such entry.
 */
#include "tools/standin/Catalogue.h"

#include <set>
#include <tuple>
#include <utility>

#include "platform/content/Json.h"

#ifndef ARENA_STANDIN_DATA_DIR
#error "ARENA_STANDIN_DATA_DIR names the stand-in's data folder"
#endif

namespace standin {

namespace {

// Highest coin number accepted. The message in Checker::Coin spells out this bound as text, so
// both change together.
constexpr int kLastCoin = 11;

// Carries the file name and the first error through a run of checks. Each check returns false only
// by way of Fail, so a false result comes with a message in error.
struct Checker {
    std::string source;
    std::string error;

    bool Fail(const std::string& path, const std::string& problem) {
        if (error.empty()) error = source + ": " + path + ": " + problem;
        return false;
    }
    bool Coin(int coin, const std::string& path) {
        return coin >= 1 && coin <= kLastCoin
                   ? true
                   : Fail(path, "not a coin (1 to 11): " + std::to_string(coin));
    }
    // Accepts an empty list and a price of 0. A coin may appear once per list, because PriceIn
    // returns just the first match and a second price would never be seen.
    bool Prices(const std::vector<Price>& prices, const std::string& path) {
        std::set<int> coins;
        for (size_t i = 0; i < prices.size(); ++i) {
            std::string at = path + "[" + std::to_string(i) + "]";
            if (!Coin(prices[i].coin_id, at + ".coin_id")) return false;
            if (prices[i].price < 0) return Fail(at + ".price", "a price is 0 or more");
            if (!coins.insert(prices[i].coin_id).second)
                return Fail(at + ".coin_id", "a second price in the same coin");
        }
        return true;
    }
    // Unlike Prices, this lets a coin appear more than once in the list.
    bool Amounts(const std::vector<CoinAmount>& amounts, const std::string& path) {
        for (size_t i = 0; i < amounts.size(); ++i) {
            std::string at = path + "[" + std::to_string(i) + "]";
            if (!Coin(amounts[i].coin_id, at + ".coin_id")) return false;
            if (amounts[i].amount < 0) return Fail(at + ".amount", "an amount is 0 or more");
        }
        return true;
    }
    // `id` picks the value that must differ between entries, and `key` is only its name for the
    // message. The later of two equal entries is the one reported.
    template <class T, class Key>
    bool Unique(const std::vector<T>& list, const std::string& path, const char* key, Key id) {
        // decltype does not evaluate its operand, so front() is never called and an empty list is
        // fine.
        std::set<decltype(id(list.front()))> seen;
        for (size_t i = 0; i < list.size(); ++i)
            if (!seen.insert(id(list[i])).second)
                return Fail(path + "[" + std::to_string(i) + "]." + key, "repeats an earlier one");
        return true;
    }
};

// Uniqueness comes before the cross references: those resolve ids with Find, which takes the first
// match, so a repeated id would leave it unclear which entry was meant.
bool Check(const Catalogue& c, Checker& check) {
    if (!check.Amounts(c.starting_coins, "$.starting_coins") ||
        !check.Coin(c.grant_coin, "$.grant_coin"))
        return false;
    if (!check.Unique(c.items, "$.items", "id", [](const ItemOffer& i) { return i.id; }) ||
        !check.Unique(c.characters, "$.characters", "id",
                      [](const CharacterOffer& i) { return i.id; }) ||
        !check.Unique(c.skins, "$.skins", "id", [](const SkinOffer& i) { return i.id; }) ||
        !check.Unique(c.techniques, "$.techniques", "technique_id",
                      [](const TechniqueOffer& t) {
                          // The same technique may be offered for several skins of a character;
                          // only the full triple must not repeat.
                          return std::make_tuple(t.character_id, t.skin_id, t.technique_id);
                      }) ||
        !check.Unique(c.upgrades, "$.upgrades", "id", [](const UpgradeLine& u) { return u.id; }) ||
        !check.Unique(c.level_up, "$.level_up", "id", [](const LevelRow& r) { return r.id; }) ||
        !check.Unique(c.gift_codes, "$.gift_codes", "code",
                      [](const GiftCode& g) { return g.code; }))
        return false;
    // An item without a price list is skipped, which differs from an item whose list is empty.
    for (size_t i = 0; i < c.items.size(); ++i)
        if (c.items[i].price &&
            !check.Prices(*c.items[i].price, "$.items[" + std::to_string(i) + "].price"))
            return false;
    // The skin must exist and also point back: a character 1 whose default skin has character_id 2
    // is refused.
    for (size_t i = 0; i < c.characters.size(); ++i) {
        const CharacterOffer& character = c.characters[i];
        const SkinOffer* skin = c.Skin(character.default_skin);
        if (!skin || skin->character_id != character.id)
            return check.Fail("$.characters[" + std::to_string(i) + "].default_skin",
                              "names no skin of this character");
    }
    for (size_t i = 0; i < c.skins.size(); ++i) {
        std::string at = "$.skins[" + std::to_string(i) + "]";
        if (!c.Character(c.skins[i].character_id))
            return check.Fail(at + ".character_id", "names no character");
        if (!check.Prices(c.skins[i].price, at + ".price")) return false;
    }
    for (size_t i = 0; i < c.techniques.size(); ++i) {
        const TechniqueOffer& technique = c.techniques[i];
        std::string at = "$.techniques[" + std::to_string(i) + "]";
        // May be null here; it is tested below, after the character, so an unknown character is
        // reported first.
        const SkinOffer* skin = c.Skin(technique.skin_id);
        if (!c.Character(technique.character_id))
            return check.Fail(at + ".character_id", "names no character");
        if (!skin || skin->character_id != technique.character_id)
            return check.Fail(at + ".skin_id", "names no skin of this character");
        if (!check.Prices(technique.price, at + ".price")) return false;
    }
    if (!check.Prices(c.transformation_price, "$.transformation_price") ||
        !check.Prices(c.wheel_cost, "$.wheel_cost"))
        return false;
    for (size_t i = 0; i < c.upgrades.size(); ++i)
        if (!check.Prices(c.upgrades[i].price, "$.upgrades[" + std::to_string(i) + "].price"))
            return false;
    for (size_t i = 0; i < c.level_up.size(); ++i)
        if (!check.Amounts(c.level_up[i].level_up_reward,
                           "$.level_up[" + std::to_string(i) + "].level_up_reward"))
            return false;
    for (size_t i = 0; i < c.gift_codes.size(); ++i)
        if (!check.Amounts(c.gift_codes[i].coin, "$.gift_codes[" + std::to_string(i) + "].coin"))
            return false;
    for (size_t i = 0; i < c.advert_coins.size(); ++i)
        if (!check.Coin(c.advert_coins[i].coin_id,
                        "$.advert_coins[" + std::to_string(i) + "].coin_id"))
            return false;
    return true;
}

// Returns a pointer into `list`, valid only while that vector lives and is not changed.
template <class T, class Match>
const T* Find(const std::vector<T>& list, Match match) {
    for (const T& entry : list)
        if (match(entry)) return &entry;
    return nullptr;
}

}  // namespace

// `error` may be null, and is written only on failure.
std::optional<Catalogue> Catalogue::Load(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Catalogue> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    auto tree = platform::LoadJsonFile(file);
    if (!tree) return fail(tree.ErrorMessage());
    auto catalogue =
        platform::FromJson<Catalogue>(tree.Value(), file.string(), platform::UnknownKeys::Refuse);
    if (!catalogue) return fail(catalogue.ErrorMessage());
    // Check runs on the filled structs, since its rules span several entries and lists that must
    // all be read first.
    Checker check{file.string(), {}};
    if (!Check(catalogue.Value(), check)) return fail(check.error);
    return std::move(catalogue.Value());
}

// The folder is a compile-time macro, so the path is fixed when the program is built.
std::filesystem::path Catalogue::ShippedFile() {
    return std::filesystem::path(ARENA_STANDIN_DATA_DIR) / "catalogue.json";
}

const ItemOffer* Catalogue::Item(int id) const {
    return Find(items, [&](const ItemOffer& item) { return item.id == id; });
}

const CharacterOffer* Catalogue::Character(int id) const {
    return Find(characters, [&](const CharacterOffer& character) { return character.id == id; });
}

const SkinOffer* Catalogue::Skin(int id) const {
    return Find(skins, [&](const SkinOffer& skin) { return skin.id == id; });
}

// When several skins offer the technique, the first in file order is returned, so its skin_id and
// price are those of that entry.
const TechniqueOffer* Catalogue::Technique(int characterId, int techniqueId) const {
    return Find(techniques, [&](const TechniqueOffer& technique) {
        return technique.character_id == characterId && technique.technique_id == techniqueId;
    });
}

const UpgradeLine* Catalogue::Upgrade(int id) const {
    return Find(upgrades, [&](const UpgradeLine& line) { return line.id == id; });
}

const GiftCode* Catalogue::Code(const std::string& code) const {
    return Find(gift_codes, [&](const GiftCode& gift) { return gift.code == code; });
}

// Null means the coin is not accepted, while a price of 0 gives a valid pointer; callers must test
// the pointer, not the amount.
const Price* PriceIn(const std::vector<Price>& prices, int coin) {
    return Find(prices, [&](const Price& price) { return price.coin_id == coin; });
}

}  // namespace standin
