#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class Animator;
class Transform;
}  // namespace platform

class BasePlayerInstance;
class StandAnimationController;

// Plays the fighter's animations by name: one trigger on every sprite piece of the outfit, sent
// to the other clients when asked, and mirrored on the stand companion while one is out.
class ControllerAnimation : public platform::Behaviour {
public:
    // Training melee: how long the combo move plays before the fighter is idle again.
    static constexpr double kTrainingMeleeSeconds = 0.365;

    BasePlayerInstance* _instance = nullptr;
    platform::Transform* parent = nullptr;
    std::string lastAnimation;
    // One per sprite piece; the outfit registers and deregisters them.
    std::vector<platform::Handle<platform::Animator>> animatorData;
    std::string idleAnimation;
    std::string energyAnimation;
    std::string runAnimation;
    platform::Handle<::StandAnimationController> StandController;
    platform::WaitHandle OnTraining;

    const std::string& LastAnimation() const { return lastAnimation; }
    const std::string& IdleAnimation() const { return idleAnimation; }
    const std::string& EnergyAnimation() const { return energyAnimation; }
    const std::string& RunAnimation() const { return runAnimation; }

    // Names from the arena's animation table (idle, energy, run); the last animation becomes the
    // idle one.
    void Configure(int idleId, int energyId, int runId);
    void Register(platform::Animator* animator);
    // Removes its first registration.
    void Deregister(platform::Animator* animator);
    void UpdateAnimation(const std::string& name);
    // Plays locally, then sends "SynchronizeAnimation" while connected.
    void SyncedAnimation(const std::string& name);
    void OnTrainingMelee();
    void OnTrainingChakra();
    void OnDisposeTraining();
};
