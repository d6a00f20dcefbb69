/*
 * Finds the menu scene's widget registry and caches it, searching again while the handle is empty.
 */
#include "core/MenuComponents.h"

#include "platform/engine/GameObject.h"

platform::EngineHandle<MenuComponents> MenuComponents::instance;

MenuComponents* MenuComponents::Instance() {
    if (!instance) instance = platform::GameObject::FindObjectOfType<MenuComponents>(true);
    return instance.Get();
}
