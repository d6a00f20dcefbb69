#pragma once

#include <vector>

#include "records/ItemEnums.h"

// One coin won in a match.
struct GameplayCoin {
    CoinType coin_id = CoinType::coin1;
    int amount = 0;

    GameplayCoin() = default;
    GameplayCoin(CoinType coin, int amount_) : coin_id(coin), amount(amount_) {}

    template <class V>
    void Fields(V& v) {
        v("coin_id", coin_id);
        v("amount", amount);
    }
};

// One character's defeats in a match: dealt and suffered.
struct Score {
    int characterId = 0;
    int defeat = 0;
    int defeated = 0;

    template <class V>
    void Fields(V& v) {
        v("character_id", characterId);
        v("kill", defeat);
        v("death", defeated);
    }
};

// The result of a finished match, as the game server reports it; the client shows as kills and
// deaths the sums over the characters.
struct GameOverData {
    int kill = 2;
    int death = 1;
    int score = 0;
    std::vector<GameplayCoin> coin;
    std::vector<Score> scoreData;

    template <class V>
    void Fields(V& v) {
        v("coin", coin);
        v("characters", scoreData);
        v("kill", kill);
        v("death", death);
        v("score", score);
    }
};
