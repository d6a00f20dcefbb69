/*
 * Carries a fighter's attribute values, jump numbers and ability switches, with Fields tying each
 * member to its JSON key. The attributes are a list of type and value pairs, so nothing here stops
 * a type from being absent or listed twice.
 */
#pragma once

#include <vector>
#include "core/CoreEnums.h"

// One attribute and its value.
struct AttributeFactor {
    AttributeType Type{};
    float value = 0;

    AttributeFactor() = default;
    AttributeFactor(AttributeType type, float factor) : Type(type), value(factor) {}

    template <class V>
    void Fields(V& v) {
        v("Type", Type);
        v("value", value);
    }
};

// A fighter's attributes and movement abilities as the spawn data carries them (JSON).
struct AttributeData {
    std::vector<AttributeFactor> attributeData;
    std::vector<float> jumpData;
    // The switches start false, so a default-made record grants none of these abilities.
    bool canClimb = false;
    bool canDash = false;
    bool canTeleport = false;
    bool canFly = false;
    bool canExtraJump = false;

    template <class V>
    void Fields(V& v) {
        v("attributeData", attributeData);
        v("jumpData", jumpData);
        v("canClimb", canClimb);
        v("canDash", canDash);
        v("canTeleport", canTeleport);
        v("canFly", canFly);
        v("canExtraJump", canExtraJump);
    }
};
