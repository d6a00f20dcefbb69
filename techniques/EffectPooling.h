#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "techniques/EffectProperty.h"

namespace platform {
class Animator;
class SpriteRenderer;
class Transform;
}  // namespace platform

// One pooled effect object: a sprite with its animator, in use or idle.
class EffectConfiguration : public platform::Behaviour {
public:
    platform::SpriteRenderer* spriteRenderer = nullptr;
    platform::Animator* animator = nullptr;
    bool enable = false;
    std::string defaultSortingLayer = "Character";
    // Runs when the effect switches off; a new use does not clear it.
    std::function<void()> OnDisableEvent;

    bool Enable() const { return enable; }
    // Runs OnDisableEvent, stops the effect's timer, detaches it and switches its object off.
    void Disable();
    // Re-parents the effect, keeping its world position.
    void SetParent(platform::Transform* parent);
    void SetScale(platform::Vector2 scale);
    // Switches the effect off after `cooldown` seconds.
    void StartDiableTimer(float cooldown);
};

// The records of one kind of effect.
struct EffectData {
    EffectType type = EffectType::Explosion;
    std::vector<EffectProperty> data;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("data", data);
    }
};

// The arena's pool of one-shot sprite effects. Today it serves requests by kind and number,
// which the fighter's defeat emblem uses; requests by record, random effects and their sounds
// join with the effect pools.
class EffectPooling : public platform::Behaviour {
public:
    std::vector<EffectData> effectDatabase;
    // Every effect object made; the list never shrinks.
    std::vector<platform::Handle<EffectConfiguration>> objectData;
    platform::Vector2 rightVector{1, 1};
    platform::Vector2 leftVector{-1, 1};

    // The scene's pool, found on first use and cached; none without one.
    static EffectPooling* instance();

    // Record `number` of the first entry of `type`, variant `dataIndex` (past the last: the
    // last), at `position` + the record's offset mirrored by `direction`, facing right when
    // `direction` > 0; it switches off after the record's coolDown. None when the kind or the
    // number is not authored, or `dataIndex` is negative (logged).
    EffectConfiguration* RequestEffect(EffectType type, int number, platform::Vector2 position,
                                       float direction, int dataIndex);
    // The same with the record itself, at (x, y).
    EffectConfiguration* RequestEffect(const EffectProperty& property, float x, float y,
                                       float direction, int index);

private:
    EffectConfiguration* Take();
    EffectConfiguration* Play(const EffectProperty& property, platform::Vector2 position,
                              float direction, int dataIndex);
    static platform::EngineHandle<EffectPooling> cached_;
};
