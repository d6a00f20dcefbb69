#pragma once

// One melee combo step; its fields come with the melee combos.
struct ComboProperty {
    template <class V>
    void Fields(V&) {}
};
