#pragma once

#include <memory>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Object.h"
#include "records/IGenericData.h"
#include "ui/PooledScrollRect.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

// A choice of the slot wizard or the slot editor (a race, an alignment, an essence, a vocation);
// shared with its authored record.
using GenericData = std::shared_ptr<const IGenericData>;

// The records as choices, in the same order.
template <class T>
std::vector<GenericData> GetGenericData(const std::vector<std::shared_ptr<const T>>& list) {
    return std::vector<GenericData>(list.begin(), list.end());
}

// Records held by value (the authored lists of the game settings), as shared copies.
template <class T>
std::vector<std::shared_ptr<const T>> SharedCopies(const std::vector<T>& list) {
    std::vector<std::shared_ptr<const T>> copies;
    copies.reserve(list.size());
    for (const T& record : list) copies.push_back(std::make_shared<const T>(record));
    return copies;
}

// A choice row: the translated name and description and the icon at its placement. Its template
// binds the row's button to OnClick.
class TemplateSlotElement : public PooledScrollRectElement<GenericData> {
public:
    static constexpr const char* kTemplateName = "Template Slot Element";

    platform::Handle<platform::Image> background_image;
    platform::Handle<platform::Image> icon_image;
    platform::Handle<platform::Text> tittle_text;
    platform::Handle<platform::Text> description_text;
    platform::Handle<platform::Button> button;
    platform::Sprite defaultBackground;
    platform::Sprite selectedBackground;
    GenericData data;
    ClickAction onClickEvent;
    int placement = 0;

    void Setup(int placement_, const std::vector<GenericData>& allData) override;
    void SetupEvents(const ClickAction& onClick) override { onClickEvent = onClick; }
    void SetInteractable(bool value) override;
    // Shown as the chosen row.
    void OnSelect();
    void ResetComponent();
    bool Selected() const;
    void OnClick();
};

// The choice list; an insert keeps a view that was at the bottom at the bottom.
class TemplateSlotElementManager : public PooledScrollRect<GenericData, TemplateSlotElement> {
public:
    bool onBottom = false;

    void Insert(const GenericData& item, int index) override;
    void OnForceBottom() override;
};
