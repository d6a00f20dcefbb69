/*
 * Lends out reusable sprite effects and takes them back. The request forms end in Configure, which
 * takes an idle object or builds one, fills it from the record and one variant, places it and
 * marks it busy. The timed forms then start a wait that ends in Disable, which returns the object
 * to the pool through OnIdle. An object's enable flag and its mark in idle_ describe the same
 * state and have to change together. Animator controllers are looked up by name once and kept for
 * later requests.
 */
#include "techniques/EffectPooling.h"

#include <algorithm>
#include <utility>

#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/Animator.h"
#include "platform/render/Rendering.h"
#include "platform/render/SpriteRenderer.h"
#include "records/EffectProperty.h"

using platform::GameObject;
using platform::Vector2;

platform::EngineHandle<EffectPooling> EffectPooling::cached_;

void EffectConfigurationUI::Configure(const EffectRendererData& data) {
    if (spriteRenderer) spriteRenderer->sprite = data.icon;
    if (animator) {
        animator->SetController(data.animation);
        animator->SetEnabled(true);
    }
}

void EffectConfigurationUI::Disable() {
    if (animator) animator->SetEnabled(false);
}

// The callback runs first, while the effect still counts as in use. If it requests another effect,
// the pool therefore cannot hand it this same object halfway through switching off.
void EffectConfiguration::Disable() {
    if (OnDisableEvent) {
        // A copy: the callback may replace itself.
        auto callback = OnDisableEvent;
        callback();
    }
    // Cancels a switch-off timer that is still pending after an early Disable. Left running, it
    // would end the object's next use too soon.
    StopAllWaits();
    enable = false;
    // Comes after enable is cleared, since Take accepts a marked slot only if its effect is off.
    // Without a pool there is nobody to tell, and the rest still runs.
    if (EffectPooling* pool = EffectPooling::instance()) pool->OnIdle(*this);
    ui.Disable();
    transform->SetParent(nullptr, true);
    gameObject->SetActive(false);
}

void EffectConfiguration::ChangeSortingLayer(const std::string& layer) {
    if (spriteRenderer) spriteRenderer->SetSortingLayerName(layer);
}

void EffectConfiguration::ResetSortingLayer() {
    ChangeSortingLayer(defaultSortingLayer);
}

void EffectConfiguration::SetParent(platform::Transform* parent) {
    transform->SetParent(parent, true);
}

void EffectConfiguration::SetScale(Vector2 scale) {
    transform->SetLocalScale({scale.x, scale.y, 1});
}

void EffectConfiguration::SetLocalPosition(Vector2 position) {
    transform->SetLocalPosition({position.x, position.y, 0});
}

void EffectConfiguration::Rotate(platform::Vector3 angle) {
    // A flat scene turns about z only.
    transform->SetLocalRotationZ(angle.z);
}

void EffectConfiguration::StartDiableTimer(float cooldown) {
    StartWait(cooldown, [this] { Disable(); });
}

const EffectProperty* EffectData::GetData(int index) const {
    // The sign is tested before the cast, which would turn -1 into a huge index. With three
    // records, 0 to 2 are found and 3 gives none.
    if (index < 0 || static_cast<size_t>(index) >= data.size()) return nullptr;
    return &data[static_cast<size_t>(index)];
}

const EffectProperty* EffectData::GetRandomData() const {
    // Keeps the draw below from getting an empty range.
    if (data.empty()) return nullptr;
    return &data[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(data.size())))];
}

EffectPooling* EffectPooling::instance() {
    // The scene is searched only while the handle holds nothing, so a scene without a pool is
    // searched again on each call.
    if (!cached_) cached_ = GameObject::FindObjectOfType<EffectPooling>();
    return cached_.Get();
}

const EffectData* EffectPooling::GetData(EffectType type) const {
    for (const auto& kind : effectDatabase)
        if (kind.type == type) return &kind;
    return nullptr;
}

