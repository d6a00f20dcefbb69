/*
 * Sits between the pointer events and the input bridge. Pointer calls are handed to the surface,
 * which keeps the reading, and Update polls that reading while pressed to send a walk when the
 * side changes. The release sends a stop and clears the remembered side, so the next press sends
 * its walk afresh.
 */
#include "fighters/JoystickController.h"

#include <cmath>

#include "fighters/GlobalInput.h"
#include "fighters/Joystick.h"
#include "platform/engine/GameObject.h"

platform::EngineHandle<JoystickController> JoystickController::instance;

namespace {

constexpr double kDegrees = 57.29578;

}  // namespace

JoystickController* JoystickController::Instance() {
    // A scene without a controller is searched again on each call, as nothing gets cached.
    if (!instance) instance = platform::GameObject::FindObjectOfType<JoystickController>();
    return instance.Get();
}

void JoystickController::Initialize() {
    if (!joystick) joystick = platform::GameObject::FindObjectOfType<::Joystick>();
}

void JoystickController::ConfigureTheme(const platform::Sprite& buttonBackground) {
    if (::Joystick* surface = joystick.Get()) surface->Configure(buttonBackground);
}

void JoystickController::ResetComponent() {
    pressed = false;
    currentDirection = 0;
    if (::Joystick* surface = joystick.Get()) surface->ResetComponent();
}

platform::Vector2 JoystickController::GetJoystickDirection() const {
    const ::Joystick* surface = joystick.Get();
    return surface ? surface->Direction() : platform::Vector2{};
}

int JoystickController::GetDirection() const {
    // A centred stick also gives 1, so a caller that needs to know whether the stick is held must
    // check `Pressed` too.
    return GetJoystickDirection().x >= 0 ? 1 : -1;
}

float JoystickController::GetAngle() const {
    const platform::Vector2 d = GetJoystickDirection();
    // atan2 takes y first: straight up gives 90, straight down -90 and a centred stick 0.
    return static_cast<float>(std::atan2(static_cast<double>(d.y), static_cast<double>(d.x)) *
                              kDegrees);
}

float JoystickController::JoystickY() const {
    return GetJoystickDirection().y;
}

void JoystickController::OnPointerDown(const platform::PointerEventData& data) {
    pressed = true;
    if (::Joystick* surface = joystick.Get()) surface->OnPointerDown(data);
}

void JoystickController::OnDrag(const platform::PointerEventData& data) {
    if (::Joystick* surface = joystick.Get()) surface->OnDrag(data);
}

void JoystickController::OnPointerUp(const platform::PointerEventData& data) {
    if (::Joystick* surface = joystick.Get()) surface->OnPointerUp(data);
    pressed = false;
    // The stop carries the last side sent, so `currentDirection` is cleared only afterwards. It is
    // 0 when the press never led to a walk.
    if (GlobalInput* bridge = GlobalInput::instance.Get())
        bridge->StopMovementInstantly(currentDirection);
    currentDirection = 0;
}

void JoystickController::Update() {
    // The block holds back walking only; the surface still follows the pointer. A side change made
    // meanwhile goes out on the first update after the block, if the stick is still there.
    if (!pressed || BlockJoystick) return;
    const float x = GetJoystickDirection().x;
    if (x == 0) return;
    const int direction = x >= 0 ? 1 : -1;
    // Horizontal readings of 0.3, 0.9, 0 and -0.1 send 1 once and then -1. The centre sends
    // nothing and leaves the remembered side as it was.
    if (direction == currentDirection) return;
    if (GlobalInput* bridge = GlobalInput::instance.Get()) bridge->OnMovement(direction);
    currentDirection = direction;
}
