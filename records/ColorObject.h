#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "records/OutfitEnums.h"

struct OutfitColorParam {
    ItemLayer rendererLayer = ItemLayer::Layer1;
    platform::Color color;
    template <class V>
    void Fields(V& v) {
        v("rendererLayer", rendererLayer);
        v("color", color);
    }
};

// One entry of the global palette: a colour per renderer layer. Stored colours are positions in
// the palette, and each entry's id equals its position.
struct ColorObject {
    int id = 0;
    platform::Color baseColor;
    bool disableOnColorPallet = false;
    std::vector<OutfitColorParam> data;

    int Id() const { return id; }
    const platform::Color& BaseColor() const { return baseColor; }
    bool DisableOnColorPallet() const { return disableOnColorPallet; }
    // The colour of the first entry for that layer; opaque white when there is none.
    platform::Color GetColorByIndex(ItemLayer layer) const {
        for (const auto& entry : data)
            if (entry.rendererLayer == layer) return entry.color;
        return platform::Color::White();
    }

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("baseColor", baseColor);
        v("disableOnColorPallet", disableOnColorPallet);
        v("data", data);
    }
};
