#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"

class PlayerInstance;
struct GameStyle;

// The command layer of the local fighter. Every command tests a fixed selection of the fighter's
// action-state flags and, when none forbids it, calls one controller. The on-screen buttons reach
// it through the input bridge (GlobalInput); on devices with a keyboard it reads a fixed key map
// every frame. Remote copies have none.
class PlayerCommand : public platform::Behaviour {
public:
    PlayerInstance* _instance = nullptr;
    // A hold-to-cast press that came during a technique: its release is ignored.
    bool ignoreNextInput = false;

    PlayerCommand() : Behaviour(kUpdate) {}

    PlayerInstance* Instance() const { return _instance; }

    // The auxiliary button: dash.
    void OnAuxiliarButton();
    void OnStopAuxiliarButton();
    void OnTransformation();
    void OnBlock();
    void OnStopBlock();
    void OnCharge();
    void OnStopCharge();
    // The hold-to-cast button, pressed (true) and released (false).
    void TechniqueDelay(bool pressed);
    // A technique button is pressed, and released.
    void OnTechnique(int techniqueId);
    void OnOutputTechnique(int techniqueId);
    // Melee.
    void OnCombat();
    // A direction button (-1 left, +1 right) is pressed, and released.
    void OnMovement(int direction);
    void OnStopMovement(int direction);
    // From the on-screen joystick: walking without a button flag, and its release.
    void MovementInstantly(int direction);
    void StopMovementInstantly(int currentDirection);
    void DoMovement(int direction);
    void OnJump();
    void StopJump();
    // No effect.
    void Dash() {}
    void OnInteractionButton() {}

protected:
    void Update() override;

private:
    // The arena's game style; none without an arena registry, and then its tests are skipped.
    static const ::GameStyle* Style();
    // The teleport direction rule of the fighter's teleport abilities.
    bool TeleportDirectionAllowed(int direction) const;
    // The other direction is still held when one is released: the fighter turns to it.
    void TurnToHeldDirection(int other);
    // One row of the key map whose release is tested only when its press was not seen in the
    // same frame. A press and a release inside one frame still end the hold, on the next frame.
    template <class Press, class Release>
    void ReadHoldKey(int key, int slot, Press press, Release release);

    // Keys of those rows whose press this layer has run and whose release it has not.
    uint32_t keysHeld_ = 0;
};
