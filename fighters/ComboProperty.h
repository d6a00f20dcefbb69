#pragma once

#include <string>

#include "fighters/DamageProperty.h"

// One melee combo step. The hit detection reads what the victim plays; the step's timing and
// probe fields come with the melee combos.
struct ComboProperty {
    // The step's animation, also its name on the wire.
    std::string animationHash;
    // What the victim plays when the step hits it.
    ::DamageProperty damageProperty;

    const std::string& AnimationHash() const { return animationHash; }
    const ::DamageProperty& DamageProperty() const { return damageProperty; }

    template <class V>
    void Fields(V& v) {
        v("animationHash", animationHash);
        v("damageProperty", damageProperty);
    }
};
