#pragma once

#include <functional>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"

namespace platform {
class Animator;
class SpriteRenderer;
}  // namespace platform

// A collectable of the collect missions, placed by the map at a spawn point.
class ItemInteractableHandler : public platform::Behaviour {
public:
    platform::SpriteRenderer* sprRenderer = nullptr;
    platform::Animator* animator = nullptr;

    // Shows a still icon: the animator goes off.
    void Configure(const platform::Sprite& icon);
    // Plays the animation: the animator gets it and goes on.
    void Configure(const platform::AnimatorController& animation);
    // Destroys the collectable's object; the callback is not used.
    void Destroy(const std::function<void()>& onDestroy = nullptr);
};
