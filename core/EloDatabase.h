#pragma once

#include <string>
#include <vector>

#include "platform/content/Assets.h"

struct Elo {
    int id = 0;
    // Localisation key of the rank's name.
    std::string hash;
    platform::Sprite icon;
    platform::Sprite starIcon;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("hash", hash);
        v("icon", icon);
        v("starIcon", starIcon);
    }
};

// The ranks of ranked play. Nothing reads it yet.
struct EloDatabase {
    std::vector<Elo> database;

    // The first rank with that id, or none.
    const Elo* Get(int id) const;

    template <class V>
    void Fields(V& v) {
        v("database", database);
    }
};
