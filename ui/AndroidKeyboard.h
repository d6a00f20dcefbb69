#pragma once

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"

namespace platform {
class TouchScreenKeyboard;
}

// The bridge to the phone's touch keyboard: opens it empty and, once the player has finished,
// hands over the text typed. A keyboard dismissed without finishing hands over nothing.
class AndroidKeyboard : public platform::Behaviour {
public:
    // As everywhere in the game, `instance` is the cache and `Instance()` the accessor that
    // fills it: the scene's bridge, made when the scene has none.
    static platform::EngineHandle<AndroidKeyboard> instance;
    static AndroidKeyboard* Instance();

    platform::TouchScreenKeyboard* keyboard = nullptr;
    std::function<void(const std::string&)> callback;
    bool isChatOpen = false;

    AndroidKeyboard() : Behaviour(kUpdate) {}

    bool IsChatOpened() const { return isChatOpen; }
    void OpenKeyboard(std::function<void(const std::string&)> onResult);

protected:
    void Awake() override;
    void Update() override;
};
