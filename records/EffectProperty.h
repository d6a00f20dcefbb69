#pragma once

#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Math.h"
#include "records/HitEnums.h"

// One animation variant of an effect.
struct EffectRendererData {
    platform::Sprite icon;
    platform::AnimatorController animation;

    template <class V>
    void Fields(V& v) {
        v("icon", icon);
        v("animation", animation);
    }
};

// An authored one-shot sprite effect.
struct EffectProperty {
    int id = 0;
    EffectType type = EffectType::Explosion;
    std::vector<EffectRendererData> data;
    // Seconds until a requested effect switches off.
    float coolDown = 0.5f;
    platform::AudioClip soundEffect;
    // Offset from the requested position; x is mirrored by the direction.
    platform::Vector2 offset;
    int rendererOrder = 0;
    bool resetColorAfterEffect = false;

    // The variant at `index`; past the last (or below the first) the nearest end; none when the
    // record has no variants.
    const EffectRendererData* GetRendererData(int index) const {
        if (data.empty()) return nullptr;
        if (index < 0) return &data.front();
        return static_cast<size_t>(index) < data.size() ? &data[static_cast<size_t>(index)]
                                                        : &data.back();
    }

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("type", type);
        v("data", data);
        v("coolDown", coolDown);
        v("soundEffect", soundEffect);
        v("offset", offset);
        v("rendererOrder", rendererOrder);
        v("resetColorAfterEffect", resetColorAfterEffect);
    }
};
