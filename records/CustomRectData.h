#pragma once

#include "platform/content/Assets.h"
#include "platform/engine/Math.h"

// A placement: anchored position and size offset of an interface rectangle.
struct CustomRectData {
    platform::Vector2 pos{};
    platform::Vector2 sizeDelta{};

    CustomRectData operator+(const CustomRectData& other) const {
        return {pos + other.pos, sizeDelta + other.sizeDelta};
    }

    template <class V>
    void Fields(V& v) {
        v("pos", pos);
        v("sizeDelta", sizeDelta);
    }
};

// An icon picture with its rectangle.
struct IconData {
    platform::Sprite icon;
    CustomRectData rectData;

    const platform::Sprite& Icon() const { return icon; }
    const CustomRectData& RectData() const { return rectData; }

    template <class V>
    void Fields(V& v) {
        v("icon", icon);
        v("rectData", rectData);
    }
};
