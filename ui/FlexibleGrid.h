#pragma once

#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Object.h"
#include "ui/BaseFlexibleElement.h"
#include "ui/FlexibleButtonSettings.h"

namespace platform {
class Button;
class GridLayoutGroup;
class Image;
class Text;
}  // namespace platform

// One button of a button grid. Its template binds the button's click to OnClick.
class FlexibleGridButton : public BaseFlexibleElement {
public:
    static constexpr const char* kTypeName = "FlexibleGridButton";

    platform::Handle<platform::Text> tittle_text;
    platform::Handle<platform::Button> button_component;
    platform::Handle<platform::Image> button_image;
    // Hidden unless a record carries an icon.
    platform::Handle<platform::Image> icon_image;
    platform::Sprite default_icon;
    // The icon's alpha differs from 1.
    bool modified = false;
    GridButtonRecord settings;

    // Interactable exactly when the record has an action.
    void Configure(const GridButtonRecord& record);
    // Label style and text from the record.
    void ConfigureText(const FlexibleButtonSettings<FlexibleGridButton>& record);
    void EnableButton(bool value);
    void SetIconAlpha(float amount);
    void OverrideText(const std::string& text);
    void OnClick();
    void Clear() override;
    // Also takes the icon off the record, so configuring it again shows none.
    void Reset() override;
};

// A grid of buttons: it keeps the buttons it made (made from the theme's grid button template)
// and hands them out again.
class FlexibleGrid : public BaseFlexibleElement,
                     public IFlexibleElement<FlexibleGridSettings, FlexibleGridButton> {
public:
    static constexpr const char* kTypeName = "FlexibleGrid";

    platform::Handle<platform::GridLayoutGroup> gridComponent;
    platform::TemplateRef template_;
    std::vector<platform::Handle<FlexibleGridButton>> elementData;

    void Configure(const FlexibleGridSettings& data, const platform::Template* inner) override;
    // The button at that place of the pool, or none.
    FlexibleGridButton* GetElement(int index) const;
    void Clear() override;

private:
    FlexibleGridButton* FreeButton();
};
