#include "techniques/EffectPooling.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"

using platform::GameObject;
using platform::Vector2;

platform::EngineHandle<EffectPooling> EffectPooling::cached_;

void EffectConfiguration::Disable() {
    if (OnDisableEvent) {
        // A copy: the callback may replace itself.
        auto callback = OnDisableEvent;
        callback();
    }
    StopAllWaits();
    enable = false;
    transform->SetParent(nullptr, true);
    gameObject->SetActive(false);
}

void EffectConfiguration::SetParent(platform::Transform* parent) {
    transform->SetParent(parent, true);
}

void EffectConfiguration::SetScale(Vector2 scale) {
    transform->SetLocalScale({scale.x, scale.y, 1});
}

void EffectConfiguration::StartDiableTimer(float cooldown) {
    StartWait(cooldown, [this] { Disable(); });
}

EffectPooling* EffectPooling::instance() {
    if (!cached_) cached_ = GameObject::FindObjectOfType<EffectPooling>();
    return cached_.Get();
}

EffectConfiguration* EffectPooling::Take() {
    for (const auto& effect : objectData)
        if (effect && !effect->enable) return effect.Get();
    GameObject* object = GameObject::Create("Effect");
    auto* effect = object->AddComponent<EffectConfiguration>();
    effect->spriteRenderer = object->AddComponent<platform::SpriteRenderer>();
    effect->spriteRenderer->SetSortingLayerName(effect->defaultSortingLayer);
    effect->animator = object->AddComponent<platform::Animator>();
    objectData.emplace_back(effect);
    return effect;
}

EffectConfiguration* EffectPooling::RequestEffect(EffectType type, int number, Vector2 position,
                                                  float direction, int dataIndex) {
    auto kind = std::find_if(effectDatabase.begin(), effectDatabase.end(),
                             [type](const EffectData& d) { return d.type == type; });
    if (kind == effectDatabase.end() || number < 0 ||
        number >= static_cast<int>(kind->data.size()) || dataIndex < 0) {
        platform::Log::Error("no effect ", static_cast<int>(type), "/", number, " variant ",
                             dataIndex);
        return nullptr;
    }
    return Play(kind->data[static_cast<size_t>(number)], position, direction, dataIndex);
}

EffectConfiguration* EffectPooling::RequestEffect(const EffectProperty& property, float x, float y,
                                                  float direction, int index) {
    if (index < 0) {
        platform::Log::Error("no effect ", property.id, " variant ", index);
        return nullptr;
    }
    return Play(property, {x, y}, direction, index);
}

EffectConfiguration* EffectPooling::Play(const EffectProperty& property, Vector2 position,
                                         float direction, int dataIndex) {
    EffectConfiguration* effect = Take();
    effect->gameObject->SetActive(true);
    if (!property.data.empty()) {
        const EffectRendererData& variant =
            property.data[std::min(static_cast<size_t>(dataIndex), property.data.size() - 1)];
        effect->spriteRenderer->sprite = variant.icon;
        effect->animator->SetController(variant.animation);
    }
    effect->spriteRenderer->sortingOrder = property.rendererOrder;
    effect->enable = true;
    float facing = direction > 0 ? 1.f : -1.f;
    Vector2 at = position + Vector2{property.offset.x * direction, property.offset.y};
    effect->transform->SetPosition({at.x, at.y, 0});
    effect->SetScale(facing > 0 ? rightVector : leftVector);
    effect->StartDiableTimer(property.coolDown);
    return effect;
}
