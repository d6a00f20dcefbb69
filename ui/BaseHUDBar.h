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

    void SetNickname(const std::string& text);
};
