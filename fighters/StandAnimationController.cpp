/*
 * Sends one trigger to the registered animators, so that separate sprite pieces change animation
 * together, and skips handles whose animator is gone.
 */
#include "fighters/StandAnimationController.h"

#include <algorithm>

void StandAnimationController::SetAnimation(const std::string& name) {
    lastAnimation = name;
    for (const auto& animator : animators)
        if (animator) animator->SetTrigger(name);
}

void StandAnimationController::Register(platform::Animator* animator) {
    if (animator) animators.emplace_back(animator);
}

void StandAnimationController::Deregister(platform::Animator* animator) {
    // Removes the first match; an animator that was not registered changes nothing.
    auto it = std::find_if(animators.begin(), animators.end(),
                           [animator](const auto& h) { return h == animator; });
    if (it != animators.end()) animators.erase(it);
}
