/*
 * Shows a helper figure that plays an animation beside a fighter, with an optional coloured effect
 * piece hung from it. One Configure stores the effect and colours; the other uses them to swap the
 * piece and start the animation, so the storing call comes first. CharacterHelperPooling makes the
 * figures: Pool instantiates the template and needs a CharacterHelper on its root, which
 * BuildFigure adds.
 */
#include "techniques/CharacterHelper.h"

#include <utility>

#include "appearance/OutfitComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "records/BasePropertyConfiguration.h"
#include "techniques/TechniqueEffectManager.h"

namespace {

constexpr const char* kFigureSprite = "helpers/figure";
constexpr const char* kFigureAnimator = "animators/helper";
// Drawn with the fighters, in front of the one it stands beside.
constexpr const char* kFigureLayer = "Character";
constexpr int kFigureOrder = 2;
// The figure's feet are half a unit under the middle of the fighter's body it hangs from.
constexpr float kFigureDrop = -0.5f;

}  // namespace

// ---- the figure ---------------------------------------------------------------------------------

void CharacterHelper::Configure(const BasePropertyConfiguration* effect,
                                std::vector<::ColorObject> colors) {
    // The effect is kept as a bare pointer, so its record must outlive its use here; the colours
    // are owned by the figure.
    fx = effect;
    colorObject = std::move(colors);
}

void CharacterHelper::Configure(const std::string& animation, bool useFX) {
    TechniqueEffectManager* effects = TechniqueEffectManager::instance();
    // The previous piece goes back before a new one is requested, so replaying an animation does
    // not pile up effects on the figure.
    if (OutfitComponent* shown = effectComponent.Get(); shown && effects) effects->Disable(shown);
    effectComponent = {};
    if (useFX && fx && effects) {
        // A request may yield no piece; the handle then stays empty and the animation still plays.
        if (OutfitComponent* piece = effects->RequestEffect(*fx, colorObject)) {
            piece->SetParent(transform);
            effectComponent = piece;
        }
    }
    if (animator) {
        // Enabled before the trigger is set, so the animator is running when it receives it.
        animator->SetEnabled(true);
        animator->SetTrigger(animation);
    }
}

// Both arguments are ignored: the figure sits at a fixed offset from its parent, with z at 0.
void CharacterHelper::SetPosition(platform::Vector3 /*pos*/, int /*direction*/) {
    transform->SetLocalPosition({kLocalPosition.x, kLocalPosition.y, 0});
}

void CharacterHelper::Dispose() {
    OutfitComponent* shown = effectComponent.Get();
    if (!shown) return;
    if (TechniqueEffectManager* effects = TechniqueEffectManager::instance())
        effects->Disable(shown);
    transform->SetRotationZ(0);
    effectComponent = {};
}

// ---- the maker ----------------------------------------------------------------------------------

platform::EngineHandle<CharacterHelperPooling> CharacterHelperPooling::cached_;

CharacterHelperPooling* CharacterHelperPooling::instance() {
    // The search runs only while the handle is empty, so later calls reuse the object found. The
    // result is null when the search finds none.
    if (!cached_) cached_ = platform::GameObject::FindObjectOfType<CharacterHelperPooling>(true);
    return cached_.Get();
}

CharacterHelper* CharacterHelperPooling::Pool(platform::Vector2 /*pos*/, int direction) {
    const platform::Template* source = platform::Resources::Load(figureTemplate);
    if (!source) {
        platform::Log::Error("helper figures: no template \"", figureTemplate, "\"");
        return nullptr;
    }
    platform::GameObject* object = platform::GameObject::Instantiate(*source);
    auto* helper = object->GetComponent<CharacterHelper>();
    if (!helper) {
        platform::Log::Error("helper figures: template \"", figureTemplate, "\" has no figure");
        // The instance was already created, so it is destroyed here rather than left behind
        // without a usable figure.
        platform::GameObject::Destroy(object);
        return nullptr;
    }
    // The direction becomes the horizontal scale: 1 keeps the figure as drawn, -1 mirrors it, and
    // 0 would flatten it to nothing.
    object->transform.SetLocalScale({static_cast<float>(direction), 1, 1});
    return helper;
}

void CharacterHelperPooling::BuildFigure(platform::GameObject& root) {
    auto* helper = root.AddComponent<CharacterHelper>();
    helper->animator = root.AddComponent<platform::Animator>();
    helper->animator->SetController(platform::AnimatorController(kFigureAnimator));
    // The sprite sits on a child so its drop survives SetPosition, which moves the root: with the
    // root at local y 0.2, the sprite is at 0.2 - 0.5 = -0.3.
    platform::GameObject* body = platform::GameObject::Create("Figure", &root.transform);
    body->transform.SetLocalPosition({0, kFigureDrop, 0});
    auto* sprite = body->AddComponent<platform::SpriteRenderer>();
    sprite->sprite = kFigureSprite;
    sprite->SetSortingLayerName(kFigureLayer);
    sprite->sortingOrder = kFigureOrder;
}
