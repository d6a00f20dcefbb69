#pragma once

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/input/PointerEvents.h"

class Joystick;

// The on-screen joystick's controller, on the joystick's area: it hands the pointer to the
// surface, and turns the surface's input into walking commands of the local fighter through the
// input bridge: one walk each time the horizontal side changes, one stop at the release. Fighter
// parts that resume walking after an action read `Pressed` and `GetDirection`.
class JoystickController : public platform::Behaviour,
                           public platform::IPointerDownHandler,
                           public platform::IDragHandler,
                           public platform::IPointerUpHandler {
public:
    bool pressed = false;
    platform::Handle<::Joystick> joystick;
    // The last direction sent: -1, 0 or +1.
    int currentDirection = 0;
    // While set the joystick sends no walking (a pipe jump).
    bool BlockJoystick = false;

    JoystickController() : Behaviour(kUpdate) {}

    bool Pressed() const { return pressed; }
    ::Joystick* Joystick() const { return joystick.Get(); }

    // Uses the first surface in the scene when none is set.
    void Initialize();
    // The handle takes the theme's button background.
    void ConfigureTheme(const platform::Sprite& buttonBackground);
    // Released: not pressed, direction 0, the surface reset.
    void ResetComponent();
    // +1 for a centred or rightward stick, -1 leftward.
    int GetDirection() const;
    // In degrees from the right, counter-clockwise; the aimed techniques read it.
    float GetAngle() const;
    platform::Vector2 GetJoystickDirection() const;
    float JoystickY() const;

    void OnPointerDown(const platform::PointerEventData& data) override;
    void OnDrag(const platform::PointerEventData& data) override;
    void OnPointerUp(const platform::PointerEventData& data) override;

    // The scene's controller, found on first use and cached; none when the scene has none.
    static JoystickController* Instance();

protected:
    void Update() override;

private:
    // The cache `Instance()` fills (as everywhere in the game: `instance` caches, `Instance()`
    // finds).
    static platform::EngineHandle<JoystickController> instance;
};
