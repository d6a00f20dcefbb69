#include "appearance/OutfitComponent.h"

#include <algorithm>
#include <string>

#include "appearance/OutfitPiece.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "records/BasePropertyConfiguration.h"
#include "records/ColorObject.h"

void OutfitComponentChild::Configure(platform::Color colour, float alpha) {
    targetColor = colour;
    SetAlpha(alpha);
}

void OutfitComponentChild::SetAlpha(float alpha) {
    spriteRenderer->color = targetColor;
    spriteRenderer->color.a = alpha;
}

void OutfitComponentChild::Reset() {
    targetColor = platform::Color::White();
    spriteRenderer->color = targetColor;
    // Emptied in place: a piece given back and taken again every launch keeps its name's room.
    spriteRenderer->sprite.name.clear();
    spriteRenderer->sortingOrder = 0;
    spriteRenderer->SetSortingLayerName(kCharacterLayer);
}

void OutfitComponent::Configure(std::shared_ptr<const BaseOutfitPiece> outfitPiece,
                                platform::AnimatorController controller, ItemLayer itemLayer) {
    piece = std::move(outfitPiece);
    animator->SetController(controller);
    layer = itemLayer;
}

void OutfitComponent::ConfigureTechnique(const BasePropertyConfiguration& config,
                                         const std::vector<ColorObject>& entries) {
    if (overrideScale) transform->SetLocalScale({1, 1, 1});
    if (rotated) transform->SetLocalRotationZ(0);
    overrideScale = false;
    rotated = false;
    animator->SetController(config.animation);
    size_t count = std::min(componentData.size(), config.fragmentLayer.size());
    for (size_t i = 0; i < count; ++i) {
        const FragmentLayer& fragment = config.fragmentLayer[i];
        platform::SpriteRenderer* renderer = componentData[i]->spriteRenderer;
        renderer->sprite = fragment.Icon;
        renderer->sortingOrder = fragment.orderInLayer;
        renderer->SetSortingLayerName(OutfitComponentChild::kTechniqueLayer);
        bool inside = fragment.colorSlotIndex >= 0 &&
                      fragment.colorSlotIndex < static_cast<int>(entries.size());
        platform::Color colour =
            inside ? entries[static_cast<size_t>(fragment.colorSlotIndex)].GetColorByIndex(
                         fragment.rendererLayer)
                   : platform::Color::White();
        componentData[i]->Configure(colour, colour.a);
    }
}

void OutfitComponent::SetScale(float x, float y, float z) {
    transform->SetLocalScale({x, y, z});
    overrideScale = true;
}

void OutfitComponent::SetRotate(float degrees) {
    transform->SetRotationZ(degrees);
    rotated = true;
}

void OutfitComponent::SetParent(platform::Transform* target) {
    transform->SetParent(target, false);
}

bool OutfitComponent::Active() const {
    return gameObject->ActiveSelf();
}

void OutfitComponent::Active(bool on) {
    gameObject->SetActive(on);
}

void OutfitComponent::SetAlpha(float alpha) {
    for (auto* child : componentData) child->SetAlpha(alpha);
}

void OutfitComponent::ClearSprites() {
    for (auto* child : componentData) child->spriteRenderer->sprite = {};
}

void OutfitComponent::OverrideSize(int level, float factor) {
    float scale = (1 + 0.02f * static_cast<float>(level)) * factor;
    transform->SetLocalScale({scale, scale, scale});
}

platform::EngineHandle<OutfitPooling> OutfitPooling::instance;

OutfitPooling* OutfitPooling::Instance() {
    if (!instance) instance = platform::GameObject::FindObjectOfType<OutfitPooling>();
    return instance.Get();
}

OutfitComponent* OutfitPooling::Get(int childCount) {
    OutfitComponent* found = nullptr;
    for (size_t i = idle.size(); i-- > 0;) {
        OutfitComponent* candidate = idle[i].Get();
        if (!candidate) {
            idle.erase(idle.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (candidate->Id == childCount) {
            found = candidate;
            idle.erase(idle.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    if (!found) {
        auto* object =
            platform::GameObject::Create("Outfit Piece " + std::to_string(childCount), transform);
        found = object->AddComponent<OutfitComponent>();
        found->Id = childCount;
        found->animator = object->AddComponent<platform::Animator>();
        for (int c = 0; c < childCount; ++c) {
            auto* child =
                platform::GameObject::Create("Sprite " + std::to_string(c), &object->transform);
            auto* sprite = child->AddComponent<OutfitComponentChild>();
            sprite->spriteRenderer = child->AddComponent<platform::SpriteRenderer>();
            sprite->Reset();
            found->componentData.push_back(sprite);
        }
    }
    found->initialized = true;
    found->animator->SetEnabled(true);
    found->gameObject->SetActive(true);
    found->transform->SetLocalPosition({0, 0, 0});
    return found;
}

void OutfitPooling::Disable(OutfitComponent* component) {
    // A piece given back twice would be handed to two users.
    if (!component || !component->initialized) return;
    component->initialized = false;
    // A returned piece shows nothing of its last user: the next one may be a fighter's piece after
    // a technique's.
    for (auto* child : component->componentData) child->Reset();
    component->transform->SetLocalScale({1, 1, 1});
    component->transform->SetLocalRotationZ(0);
    component->overrideScale = false;
    component->rotated = false;
    component->gameObject->SetActive(false);
    component->transform->SetParent(transform, false);
    idle.emplace_back(component);
}
