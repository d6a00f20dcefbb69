#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// What the stand-in's web backend offers and hands out, authored in its own data file
// (tools/standin/data/catalogue.json, distinct from the client's data). Keys are those of the
// web records the client reads. Loaded once and read only afterwards, so every thread may read it.

struct Price {
    int coin_id = 0;
    int price = 0;

    template <class V>
    void Fields(V& v) {
        v("coin_id", coin_id);
        v("price", price);
    }
};

struct CoinAmount {
    int coin_id = 0;
    int amount = 0;

    template <class V>
    void Fields(V& v) {
        v("coin_id", coin_id);
        v("amount", amount);
    }
};

struct ItemOffer {
    int id = 0;
    std::string name;
    std::string description;
    int type = 0;
    int consumable = 0;
    // None: not for sale (rewards grant it).
    std::optional<std::vector<Price>> price;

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

struct AttributeValue {
    int attribute_id = 0;
    float value = 0;

    template <class V>
    void Fields(V& v) {
        v("attribute_id", attribute_id);
        v("value", value);
    }
};

struct CharacterOffer {
    int id = 0;
    std::string name;
    std::string description;
    // Every account owns the default characters from its start.
    bool isDefault = false;
    int race = 0;
    int alignment = 0;
    std::string outfit_hair;
    std::string outfit_body;
    std::vector<AttributeValue> attributes;
    // The skin a new owner wears.
    int default_skin = 0;
    // Its transformation line (none when max_transformation is 0).
    int transformation_type = 1;
    int max_transformation = 0;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("name", name);
        v("description", description);
        v("default", isDefault);
        v("race", race);
        v("alignment", alignment);
        v("outfit_hair", outfit_hair);
        v("outfit_body", outfit_body);
        v("attributes", attributes);
        v("default_skin", default_skin);
        v("transformation_type", transformation_type);
        v("max_transformation", max_transformation);
    }
};

struct SkinOffer {
    int id = 0;
    int character_id = 0;
    std::string name;
    std::string description;
    int anim_idle_id = 0;
    int anim_charge_id = 0;
    int anim_run_id = 0;
    int dash_property_id = 0;
    int teleport_property_id = 0;
    std::string vocation;
    // Compact outfit text.
    std::string outfit;
    std::vector<Price> price;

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
        v("outfit", outfit);
        v("price", price);
    }
};

// A technique offered for a character and skin; one without prices comes with the skin.
struct TechniqueOffer {
    int technique_id = 0;
    int character_id = 0;
    int skin_id = 0;
    int color_id = 0;
    std::string name;
    std::string description;
    int rarity = 0;
    std::vector<Price> price;

    template <class V>
    void Fields(V& v) {
        v("technique_id", technique_id);
        v("character_id", character_id);
        v("skin_id", skin_id);
        v("color_id", color_id);
        v("name", name);
        v("description", description);
        v("rarity", rarity);
        v("price", price);
    }
};

// An attribute upgrade line; each level costs the same.
struct UpgradeLine {
    int id = 0;
    std::string name;
    int max_upgrade = 0;
    std::vector<Price> price;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("name", name);
        v("max_upgrade", max_upgrade);
        v("price", price);
    }
};

struct LevelRow {
    int id = 0;
    std::vector<CoinAmount> level_up_reward;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("level_up_reward", level_up_reward);
    }
};

struct NewsItem {
    int language_id = 0;
    std::string message;
    std::string created_at;
    std::string insert_t;

    template <class V>
    void Fields(V& v) {
        v("language_id", language_id);
        v("message", message);
        v("created_at", created_at);
        v("insert_t", insert_t);
    }
};

struct Video {
    std::string url;
    std::string name;

    template <class V>
    void Fields(V& v) {
        v("url", url);
        v("name", name);
    }
};

struct AdvertCoin {
    int amount = 0;
    int coin_id = 0;
    int factor = 1;

    template <class V>
    void Fields(V& v) {
        v("amount", amount);
        v("coin_id", coin_id);
        v("factor", factor);
    }
};

struct GiftCode {
    std::string code;
    std::vector<CoinAmount> coin;

    template <class V>
    void Fields(V& v) {
        v("code", code);
        v("coin", coin);
    }
};

struct VersionRecord {
    std::string path;
    std::string description;

    template <class V>
    void Fields(V& v) {
        v("path", path);
        v("description", description);
    }
};

struct Catalogue {
    // Balances a new account starts with.
    std::vector<CoinAmount> starting_coins;
    // The coin rewards grant items with: a purchase in it costs nothing.
    int grant_coin = 3;
    std::vector<ItemOffer> items;
    std::vector<CharacterOffer> characters;
    std::vector<SkinOffer> skins;
    std::vector<TechniqueOffer> techniques;
    // The price of each transformation level.
    std::vector<Price> transformation_price;
    std::vector<UpgradeLine> upgrades;
    std::vector<LevelRow> level_up;
    std::vector<NewsItem> news;
    std::vector<Video> videos;
    // What a rewarded advert credits, per coin.
    std::vector<AdvertCoin> advert_coins;
    // What a fortune-wheel spin debits, per coin.
    std::vector<Price> wheel_cost;
    std::vector<GiftCode> gift_codes;
    VersionRecord patch;

    template <class V>
    void Fields(V& v) {
        v("starting_coins", starting_coins);
        v("grant_coin", grant_coin);
        v("items", items);
        v("characters", characters);
        v("skins", skins);
        v("techniques", techniques);
        v("transformation_price", transformation_price);
        v("upgrades", upgrades);
        v("level_up", level_up);
        v("news", news);
        v("videos", videos);
        v("advert_coins", advert_coins);
        v("wheel_cost", wheel_cost);
        v("gift_codes", gift_codes);
        v("patch", patch);
    }

    // Reads and checks the file (unknown keys, wrong types, ids that repeat or name nothing are
    // errors naming the path); the error says what is wrong.
    static std::optional<Catalogue> Load(const std::filesystem::path& file, std::string* error);
    // The shipped sample, tools/standin/data/catalogue.json.
    static std::filesystem::path ShippedFile();

    const ItemOffer* Item(int id) const;
    const CharacterOffer* Character(int id) const;
    const SkinOffer* Skin(int id) const;
    // A technique offered for the character (any of its skins).
    const TechniqueOffer* Technique(int characterId, int techniqueId) const;
    const UpgradeLine* Upgrade(int id) const;
    const GiftCode* Code(const std::string& code) const;
};

// The price in that coin, or none.
const Price* PriceIn(const std::vector<Price>& prices, int coin);

}  // namespace standin
