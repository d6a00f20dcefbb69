#pragma once

#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Math.h"
#include "records/DamageProperty.h"
#include "records/EffectProperty.h"

// What a remote copy does with the step's hit box.
struct ComboProxyVariables {
    // The copy keeps its hit box on until "DisableCollider" instead of switching it off soon
    // after the step starts.
    bool keepEnableCollider = false;

    template <class V>
    void Fields(V& v) {
        v("keepEnableCollider", keepEnableCollider);
    }
};

struct AdditionalSpeed {
    bool enable = false;
    float speed = 0;

    template <class V>
    void Fields(V& v) {
        v("enable", enable);
        v("speed", speed);
    }
};

// The attacker's own timing and movement of a step.
struct ComboClientVariables {
    // A step that starts with nothing in reach pushes the fighter forward.
    bool moveOnCombo = false;
    // Walking stops when a step starts.
    bool stopMovement = false;
    AdditionalSpeed additionalSpeed;
    // Seconds the step lasts.
    float totalTime = 0;
    // The hit moment, as the time left: it comes when the step's countdown falls to it.
    float hitAtTime = 0;
    float hitDistance = 0;

    template <class V>
    void Fields(V& v) {
        v("moveOnCombo", moveOnCombo);
        v("stopMovement", stopMovement);
        v("additionalSpeed", additionalSpeed);
        v("totalTime", totalTime);
        v("hitAtTime", hitAtTime);
        v("hitDistance", hitDistance);
    }
};

// Where the hit effect of a step shows.
struct DamageEffectConfiguration {
    // From the fighter; x is mirrored by the facing.
    platform::Vector2 effectPosition;
    bool overrideEffect = false;
    std::string effectId;

    template <class V>
    void Fields(V& v) {
        v("effectPosition", effectPosition);
        v("overrideEffect", overrideEffect);
        v("effectId", effectId);
    }
};

// One melee combo step: its animation (also its key), its timing, the hurt reaction the victim
// plays and the hit effects.
struct ComboProperty {
    std::string animationHash;
    bool finishOnCallback = false;
    bool vibrate = false;
    ::DamageProperty damageProperty;
    ComboProxyVariables proxyVariables;
    ComboClientVariables clientVariables;
    DamageEffectConfiguration effectConfig;
    EffectProperty effect;
    platform::AudioClip soundEffect;

    const std::string& Hash() const { return animationHash; }
    bool FinishOnCallback() const { return finishOnCallback; }
    bool Vibrate() const { return vibrate; }
    const ::DamageProperty& DamageProperty() const { return damageProperty; }
    const ComboProxyVariables& ProxyVariables() const { return proxyVariables; }
    const ComboClientVariables& ClientVariables() const { return clientVariables; }
    const DamageEffectConfiguration& EffectConfig() const { return effectConfig; }
    const EffectProperty& Effect() const { return effect; }
    const platform::AudioClip& SoundEffect() const { return soundEffect; }

    template <class V>
    void Fields(V& v) {
        v("animationHash", animationHash);
        v("finishOnCallback", finishOnCallback);
        v("vibrate", vibrate);
        v("damageProperty", damageProperty);
        v("proxyVariables", proxyVariables);
        v("clientVariables", clientVariables);
        v("effectConfig", effectConfig);
        v("effect", effect);
        v("soundEffect", soundEffect);
    }
};
