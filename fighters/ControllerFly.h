#pragma once

#include <memory>
#include <string>

#include "fighters/IEasyUpdate.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

class CustomEasyUpdate;
class PlayerInstance;

// Flight: a fighter with the flight ability keeps rising after its last jump while the jump input
// stays held, moves sideways at its walking speed and burns energy outside the walkable lobby.
// Techniques also fly the fighter automatically along a direction.
class ControllerFly : public platform::Behaviour, public IEasyUpdate {
public:
    PlayerInstance* _instance = nullptr;
    // A flight update is on the per-frame list.
    bool updateStarted = false;
    // The per-frame step of an automatic flight.
    std::unique_ptr<CustomEasyUpdate> automaticMovement;
    std::string FlyWithoutMovementAnimation = "F";
    std::string FlyOnMovementAnimation = "DA2";

    ControllerFly();
    ~ControllerFly() override;

    void RequestFly();
    void RegisterUpdate();
    void StopFly();
    void RequestStopFly() { StopFly(); }
    // Ends the flight without an animation or walking.
    void ExternalStop();
    // `direction` is a direction: the automatic flight's velocity is FlySpeed along it, the
    // vertical part counted twice.
    void ForceFly(platform::Vector2 direction);
    void AutomaticMovement(platform::Vector2 angle);
    void ExternalFlyStop();
    void EasyUpdate() override;

private:
    void EndFlight();
};
