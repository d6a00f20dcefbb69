#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class Text;
class Transform;
}  // namespace platform

// The name and the bars over a fighter. Each bar is an object scaled along x to its fill; a bar
// the template does not give is not shown, and its value is only kept.
class BaseHUDBar : public platform::Behaviour {
public:
    // The name text; none leaves the name unshown.
    platform::Handle<platform::Text> username_text;
    platform::Handle<platform::Transform> MPTransform;
    platform::Handle<platform::Transform> STTransform;
    platform::Handle<platform::Transform> HealthTransform;
    // What the bars show: health and energy 0 to 1, soul points 0 to 10.
    float health = 1;
    float mp = 0;
    float st = 0;

    void SetNickname(const std::string& text);
    void OnChangeHealth(float amount);
    void OnChangeMP(float amount);
    // The stamina bar fills amount / 10.
    void OnChangeST(float amount);
};
