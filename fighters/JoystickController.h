#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"

// The on-screen joystick's controller: it turns the pad into walking commands of the local
// fighter; its movement handling comes with the on-screen joystick.
class JoystickController : public platform::Behaviour {
public:
    bool pressed = false;
    int currentDirection = 0;
    bool BlockJoystick = false;
    // The pad's direction in degrees from the right, counter-clockwise, in (-180, 180]; the
    // on-screen joystick writes it.
    float angle = 0;

    bool Pressed() const { return pressed; }
    float Angle() const { return angle; }

    // The scene's controller, found on first use and cached; none when the scene has none.
    static JoystickController* Instance();

private:
    // The cache `Instance()` fills (as everywhere in the game: `instance` caches, `Instance()`
    // finds).
    static platform::EngineHandle<JoystickController> instance;
};
