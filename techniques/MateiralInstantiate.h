#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace platform {
class SpriteRenderer;
}

// Keeps an arena piece in an authored colour: it takes its renderer's own copy of the material
// when it starts and sets that copy's colour every frame.
class MateiralInstantiate : public platform::Behaviour {
public:
    platform::Color color = platform::Color::White();
    // The object's own renderer, whose tint is its material's colour here; none until it starts.
    platform::SpriteRenderer* material = nullptr;

    MateiralInstantiate() : Behaviour(kUpdate) {}

protected:
    void Start() override;
    void Update() override;
};
