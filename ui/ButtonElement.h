#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Object.h"
#include "ui/PooledScrollRect.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

// One button of the button list; the row runs the action it carries.
struct ButtonInfo {
    std::string tittle;
    platform::Sprite icon;
    std::function<void()> onClick;

    ButtonInfo() = default;
    ButtonInfo(std::string tittle_, platform::Sprite icon_, std::function<void()> onClick_)
        : tittle(std::move(tittle_)), icon(std::move(icon_)), onClick(std::move(onClick_)) {}
};

// A row of the button list. Its template binds the row's click to OnClick.
class ButtonElement : public PooledScrollRectElement<ButtonInfo> {
public:
    static constexpr const char* kTemplateName = "Button Element";
    // The same row laid out for a horizontal list.
    static constexpr const char* kHorizontalTemplateName = "Button Element Horizontal";

    platform::Handle<platform::Text> usernameText;
    platform::Handle<platform::Image> img;
    ButtonInfo info;

    void Setup(int placement, const std::vector<ButtonInfo>& allData) override;
    // The row's click runs its item's own action, never the list's.
    void SetupEvents(const ClickAction&) override {}
    void SetInteractable(bool) override {}
    void OnClick();
};

// The button list: every insert scrolls to the end.
class ButtonElementData : public PooledScrollRect<ButtonInfo, ButtonElement> {
public:
    // The click action is not kept: rows run their items' actions.
    void Init(float elementSize_, float spaceBetweenElements_, ButtonElement* rowTemplate,
              const std::vector<ButtonInfo>& data, ClickAction onClick_) override;
    using PooledScrollRect::Init;
    void Insert(const ButtonInfo& item, int index) override;
    void OnForceBottom() override;
};
