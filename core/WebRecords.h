#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/GameEnums.h"

// Records of the web backend, with their JSON keys.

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

// An advert coin event of the start-up data: coins of a type a rewarded advert gives.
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
