#pragma once

#include <string>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

// One technique button of the match HUD. Its press asks the local fighter for the technique on
// it, its release lets go of it; an empty button shows its number instead of an icon.
class InputTechnique : public platform::Behaviour {
public:
    platform::Handle<platform::Button> technique_button;
    platform::Handle<platform::Image> technique_background;
    // The frame.
    platform::Handle<platform::Image> technique_trave;
    platform::Handle<platform::Image> technique_icon;
    // The button's number, shown while the button is empty.
    platform::Handle<platform::Text> index_text;
    int techniqueId = 0;
    // Authored.
    int buttonIndex = 0;
    // The opacity has been applied once since the last reset.
    bool isAlphaConfigured = false;

    bool Initialized() const { return initialized_; }
    void Initialized(bool value) { initialized_ = value; }

    // Puts a technique on the button; the opacity only on the first call since the last reset.
    void Configure(const platform::Sprite& icon, int techniqueId, float opacity);
    void SetAlpha(float alpha);
    // Background and frame at `alpha`, the icon invisible; the opacity may be applied again.
    void ResetComponent(float alpha);
    // Empties the button: unpressable, no icon, its number shown.
    void Clear();
    void OverrideBackground(const platform::Sprite& sprite);
    // No sprite hides the frame.
    void SetFrameBackground(const platform::Sprite& sprite);
    void SetPosition(float x, float y);
    void Enable(bool value);

    // Bound to the button's press and release.
    void OnClick();
    void OnOutput();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool initialized_ = false;
    bool bound_ = false;
};
