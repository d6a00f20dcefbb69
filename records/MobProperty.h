#pragma once

#include "platform/content/Assets.h"
#include "platform/engine/Math.h"
#include "records/ColliderProperties.h"

struct MobRendererData {
    platform::Sprite sprite;
    platform::AnimatorController animation;
    BoxColliderSettings colliderSettings;
    // Local position of the health bar.
    platform::Vector2 healthOffset;

    template <class V>
    void Fields(V& v) {
        v("sprite", sprite);
        v("animation", animation);
        v("colliderSettings", colliderSettings);
        v("healthOffset", healthOffset);
    }
};

// An authored mob, found by id when the game server creates one.
struct MobProperty {
    int id = 0;
    float distanceToHitPlayer = 0;
    // The server sends the wind-up with each attack; kept as authored.
    float delayToExecuteMeleeAttack = 0;
    MobRendererData rendererSettings;
    platform::AudioClip onDeathSound;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("distanceToHitPlayer", distanceToHitPlayer);
        v("delayToExecuteMeleeAttack", delayToExecuteMeleeAttack);
        v("rendererSettings", rendererSettings);
        v("onDeathSound", onDeathSound);
    }
};
