#pragma once

#include <memory>
#include <string>

// An effect record of the arena's effect pool; its type lives with the techniques, which own the
// pool. Only code that plays or reads the effects needs the whole type.
struct EffectProperty;

// One teleport style, authored per vocation: its effects where the fighter vanishes and where it
// reappears, and its two animations. The arena keeps the same records by id, so that the other
// clients replay the vanishing effect the owner names.
struct TeleportProperty {
    // Sent with "SyncTeleportEffect"; the arena's table is looked up by it.
    int id = 0;
    // At the starting point; none for no effect.
    std::shared_ptr<EffectProperty> fadeInEffect;
    // At the target; none for no effect.
    std::shared_ptr<EffectProperty> fadeOutEffect;
    // Empty for none.
    std::string introAnimationHash;
    std::string exitAnimationHash;

    int Id() const { return id; }
    const EffectProperty* FadeInEffect() const { return fadeInEffect.get(); }
    const EffectProperty* FadeOutEffect() const { return fadeOutEffect.get(); }
    const std::string& IntroAnimationHash() const { return introAnimationHash; }
    const std::string& ExitAnimationHash() const { return exitAnimationHash; }

    // Instantiated only where the effect record's type is whole (the loaders).
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("fadeInEffect", fadeInEffect);
        v("fadeOutEffect", fadeOutEffect);
        v("introAnimationHash", introAnimationHash);
        v("exitAnimationHash", exitAnimationHash);
    }
};
