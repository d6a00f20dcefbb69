#pragma once

#include "records/ItemEnums.h"

// A daily gift of the login reply.
struct DailyGift {
    CoinType coin_id = CoinType::coin1;
    int amount = 0;

    template <class V>
    void Fields(V& v) {
        v("coin_id", coin_id);
        v("amount", amount);
    }
};
