#pragma once

#include <vector>

#include "platform/content/Assets.h"
#include "records/CustomRectData.h"
#include "records/OutfitEnums.h"

// One sprite child of an art configuration and the palette colour that tints it.
struct FragmentLayer {
    platform::Sprite Icon;
    // Where the sprite stands in interface drawings.
    CustomRectData rect;
    // Which colour of a palette entry tints it.
    ItemLayer rendererLayer = ItemLayer::Layer1;
    int baseIndex = 0;
    // Which of the given palette entries (or colour ids) tints it.
    int colorSlotIndex = 0;
    int orderInLayer = 0;

    template <class V>
    void Fields(V& v) {
        v("Icon", Icon);
        v("rect", rect);
        v("rendererLayer", rendererLayer);
        v("baseIndex", baseIndex);
        v("colorSlotIndex", colorSlotIndex);
        v("orderInLayer", orderInLayer);
    }
};

// An art configuration: an animation controller and one fragment per sprite child.
struct BasePropertyConfiguration {
    int id = 0;
    std::vector<FragmentLayer> fragmentLayer;
    platform::AnimatorController animation;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("fragmentLayer", fragmentLayer);
        v("animation", animation);
    }
};
