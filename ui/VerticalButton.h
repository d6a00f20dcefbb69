#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Object.h"
#include "ui/PooledScrollRect.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

// One tab of the horizontal list popup; its action gets the tab's place.
struct ButtonData {
    std::string Tittle;
    std::function<void(int)> OnClick;

    ButtonData() = default;
    ButtonData(std::string tittle, std::function<void(int)> onClick)
        : Tittle(std::move(tittle)), OnClick(std::move(onClick)) {}
};

// A tab row. Its template binds the tab's button to OnClick.
class VerticalButton : public PooledScrollRectElement<ButtonData> {
public:
    static constexpr const char* kTemplateName = "Vertical Button";

    platform::Handle<platform::Button> button;
    platform::Handle<platform::Image> icon;
    platform::Handle<platform::Text> tittle_text;
    platform::Sprite defaultIcon;
    platform::Sprite selectedIcon;
    // Kept, not used: a tab runs its own item's action.
    ClickAction onClickEvent;
    bool Selected = false;
    ButtonData data;
    int placement = 0;

    // Leaves the selected mark as it is: it belongs to the row.
    void Setup(int placement_, const std::vector<ButtonData>& allData) override;
    void SetupEvents(const ClickAction& action) override { onClickEvent = action; }
    void SetInteractable(bool) override {}
    void OnClick();
    void OnSelect(bool selected);
};

// The column of tabs.
class VerticalButtonHandler : public PooledScrollRect<ButtonData, VerticalButton> {
public:
    // Tabs are given whole; an insert changes nothing.
    void Insert(const ButtonData& item, int index) override;
    void OnForceBottom() override {}
    // Marks the tab at that place (and only it); a place with no tab row marks none.
    void OnSelectElement(int placement);
    void ResetSelectElement();
};
