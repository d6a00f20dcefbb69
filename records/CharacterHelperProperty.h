#pragma once

#include <string>

#include "platform/content/Assets.h"

// A helper figure that can be equipped with a technique. Its `id` is what a technique stores as
// its helper and is looked up as a position, so it equals its position in the helper list.
struct CharacterHelperProperty {
    std::string name;
    int id = 0;
    platform::Sprite icon;
    // -1: selectable without an item.
    int requiredItem = -1;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("id", id);
        v("icon", icon);
        v("requiredItem", requiredItem);
    }
};
