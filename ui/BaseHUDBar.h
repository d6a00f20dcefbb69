#pragma once

#include <string>

#include "platform/engine/Behaviour.h"

namespace platform {
class Text;
}

// The name and health bar over a fighter; the bars come with the HUD bars.
class BaseHUDBar : public platform::Behaviour {
public:
    // The name text, set on the template; none leaves the name unshown.
    platform::Text* nickname = nullptr;
    // The health fraction the bar shows.
    float health = 1;

    void SetNickname(const std::string& text);
    void OnChangeHealth(float value) { health = value; }
};
