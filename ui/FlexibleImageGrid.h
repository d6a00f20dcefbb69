#pragma once

#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "ui/BaseFlexibleElement.h"
#include "ui/TextSettings.h"

namespace platform {
class GridLayoutGroup;
class Image;
class Text;
}  // namespace platform

// A captioned image of an image grid request.
struct FlexibleImageData {
    std::string Tittle;
    platform::Sprite Icon;

    FlexibleImageData() = default;
    FlexibleImageData(std::string tittle, platform::Sprite icon)
        : Tittle(std::move(tittle)), Icon(std::move(icon)) {}
};

// An image grid request.
struct FlexibleImageGridSettings {
    std::vector<FlexibleImageData> Data;
    int cellCount = 0;
    float width = 0;
    ::TextSettings textSettings{platform::TextAlignment::Center, 10, platform::Color::White()};
    // When not zero, the cell size after the images are placed.
    platform::Vector2 OverrideCellSize{};

    FlexibleImageGridSettings() = default;
    FlexibleImageGridSettings(int cellCount_, float width_, ::TextSettings settings)
        : cellCount(cellCount_), width(width_), textSettings(settings) {}
    FlexibleImageGridSettings(int cellCount_, float width_)
        : cellCount(cellCount_), width(width_) {}

    void Register(const FlexibleImageData& image) { Data.push_back(image); }
    void Register(const std::vector<FlexibleImageData>& images) {
        Data.insert(Data.end(), images.begin(), images.end());
    }
    float Width() const { return width; }
    int CellCount() const { return cellCount; }
    const ::TextSettings& TextSettings() const { return textSettings; }
};

// One captioned image inside an image grid.
class FlexibleImage : public BaseFlexibleElement, public IFlexibleElement<FlexibleImageData> {
public:
    static constexpr const char* kTypeName = "FlexibleImage";

    platform::Handle<platform::Image> icon_image;
    platform::Handle<platform::Text> tittle_text;

    void Configure(const FlexibleImageData& data) override;
    void ConfigureText(const ::TextSettings& style);
    void Clear() override;
};

// Captioned images in a grid; it keeps the images it made and hands them out again.
class FlexibleImageGrid : public BaseFlexibleElement,
                          public IFlexibleElement<FlexibleImageGridSettings> {
public:
    static constexpr const char* kTypeName = "FlexibleImageGrid";

    platform::Handle<platform::GridLayoutGroup> gridComponent;
    // The inner image's template (by name).
    platform::TemplateRef template_;
    std::vector<platform::Handle<FlexibleImage>> elementData;

    void Configure(const FlexibleImageGridSettings& data) override;
    void Clear() override;

private:
    FlexibleImage* FreeImage();
};
