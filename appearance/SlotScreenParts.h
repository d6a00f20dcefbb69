#pragma once

#include <string>

#include "core/GameSettings.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "core/UserData.h"
#include "platform/engine/Utf8.h"

// What the slot screens look up on the hub, shared by their sources.
namespace slot_screens {

inline StaticComponents* Hub() {
    return StaticComponents::instance.Get();
}

inline UserData* Slots() {
    StaticComponents* hub = Hub();
    return hub ? hub->UserData() : nullptr;
}

inline GameSettings* Settings() {
    StaticComponents* hub = Hub();
    return hub ? hub->gameSettings : nullptr;
}

inline std::string T(const char* key) {
    return TranslateHandler::GetMessage(key);
}

inline void ButtonSound() {
    StaticComponents* hub = Hub();
    if (hub && hub->soundManager) hub->soundManager->PlayButtonSound();
}

// A name's length as the input field counts it.
inline int Length(const std::string& text) {
    return static_cast<int>(platform::Utf16Length(text));
}

}  // namespace slot_screens
