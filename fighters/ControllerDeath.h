#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"
#include "records/PhysicsLayer.h"

class PlayerInstance;

// The local fighter's death: it freezes the fighter at once, plays the death and reports it with
// the killer's network id to the match room 1.2 s later. The freeze alone serves when the server
// removes the fighter.
class ControllerDeath : public platform::Behaviour {
public:
    static constexpr double kStreamEndDelay = 0.4;
    static constexpr double kReportDelay = 0.8;
    static constexpr int kDeathSound = 5;
    static constexpr int kDeadLayer = LayerNumber(::Layer::Dead);

    ::PlayerInstance* _instance = nullptr;
    bool useDeathEffect = false;
    // Stored only.
    bool hideHUDonDeath = true;
    // Fired once at death, then cleared.
    std::function<void()> OnDeath;

    // Both true outside ranked matches, both false in one.
    void Initialize(bool useDeathEffect, bool hideHUDonDeath);
    void ExternalDeath(int opponentId);
    // The freeze: still, kinematic, dead, on the dead layer, every routine of the fighter's
    // object cancelled; "OnDead" goes to the server.
    void DestroyInstance();

private:
    void DeathOnNetwork(std::function<void()> callback);
};
