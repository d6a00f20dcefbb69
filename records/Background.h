#pragma once

#include <cstdint>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Math.h"

// One layer of a map's parallax background.
struct BackgroundData {
    platform::Sprite background;
    int32_t order = 0;
    // The share of the camera's movement the layer follows, per axis: (1, 1) stays fixed on
    // screen, (0, 0) fixed in the world.
    platform::Vector2 parallaxEffectMultiplier{};
    platform::Vector2 instantiatePosition{};
    // Drawn height; the layer is drawn 36 units wide, its sprite repeated.
    float height = 0;

    template <class V>
    void Fields(V& v) {
        v("background", background);
        v("order", order);
        v("parallaxEffectMultiplier", parallaxEffectMultiplier);
        v("instantiatePosition", instantiatePosition);
        v("height", height);
    }
};

// A map's parallax background: its layers, the height the vertical parallax is measured from, and
// whether the layers hang under the arena's background object and start shifted for the spawn's
// height.
struct Background {
    std::vector<BackgroundData> data;
    float origin = 10;
    bool setParent = true;

    template <class V>
    void Fields(V& v) {
        v("data", data);
        v("origin", origin);
        v("setParent", setParent);
    }
};
