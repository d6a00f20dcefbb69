/*
 * Plays one animation name on all the fighter's registered animators and a matching short one on
 * its stand, if it has one. Configure looks up the idle, energy and run names and should come
 * before the training methods, which use them. UpdateAnimation acts locally; SyncedAnimation does
 * the same and then passes the name to the network player.
 */
#include "fighters/ControllerAnimation.h"

#include <algorithm>

#include "fighters/BasePlayerInstance.h"
#include "fighters/StandAnimationController.h"
#include "match/GameplayDatabase.h"
#include "match/RPCS.h"
#include "platform/engine/Log.h"
#include "platform/render/Animator.h"

namespace {

std::string AnimationName(AnimationType type, int id) {
    GameplayDatabase* database = GameplayDatabase::instance.Get();
    if (!database) {
        platform::Log::Error("no arena animation table; animation ", static_cast<int>(type), "/",
                             id, " has no name");
        return {};
    }
    return database->GetAnimation(static_cast<int>(type), id);
}

bool Contains(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

}  // namespace

void ControllerAnimation::Configure(int idleId, int energyId, int runId) {
    idleAnimation = AnimationName(AnimationType::idle, idleId);
    energyAnimation = AnimationName(AnimationType::energy, energyId);
    runAnimation = AnimationName(AnimationType::run, runId);
    // Only recorded, not played: OnDisposeTraining then has nothing to undo if no animation was
    // started.
    lastAnimation = idleAnimation;
}

void ControllerAnimation::Register(platform::Animator* animator) {
    // Pieces destroyed without a deregistration leave here.
    std::erase_if(animatorData, [](const auto& h) { return !h; });
    if (animator) animatorData.emplace_back(animator);
}

void ControllerAnimation::Deregister(platform::Animator* animator) {
    // Removes the first match only, and Register does not look for duplicates, so each
    // registration needs its own deregistration.
    auto it = std::find_if(animatorData.begin(), animatorData.end(),
                           [animator](const auto& h) { return h == animator; });
    if (it != animatorData.end()) animatorData.erase(it);
}

void ControllerAnimation::UpdateAnimation(const std::string& name) {
    // Keeps the requested name even when the fighter is sent to idle in its stand's place.
    lastAnimation = name;
    StandAnimationController* stand = StandController.Get();
    // While the stand fights, the fighter itself stands idle.
    const std::string& fired = stand && Contains(name, "CO") ? idleAnimation : name;
    for (const auto& animator : animatorData)
        if (animator) animator->SetTrigger(fired);
    if (!stand) return;
    // "CO" is tested before "R", so a name holding both counts as "CO". "CO6" gives the stand
    // "CO", and a name with neither gives "I".
    if (Contains(name, "CO"))
        stand->SetAnimation("CO");
    else if (Contains(name, "R"))
        stand->SetAnimation("R");
    else
        stand->SetAnimation("I");
}

void ControllerAnimation::SyncedAnimation(const std::string& name) {
    UpdateAnimation(name);
    // Without an instance or a network player the animation still plays locally.
    if (RPCS* rpcs = _instance ? _instance->NetworkPlayer() : nullptr)
        rpcs->SynchronizeAnimation(name);
}

void ControllerAnimation::OnTrainingMelee() {
    SyncedAnimation("CO6");
    // A repeated melee restarts the wait, so idle returns kTrainingMeleeSeconds after the last one
    // and does not cut it short.
    if (OnTraining.Valid()) StopWait(OnTraining);
    OnTraining = StartWait(kTrainingMeleeSeconds, [this] {
        SyncedAnimation(idleAnimation);
        // Cleared so that the next melee does not stop a wait that has already ended.
        OnTraining = {};
    });
}

void ControllerAnimation::OnTrainingChakra() {
    // No wait is started here: the energy animation lasts until another replaces it, as
    // OnDisposeTraining does.
    SyncedAnimation(energyAnimation);
}

void ControllerAnimation::OnDisposeTraining() {
    // The test avoids a needless network message when the fighter is already idle.
    if (lastAnimation != idleAnimation) SyncedAnimation(idleAnimation);
}
