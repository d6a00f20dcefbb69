#pragma once

#include "fighters/CooldownConfig.h"
#include "fighters/IFixedUpdate.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

class PlayerInstance;
struct DashProperty;

// The local fighter's dash: a burst of 1 s at 1.8 times its walking speed in the direction it
// walks, on the ground or (with the air-dash ability) through the air without gravity. It costs
// energy (and stamina in the air), shows the vocation's dash aura and locks the auxiliary input
// until its cooldown timer runs out; a push the other way can turn it into a reverse dash.
class ControllerDash : public platform::Behaviour, public IFixedUpdate {
public:
    static constexpr double kDashSeconds = 1;
    static constexpr float kSpeedFactor = 1.8f;
    static constexpr float kAirStamina = 0.3f;
    static constexpr int kDashSound = 4;
    static constexpr const char* kReverseAnimation = "DA1";

    PlayerInstance* _instance = nullptr;
    // +1 or -1.
    float moveDirection = 1;
    // Energy a dash costs (outside the walkable lobby) and needs.
    float MP = 1;
    // The vocation's style; without one the fighter cannot dash.
    const DashProperty* property = nullptr;
    bool AuraEnabled = false;
    // A dash mission counts the dashes.
    bool dashEventEnabled = false;
    // The lock after a dash: it runs from the dash's end for cooldown / frequency seconds.
    CooldownConfig cooldown;

    float Direction() const { return moveDirection; }
    bool Registered() const { return registered_; }
    // The cooldown timer is on the fighter's scheduler: the auxiliary input stays locked.
    bool CooldownRunning() const { return cooldownRegistered_; }

    void Initialize(const DashProperty* dashProperty);
    // The auxiliary command, with the walking direction.
    void Dash(int direction);
    // A push against the running dash.
    void OnInputMovement(int direction);
    // Ends the dash at once; with `nextMovement` the fighter walks on from its held input.
    void StopDashInstantly(bool nextMovement);
    // A jump during the dash: the dash ends and the walk goes on under the jump.
    void StopDashOnly();
    void OnFinishDash(bool nextMovement);
    void OnDeath();
    // The jump controller: a dashing fighter landed (true) or left the ground.
    void OnChangeDash(bool grounded);
    void ActiveAura(bool enable);
    void EnableDashEvent(bool enable) { dashEventEnabled = enable; }
    void DoFixedUpdate() override;

private:
    void StopDash(bool checkForKinemact);
    void ReverseDash(int direction);
    void OnFinishCooldown();
    void NextMovement();
    void CancelFinishDash();
    // The aura piece and its remote call together.
    void SwitchAura(bool enable);
    bool Grounded() const;

    bool registered_ = false;
    bool cooldownRegistered_ = false;
    platform::WaitHandle finishDash_;
};
