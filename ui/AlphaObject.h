#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class SpriteRenderer;
}

// Scenery that turns see-through while a fighter is behind it.
class AlphaObject : public platform::Behaviour {
public:
    platform::Handle<platform::SpriteRenderer> targetRenderer;
    float alpha = 0.15f;

    void SetAlpha();
    void ResetaAlpha();
};
