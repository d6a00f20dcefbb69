#include "fighters/JoystickController.h"

#include "platform/engine/GameObject.h"

platform::EngineHandle<JoystickController> JoystickController::instance;

JoystickController* JoystickController::Instance() {
    if (!instance) instance = platform::GameObject::FindObjectOfType<JoystickController>();
    return instance.Get();
}
