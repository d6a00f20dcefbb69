#pragma once

#include <algorithm>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/tiles/Grid.h"
#include "records/EffectProperty.h"

// A set of destructible tiles: the tiles that belong to it, the image a damaged tile of the set
// shows, and the effect played where one is destroyed. A set lists its damaged image among its
// tiles, or its damaged cells cannot be destroyed.
struct TileRenderer {
    std::vector<platform::Tile> tileSprite;
    platform::Tile damageTile;
    EffectProperty destroyEffect;
    int effectIndex = 0;

    // The set holds that very tile.
    bool Contains(const platform::Tile& tile) const {
        return std::find(tileSprite.begin(), tileSprite.end(), tile) != tileSprite.end();
    }

    template <class V>
    void Fields(V& v) {
        v("tileSprite", tileSprite);
        v("damageTile", damageTile);
        v("destroyEffect", destroyEffect);
        v("effectIndex", effectIndex);
    }
};

// One damaged cell as the server lists it.
struct CustomTileData {
    int life = 0;
    platform::Vector3Int position;

    int Life() const { return life; }
    platform::Vector3Int Position() const { return position; }

    template <class V>
    void Fields(V& v) {
        v("Life", life);
        v("Position", position);
    }
};