// An unknown type and a number out of range end in the same log entry, so callers need only test
// for none.
const EffectProperty* EffectPooling::Record(EffectType type, int number) const {
    const EffectData* kind = GetData(type);
    const EffectProperty* property = kind ? kind->GetData(number) : nullptr;
    if (!property) platform::Log::Error("no effect ", static_cast<int>(type), "/", number);
    return property;
}

void EffectPooling::Start() {
    // The results are dropped on purpose: the calls fill controllers_, so that a request during
    // play finds its controller there.
    for (const EffectData& kind : effectDatabase)
        for (const EffectProperty& property : kind.data)
            for (const EffectRendererData& variant : property.data) Controller(variant.animation);
}

std::shared_ptr<const platform::AnimatorControllerAsset> EffectPooling::Controller(
    const platform::AnimatorController& name) {
    if (name.IsNone()) return nullptr;
    for (const auto& [known, asset] : controllers_)
        if (known == name.name) return asset;
    auto asset = platform::Rendering::Get().FindController(name.name);
    if (!asset) platform::Log::Error("animator controller '", name.name, "' is not loaded");
    // A failed lookup is stored too, as an empty pointer. The error is thus logged once per name,
    // and a controller loaded later under that name is not picked up.
    controllers_.emplace_back(name.name, asset);
    return asset;
}

void EffectPooling::OnIdle(const EffectConfiguration& effect) {
    const size_t slot = effect.poolSlot_;
    // The slot must hold this very effect. One made outside the pool keeps the default slot 0 and
    // would otherwise mark the pool's first object idle while it is in use.
    if (slot < objectData.size() && objectData[slot] == &effect) idle_.Mark(slot, true);
}

// Returns an object that still counts as idle; Configure marks it busy. Slots whose object no
// longer exists are passed over.
EffectConfiguration* EffectPooling::Take() {
    if (size_t idle = idle_.FirstIdle(objectData,
                                      [](const auto& effect) { return effect && !effect->enable; });
        idle != IdleSlots::kNone)
        return objectData[idle].Get();
    // The effect object: its sprite and animator, and a second sprite with its own animator.
    GameObject* object = GameObject::Create("Effect");
    auto* effect = object->AddComponent<EffectConfiguration>();
    effect->spriteRenderer = object->AddComponent<platform::SpriteRenderer>();
    effect->spriteRenderer->SetSortingLayerName(effect->defaultSortingLayer);
    effect->animator = object->AddComponent<platform::Animator>();
    effect->renderer = effect->spriteRenderer;
    // A child of the effect object, so it moves, mirrors and switches off with it. Its animator
    // stays off until the second sprite is configured.
    GameObject* second = GameObject::Create("Effect UI", &object->transform);
    effect->ui.spriteRenderer = second->AddComponent<platform::SpriteRenderer>();
    effect->ui.spriteRenderer->SetSortingLayerName(effect->defaultSortingLayer);
    effect->ui.animator = second->AddComponent<platform::Animator>();
    effect->ui.animator->SetEnabled(false);
    // The slot is the list's size before the object is added: with four effects the new one gets
    // slot 4, and idle_ is then widened to cover five.
    effect->poolSlot_ = objectData.size();
    objectData.emplace_back(effect);
    idle_.Cover(objectData.size());
    return effect;
}

