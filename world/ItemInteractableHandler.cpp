/*
 * Switches a collectable between a still icon and an animation. The two Configure overloads turn
 * the animator off or on to match, so the last call decides what is shown.
 */
#include "world/ItemInteractableHandler.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"

void ItemInteractableHandler::Configure(const platform::Sprite& icon) {
    if (animator && animator->Enabled()) animator->SetEnabled(false);
    if (sprRenderer) sprRenderer->sprite = icon;
}

void ItemInteractableHandler::Configure(const platform::AnimatorController& animation) {
    if (!animator) return;
    // The controller is set before the animator goes on, so it starts with the new animation.
    animator->SetController(animation);
    if (!animator->Enabled()) animator->SetEnabled(true);
}

void ItemInteractableHandler::Destroy(const std::function<void()>& /*onDestroy*/) {
    platform::GameObject::Destroy(gameObject);
}
