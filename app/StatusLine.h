#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

// A strip along the top of the window, over every other canvas and kept across scene loads, with
// one line of news for the player. In a narrow window the text wraps: the strip grows to hold
// all of it, and the arena's HUD is kept below the strip.
class StatusLine : public platform::Behaviour {
public:
    // The strip's least height and the space above and below its text, in screen pixels.
    static constexpr float kMinHeight = 30;
    static constexpr float kPadding = 5;

    StatusLine() : Behaviour(kLateUpdate) {}

    void Show(const std::string& line, platform::Color color);
    const std::string& Line() const { return line_; }
    // The strip in screen pixels, as it is now.
    float Height() const;
    platform::RectTransform* Strip() const { return strip_.Get(); }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    // Fits the strip to its text at the screen's width, and tells the arena's HUD.
    void Fit();

    std::string line_;
    platform::Handle<platform::RectTransform> strip_;
    platform::Handle<platform::Text> label_;
};
