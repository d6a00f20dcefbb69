#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "records/HitEnums.h"
#include "techniques/IdleSlots.h"

struct EffectProperty;
struct EffectRendererData;

namespace platform {
class Animator;
class SpriteRenderer;
class Transform;
struct AnimatorControllerAsset;
}  // namespace platform

// The second sprite of an effect object, with its own animator.
struct EffectConfigurationUI {
    platform::SpriteRenderer* spriteRenderer = nullptr;
    platform::Animator* animator = nullptr;

    // Shows the variant's icon and runs its animation.
    void Configure(const EffectRendererData& data);
    void Disable();
};

// One pooled effect object: a sprite with its animator, in use or idle.
class EffectConfiguration : public platform::Behaviour {
public:
    EffectConfigurationUI ui;
    // Painted white again before a use that follows one whose record asked for it.
    platform::SpriteRenderer* renderer = nullptr;
    bool enable = false;
    platform::SpriteRenderer* spriteRenderer = nullptr;
    platform::Animator* animator = nullptr;
    std::string defaultSortingLayer = "Character";
    bool needResetColor = false;
    // Runs when the effect switches off; every request sets it (none when it gives none).
    std::function<void()> OnDisableEvent;

    bool Enable() const { return enable; }
    // Runs OnDisableEvent, stops the effect's timer, detaches it and switches its object off.
    void Disable();
    void ChangeSortingLayer(const std::string& layer);
    void ResetSortingLayer();
    // Re-parents the effect, keeping its world position.
    void SetParent(platform::Transform* parent);
    void SetScale(platform::Vector2 scale);
    void SetLocalPosition(platform::Vector2 position);
    void Rotate(platform::Vector3 angle);
    // Switches the effect off after `cooldown` seconds.
    void StartDiableTimer(float cooldown);

private:
    friend class EffectPooling;
    // Its place in the pool's list.
    size_t poolSlot_ = 0;
};

// The records of one kind of effect.
struct EffectData {
    EffectType type = EffectType::Explosion;
    std::vector<EffectProperty> data;

    // The record at that position, or none.
    const EffectProperty* GetData(int index) const;
    // A record at a uniformly random position; none when the kind has no records.
    const EffectProperty* GetRandomData() const;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("data", data);
    }
};

// The arena's pool of one-shot sprite effects. Requests take the first idle effect object (or
// make one; the list never shrinks), configure it from the record and its variant, place and
// mirror it and, unless the form has no timer, switch it off after the record's coolDown.
// A kind or number the data lacks is an authoring error: logged, and no effect is shown.
class EffectPooling : public platform::Behaviour {
public:
    // The records by kind; the first entry of a kind is the one used.
    std::vector<EffectData> effectDatabase;
    // Every effect object made.
    std::vector<platform::Handle<EffectConfiguration>> objectData;
    platform::Vector2 rightVector{1, 1};
    platform::Vector2 leftVector{-1, 1};

    // The scene's pool, found on first use and cached; none without one.
    static EffectPooling* instance();

    EffectConfiguration* RequestEffect(const EffectProperty& property, platform::Vector2 position,
                                       float direction, int index);
    EffectConfiguration* RequestRandomEffect(EffectType type, platform::Vector2 position,
                                             float direction);
    EffectConfiguration* RequestEffect(EffectType type, int number, platform::Vector2 position,
                                       float direction);
    EffectConfiguration* RequestEffect(EffectType type, int number, platform::Vector2 position,
                                       float direction, int dataIndex);
    // Record `number` of `type` with variant `number` too; no timer: the caller switches it off.
    EffectConfiguration* GetEffect(EffectType type, int number, platform::Vector2 position,
                                   float direction, std::function<void()> onEvent);
    // No timer: the caller switches it off.
    EffectConfiguration* CreateAndConfigure(const EffectProperty& property,
                                            platform::Vector2 position, float direction, int index,
                                            std::function<void()> onEvent);
    EffectConfiguration* RequestEffect(const EffectProperty& property, platform::Vector2 position,
                                       float direction, int index, std::function<void()> onEvent);
    EffectConfiguration* RequestEffect(const EffectProperty& property, platform::Vector2 position,
                                       float direction, int index, std::function<void()> onEvent,
                                       float time);
    // The same with the record itself, at (x, y).
    EffectConfiguration* RequestEffect(const EffectProperty& property, float x, float y,
                                       float direction, int index);
    // The first entry of that kind, or none.
    const EffectData* GetData(EffectType type) const;

protected:
    // The controllers of every record in the database are found here, once, before the first
    // frame (the database is set after the part is made).
    void Start() override;

private:
    friend class EffectConfiguration;
    // An effect went idle: the next request looks for the first idle one from there on.
    void OnIdle(const EffectConfiguration& effect);
    // A record's controller as loaded, found by name once; none when it names none.
    std::shared_ptr<const platform::AnimatorControllerAsset> Controller(
        const platform::AnimatorController& name);
    EffectConfiguration* Take();
    const EffectProperty* Record(EffectType type, int number) const;
    EffectConfiguration* Configure(const EffectProperty& property, platform::Vector2 position,
                                   float direction, int index, std::function<void()> onEvent);
    static platform::EngineHandle<EffectPooling> cached_;
    std::vector<std::pair<std::string, std::shared_ptr<const platform::AnimatorControllerAsset>>>
        controllers_;
    // The idle effects, by their place in `objectData`.
    IdleSlots idle_;
};
