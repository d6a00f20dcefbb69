#pragma once

#include <vector>

#include "records/ItemEnums.h"

// One coin reward of a level.
struct LevelUpReward {
    CoinType coin_id = CoinType::coin1;
    int amount = 0;

    template <class V>
    void Fields(V& v) {
        v("coin_id", coin_id);
        v("amount", amount);
    }
};

// One row of the web backend's level-up reward table.
struct LevelUPData {
    int level = 0;
    std::vector<LevelUpReward> rewardData;

    template <class V>
    void Fields(V& v) {
        v("id", level);
        v("level_up_reward", rewardData);
    }
};
