#pragma once

#include <string>

// One dash style, authored per vocation: the air animation, whether an air dash keeps the ground
// style, where the dash aura shows and whether pushing the other way turns the dash around.
struct DashProperty {
    // Names the style; the dash does not read it.
    int id = 0;
    // The air dash's animation.
    std::string animationHash;
    // Leaving the ground during a dash keeps the ground style: no air animation, no gravity-free
    // flight.
    bool grounded = false;
    bool showEffectOnAir = false;
    bool showEffectOnGround = false;
    // Pushing against the dash makes a reverse dash.
    bool useReverseDirection = false;

    int Id() const { return id; }
    const std::string& AnimationHash() const { return animationHash; }
    bool Grounded() const { return grounded; }
    bool ShowEffectOnAir() const { return showEffectOnAir; }
    bool ShowEffectOnGround() const { return showEffectOnGround; }
    bool UseReverseDirection() const { return useReverseDirection; }
    // The aura shows at all.
    bool ShowsAura() const { return showEffectOnAir || showEffectOnGround; }

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("animationHash", animationHash);
        v("grounded", grounded);
        v("showEffectOnAir", showEffectOnAir);
        v("showEffectOnGround", showEffectOnGround);
        v("useReverseDirection", useReverseDirection);
    }
};
