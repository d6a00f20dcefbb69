#pragma once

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

// One row of the map picker: a map or one of its variants.
struct TemplateMapData {
    platform::Sprite Icon;
    std::string Tittle;
    std::string Description;
};

// A row of the map picker. Its template binds the row's button to OnClick.
class TemplateMap : public PooledScrollRectElement<TemplateMapData> {
public:
    static constexpr const char* kTemplateName = "Template Map";

    platform::Handle<platform::Image> icon_image;
    platform::Handle<platform::Text> tittle_text;
    platform::Handle<platform::Text> description_text;
    platform::Handle<platform::Button> button;
    TemplateMapData data;
    ClickAction onClickEvent;
    int placement = 0;

    void Setup(int placement_, const std::vector<TemplateMapData>& allData) override;
    void SetupEvents(const ClickAction& onClick) override { onClickEvent = onClick; }
    void SetInteractable(bool value) override;
    void OnClick();
};

class TemplateMapManager : public PooledScrollRect<TemplateMapData, TemplateMap> {
public:
    void Insert(const TemplateMapData& item, int index) override;
    void OnForceBottom() override;
};
