#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

// The colours of the floating texts: the normal and the critical gradient, and those chosen by
// index (the training targets use 2 and 3).
struct FloatingTextColors {
    platform::ColorGradient baseColor{platform::Color::White(), {0.85f, 0.85f, 0.85f, 1}};
    platform::ColorGradient critialColor{{1, 0.9f, 0.2f, 1}, {1, 0.45f, 0.05f, 1}};
    std::vector<platform::ColorGradient> colorData;

    template <class V>
    void Fields(V& v) {
        v("baseColor", baseColor);
        v("critialColor", critialColor);
        v("colorData", colorData);
    }
};

// One pooled floating text: a label over a point of the world, in use or idle.
class FXText : public platform::Behaviour {
public:
    platform::Handle<platform::Text> text;
    platform::ColorGradient baseColor;
    platform::ColorGradient critialColor;
    bool Enabled = false;
    // The label shows a gradient other than baseColor.
    bool overrideColor = false;
    // The world point it rises from, and how long it has shown.
    platform::Vector2 position{};
    float shownFor = 0;

    // In use, showing `arg`: a critical text in the critical gradient, a normal one in the base
    // gradient.
    void Configure(const std::string& arg, bool critical);
    void SetColor(const platform::ColorGradient& color);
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
    FloatingTextColors colors;

    FXPooling() : Behaviour(kLateUpdate) {}

    // The pool on a canvas of its own, drawn at `sortingOrder` among the canvases.
    static FXPooling* Create(int sortingOrder, FloatingTextColors colors = {});

    FXText* RequestTextFX(const std::string& arg, platform::Vector2 targetPosition, bool critical);
    // The same, in the gradient at `colorIndex` of the pool's colours (an index outside them
    // keeps the text's own colour, logged).
    FXText* RequestTextFX(const std::string& arg, platform::Vector2 targetPosition, bool critical,
                          int colorIndex);

protected:
    void LateUpdate() override;

private:
    FXText* NewText();
};
