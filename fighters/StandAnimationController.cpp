#include "fighters/StandAnimationController.h"

void StandAnimationController::SetAnimation(const std::string& name) {
    lastAnimation = name;
    for (const auto& animator : animators)
        if (animator) animator->SetTrigger(name);
}
