#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "records/HitEnums.h"

// The knock-back of a hurt reaction.
struct DamageSettings {
    // False: no impulse and no hurt state, only the timer.
    bool active = false;
    // Direction of the impulse; x is mirrored against the victim's facing.
    platform::Vector2 offset;
    ::ForceMode forceMode = ::ForceMode::Force;
    float force = 0;
    // Seconds the hurt state lasts when no landing ends it.
    float cooldown = 0;

    bool Active() const { return active; }
    const platform::Vector2& Offset() const { return offset; }
    ::ForceMode ForceMode() const { return forceMode; }
    float Force() const { return force; }
    float Cooldown() const { return cooldown; }

    template <class V>
    void Fields(V& v) {
        v("active", active);
        v("offset", offset);
        v("forceMode", forceMode);
        v("force", force);
        v("cooldown", cooldown);
    }
};

// An authored hurt reaction: the hurt animation and the knock-back.
struct DamageProperty {
    std::string AnimationHash;
    ::DamageSettings DamageSettings;

    template <class V>
    void Fields(V& v) {
        v("AnimationHash", AnimationHash);
        v("DamageSettings", DamageSettings);
    }
};
