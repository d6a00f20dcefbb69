#pragma once

#include <string>

// A tag text and its colour.
struct PlayerTags {
    std::string tag;
    std::string tagColor;

    template <class V>
    void Fields(V& v) {
        v("tag", tag);
        v("tagColor", tagColor);
    }
};
