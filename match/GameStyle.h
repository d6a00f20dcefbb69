#pragma once

#include <string>

// The battle style of an arena, read by the fighters.
struct GameStyle {
    std::string name;
    int style = 0;
    bool allowDash = true;
    bool allowTeleport = true;
    bool allowStum = true;
    bool legacyCombat = false;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("style", style);
        v("allowDash", allowDash);
        v("allowTeleport", allowTeleport);
        v("allowStum", allowStum);
        v("legacyCombat", legacyCombat);
    }
};
