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

    bool Pressed() const { return pressed; }

    // The scene's controller, found on first use and cached; none when the scene has none.
    static JoystickController* Instance();

private:
    // The cache `Instance()` fills (as everywhere in the game: `instance` caches, `Instance()`
    // finds).
    static platform::EngineHandle<JoystickController> instance;
};
