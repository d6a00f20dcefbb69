#include "fighters/JoystickController.h"

#include "platform/engine/GameObject.h"

platform::Handle<JoystickController> JoystickController::Instance;

JoystickController* JoystickController::instance() {
    if (!Instance) Instance = platform::GameObject::FindObjectOfType<JoystickController>();
    return Instance.Get();
}