EffectConfiguration* EffectPooling::Configure(const EffectProperty& property, Vector2 position,
                                              float direction, int index,
                                              std::function<void()> onEvent) {
    // Until the object is marked busy further down, another request would be given the same one,
    // so nothing in between may ask the pool for an effect.
    EffectConfiguration* effect = Take();
    // A callback of an earlier use must not run when this one ends.
    effect->OnDisableEvent = std::move(onEvent);
    if (const EffectRendererData* variant = property.GetRendererData(index)) {
        // Our animations carry no frames, so the variant's icon is what is drawn.
        effect->spriteRenderer->sprite = variant->icon;
        effect->animator->SetController(Controller(variant->animation));
    } else {
        // Without a variant the sprite is cleared, or the icon of the object's earlier use would
        // show again.
        effect->spriteRenderer->sprite = {};
    }
    effect->spriteRenderer->sortingOrder = property.rendererOrder;
    effect->animator->SetEnabled(true);
    effect->gameObject->SetActive(true);
    // At this point needResetColor still belongs to the earlier use, so it has to be read before
    // this record's value replaces it.
    if (effect->needResetColor && effect->renderer)
        effect->renderer->color = platform::Color::White();
    effect->needResetColor = property.resetColorAfterEffect;
    if (!property.soundEffect.IsNone())
        if (StaticComponents* hub = StaticComponents::instance.Get(); hub && hub->soundManager)
            hub->soundManager->PlaySound(property.soundEffect);
    effect->enable = true;
    idle_.Mark(effect->poolSlot_, false);
    // The offset is authored for an effect facing right and is mirrored in x only. At (10, 2) with
    // offset (3, 1), direction 1 gives (13, 3) and -1 gives (7, 3). The direction is a factor, not
    // just a sign, so callers should pass 1 or -1.
    Vector2 at = position + Vector2{property.offset.x * direction, property.offset.y};
    effect->transform->SetPosition({at.x, at.y, 0});
    // A direction of 0 counts as left.
    effect->SetScale(direction > 0 ? rightVector : leftVector);
    return effect;
}

EffectConfiguration* EffectPooling::RequestEffect(const EffectProperty& property, Vector2 position,
                                                  float direction, int index) {
    return RequestEffect(property, position, direction, index, nullptr, property.coolDown);
}

EffectConfiguration* EffectPooling::RequestEffect(const EffectProperty& property, float x, float y,
                                                  float direction, int index) {
    return RequestEffect(property, Vector2{x, y}, direction, index);
}

EffectConfiguration* EffectPooling::RequestRandomEffect(EffectType type, Vector2 position,
                                                        float direction) {
    const EffectData* kind = GetData(type);
    const EffectProperty* property = kind ? kind->GetRandomData() : nullptr;
    if (!property) {
        platform::Log::Error("no effect of kind ", static_cast<int>(type));
        return nullptr;
    }
    // Only the record is random; the variant is always its first.
    return RequestEffect(*property, position, direction, 0);
}

EffectConfiguration* EffectPooling::RequestEffect(EffectType type, int number, Vector2 position,
                                                  float direction) {
    return RequestEffect(type, number, position, direction, 0);
}

EffectConfiguration* EffectPooling::RequestEffect(EffectType type, int number, Vector2 position,
                                                  float direction, int dataIndex) {
    const EffectProperty* property = Record(type, number);
    // The record is resolved first, so an unknown one takes no object from the pool.
    return property ? RequestEffect(*property, position, direction, dataIndex) : nullptr;
}

EffectConfiguration* EffectPooling::GetEffect(EffectType type, int number, Vector2 position,
                                              float direction, std::function<void()> onEvent) {
    const EffectProperty* property = Record(type, number);
    return property ? CreateAndConfigure(*property, position, direction, number, std::move(onEvent))
                    : nullptr;
}

EffectConfiguration* EffectPooling::CreateAndConfigure(const EffectProperty& property,
                                                       Vector2 position, float direction, int index,
                                                       std::function<void()> onEvent) {
    return Configure(property, position, direction, index, std::move(onEvent));
}

EffectConfiguration* EffectPooling::RequestEffect(const EffectProperty& property, Vector2 position,
                                                  float direction, int index,
                                                  std::function<void()> onEvent) {
    return RequestEffect(property, position, direction, index, std::move(onEvent),
                         property.coolDown);
}

// The timed forms all end here. The given time replaces the record's coolDown, and onEvent runs
// when it is over, or earlier if someone disables the effect first.
EffectConfiguration* EffectPooling::RequestEffect(const EffectProperty& property, Vector2 position,
                                                  float direction, int index,
                                                  std::function<void()> onEvent, float time) {
    EffectConfiguration* effect =
        Configure(property, position, direction, index, std::move(onEvent));
    effect->StartDiableTimer(time);
    return effect;
}
