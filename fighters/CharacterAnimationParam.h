#pragma once

#include "platform/content/Assets.h"
#include "records/OutfitEnums.h"

// An animation controller for one kind of outfit item.
struct CharacterAnimationParam {
    ItemType type = ItemType::None;
    platform::AnimatorController animation;

    ItemType Type() const { return type; }
    const platform::AnimatorController& Animator() const { return animation; }

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("animation", animation);
    }
};
