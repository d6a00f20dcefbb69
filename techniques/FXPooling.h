#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Text;
}

// One pooled floating text: a label over a point of the world, in use or idle.
class FXText : public platform::Behaviour {
public:
    platform::Handle<platform::Text> text;
    platform::Color baseColor = platform::Color::White();
    platform::Color critialColor{1, 0.8f, 0.1f, 1};
    bool Enabled = false;
    // The label shows a colour other than baseColor.
    bool overrideColor = false;
    // The world point it rises from, and how long it has shown.
    platform::Vector2 position{};
    float shownFor = 0;

    // In use, showing `arg`; a critical text takes the critical colour unless an earlier use left
    // another colour, a normal one goes back to the base colour.
    void Configure(const std::string& arg, bool critical);
    void SetColor(platform::Color color);
    // Idle and hidden.
    void Clear();
};

// The arena's pool of floating combat texts (damage numbers): each request shows a text at a
// world point for kShowSeconds, on the first idle text or a new one; the pool never shrinks. The
// texts are labels on the pool's own canvas, placed every frame over their points as the main
// camera sees them, rising as they show.
class FXPooling : public platform::Behaviour {
public:
    static constexpr double kShowSeconds = 0.3;
    // World units a text rises over its showing.
    static constexpr float kRise = 0.5f;

    std::vector<platform::Handle<FXText>> poolData;

    FXPooling() : Behaviour(kLateUpdate) {}

    // The pool on a canvas of its own, drawn at `sortingOrder` among the canvases.
    static FXPooling* Create(int sortingOrder);

    FXText* RequestTextFX(const std::string& arg, platform::Vector2 targetPosition, bool critical);

protected:
    void LateUpdate() override;

private:
    FXText* NewText();
};
