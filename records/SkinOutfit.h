#pragma once

#include <string>

// The outfit of a skin, in the catalogue's compact outfit text.
struct SkinOutfit {
    std::string outfit;

    template <class V>
    void Fields(V& v) {
        v("outfit", outfit);
    }
};
