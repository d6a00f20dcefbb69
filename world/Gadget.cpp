/*
 * Plays the pickup sound through the shared sound manager when there is one, and destroys the
 * pickup's object either way.
 */
#include "world/Gadget.h"

#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "platform/engine/GameObject.h"

void Gadget::GetGadget() {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (hub && hub->soundManager) hub->soundManager->PlaySound(kPickupSound);
    platform::GameObject::Destroy(gameObject);
}
