#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "records/ColorObject.h"

namespace platform {
class Animator;
}
class OutfitComponent;
struct BasePropertyConfiguration;

// A helper figure beside a casting fighter: it plays the cast's animations with the fighter and
// wears the effect sprite of the current one. It lives for one cast; its maker's caller parents
// it and destroys it after Dispose.
class CharacterHelper : public platform::Behaviour {
public:
    // Where the figure stands under the fighter's drawn figure.
    static constexpr platform::Vector2 kLocalPosition{-0.4f, 0};

    // The effect of the current cast animation, or none.
    const BasePropertyConfiguration* fx = nullptr;
    std::vector<::ColorObject> colorObject;
    platform::Animator* animator = nullptr;
    // The effect sprite now shown, or none.
    platform::Handle<OutfitComponent> effectComponent;

    void Configure(const BasePropertyConfiguration* effect, std::vector<::ColorObject> colors);
    // Gives back the effect shown, shows the current one when `useFX` (and there is one), and
    // plays `animation`.
    void Configure(const std::string& animation, bool useFX);
    // Always beside the fighter; the arguments are not used.
    void SetPosition(platform::Vector3 pos, int direction);
    void Dispose();
};

// Makes the helper figures: a new one from the figure template for every cast; it keeps none.
class CharacterHelperPooling : public platform::Behaviour {
public:
    static constexpr const char* kTemplate = "Character Helper";

    // The figure template's name.
    std::string figureTemplate = kTemplate;
    // Stays empty.
    std::vector<platform::Handle<CharacterHelper>> data;
    // Not used.
    platform::Vector2 offset;

    // The scene's maker, found on first use and cached; none without one.
    static CharacterHelperPooling* instance();

    // A new figure facing `direction` (its local scale (direction, 1, 1)); `pos` is not used.
    // None without the template (logged).
    CharacterHelper* Pool(platform::Vector2 pos, int direction);

    // The figure template's object tree.
    static void BuildFigure(platform::GameObject& root);

private:
    static platform::EngineHandle<CharacterHelperPooling> cached_;
};
