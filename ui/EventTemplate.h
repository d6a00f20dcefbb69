#pragma once

#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Object.h"
#include "ui/PooledScrollRect.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

// One event of the event list: a titled icon (the description is not shown).
struct EventObject {
    std::string tittle;
    std::string description;
    platform::Sprite icon;

    EventObject() = default;
    EventObject(std::string tittle_, std::string description_, platform::Sprite icon_)
        : tittle(std::move(tittle_)),
          description(std::move(description_)),
          icon(std::move(icon_)) {}
};

// A row of the event list. Its template binds the row's click to OnClick.
class EventTemplate : public PooledScrollRectElement<EventObject> {
public:
    static constexpr const char* kTemplateName = "Event Template";

    platform::Handle<platform::Text> message_text;
    platform::Handle<platform::Image> icon_image;
    ClickAction onClickEvent;
    EventObject data;
    int placement = 0;

    void Setup(int placement_, const std::vector<EventObject>& allData) override;
    void SetupEvents(const ClickAction& onClick) override { onClickEvent = onClick; }
    void SetInteractable(bool) override {}
    // Reports the event and its place, when the list was given a click action.
    void OnClick();
};

// The event list; an insert keeps a view that was at the bottom at the bottom.
class EventTemplateManager : public PooledScrollRect<EventObject, EventTemplate> {
public:
    bool onBottom = false;

    void Insert(const EventObject& item, int index) override;
    void OnForceBottom() override;
};
