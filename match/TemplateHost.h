#pragma once

#include <vector>

#include "match/BaseServerConnect.h"
#include "platform/engine/Object.h"
#include "ui/PooledScrollRect.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

// A row of the server list: the group's icon and title. Its template binds the row's button to
// OnClick.
class TemplateHost : public PooledScrollRectElement<ServerObject> {
public:
    static constexpr const char* kTemplateName = "Template Host";

    platform::Handle<platform::Image> icon_image;
    platform::Handle<platform::Text> tittle_text;
    platform::Handle<platform::Button> button;
    ServerObject data;
    ClickAction onClickEvent;
    int placement = 0;

    void Setup(int placement_, const std::vector<ServerObject>& allData) override;
    void SetupEvents(const ClickAction& onClick) override { onClickEvent = onClick; }
    void SetInteractable(bool value) override;
    void OnClick();
};

// The server list; an insert keeps a view that was at the bottom at the bottom.
class TemplateHostManager : public PooledScrollRect<ServerObject, TemplateHost> {
public:
    bool onBottom = false;

    void Insert(const ServerObject& item, int index) override;
    void OnForceBottom() override;
};

// The row's template, built under its name.
void RegisterTemplateHost();
