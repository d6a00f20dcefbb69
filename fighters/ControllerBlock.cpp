#include "fighters/ControllerBlock.h"

#include <string>

#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerJump.h"
#include "fighters/ControllerMovement.h"
#include "fighters/PlayerInstance.h"

namespace {

constexpr const char* kGuardAnimation = "B2";

}  // namespace

bool ControllerBlock::OnBlock() {
    if (!_instance || !_instance->Grounded) return false;
    if (::ControllerAnimation* animation = _instance->Animation())
        animation->SyncedAnimation(kGuardAnimation);
    _instance->OnBlock = true;
    return true;
}

void ControllerBlock::SetGroundedAnimation() {
    if (!_instance) return;
    if (::ControllerAnimation* animation = _instance->Animation())
        animation->SyncedAnimation(kGuardAnimation);
}

void ControllerBlock::OnStopBlock() {
    if (!_instance) return;
    _instance->OnBlock = false;
    if (::ControllerMovement* movement = _instance->ControllerMovement())
        if (movement->ResumeFromHeldInput()) return;
    ::ControllerAnimation* animation = _instance->Animation();
    if (!animation) return;
    if (_instance->Grounded) {
        animation->SyncedAnimation(animation->IdleAnimation());
        return;
    }
    ::ControllerJump* jump = _instance->ControllerJump();
    animation->SyncedAnimation("J" + std::to_string(jump ? jump->GetAnimationJumpIndex() : 2));
}

void ControllerBlock::StopImmediatly() {
    if (_instance) _instance->OnBlock = false;
}

void ControllerBlock::OnBlockMelee() {
    if (!staminaInitialized) defenseCount += 1;
}

void ControllerBlock::ResetMeleeCount() {
    defenseCount = 0;
}
