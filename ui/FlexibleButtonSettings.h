#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "ui/TextSettings.h"

// An optional icon on a grid button.
struct ImageSettings {
    platform::Sprite icon;
    platform::Vector2 size{};

    ImageSettings() = default;
    ImageSettings(platform::Sprite icon_, platform::Vector2 size_)
        : icon(std::move(icon_)), size(size_) {}
    const platform::Sprite& Icon() const { return icon; }
    platform::Vector2 Size() const { return size; }
};

// One button of a grid or a button group, of element kind T (FlexibleGridButton or
// FlexibleButton). Callers keep the record (shared) and reach the button it was last bound to
// through `Component`.
template <class T>
struct FlexibleButtonSettings {
    std::string tittle;
    // None: the element's default sprite.
    platform::Sprite backgroundIcon;
    platform::Image::Type imageType = platform::Image::Type::Simple;
    ::TextSettings textSettings;
    std::function<void()> OnClickEvent;
    // For handlers that need to know which button was pressed.
    std::function<void(FlexibleButtonSettings&)> OnCallback;
    platform::Handle<T> Component;
    // Written by a group: its direction and its height.
    bool horizontal = false;
    float parentSize = 0;
    // A group button makes itself not interactable when pressed.
    bool DisableOnClick = false;
    bool interactable = true;
    // A fixed width for a button of a horizontal group.
    bool overrideSize = true;
    float overrideAmount = 40;
    std::optional<::ImageSettings> ImageSettings;

    FlexibleButtonSettings() = default;
    FlexibleButtonSettings(std::string tittle_, platform::Sprite icon,
                           std::function<void()> onClickEvent)
        : tittle(std::move(tittle_)),
          backgroundIcon(std::move(icon)),
          OnClickEvent(std::move(onClickEvent)) {}
    FlexibleButtonSettings(std::string tittle_, platform::Sprite icon,
                           std::function<void(FlexibleButtonSettings&)> onCallback)
        : tittle(std::move(tittle_)),
          backgroundIcon(std::move(icon)),
          OnCallback(std::move(onCallback)) {}

    void Configure(bool horizontal_, float parentSize_) {
        horizontal = horizontal_;
        parentSize = parentSize_;
    }
    void Configure(platform::Image::Type type) { imageType = type; }
    void ConfigureOverrideSize(float amount) {
        overrideSize = true;
        overrideAmount = amount;
    }
    void OverrideTextSettings(const ::TextSettings& settings) { textSettings = settings; }
    void SetInteractable(bool value) { interactable = value; }
    bool HasAction() const {
        return static_cast<bool>(OnClickEvent) || static_cast<bool>(OnCallback);
    }

    const std::string& Tittle() const { return tittle; }
    const platform::Sprite& BackgroundIcon() const { return backgroundIcon; }
    platform::Image::Type ImageType() const { return imageType; }
    const ::TextSettings& TextSettings() const { return textSettings; }
    bool Horizontal() const { return horizontal; }
    float ParentSize() const { return parentSize; }
    bool Interactable() const { return interactable; }
    bool OverrideSize() const { return overrideSize; }
    float OverrideAmount() const { return overrideAmount; }
};

class FlexibleGridButton;
class FlexibleButton;
using GridButtonRecord = std::shared_ptr<FlexibleButtonSettings<FlexibleGridButton>>;
using GroupButtonRecord = std::shared_ptr<FlexibleButtonSettings<FlexibleButton>>;

// A button grid request: the cell size, the columns and the buttons in order.
struct FlexibleGridSettings {
    float width = 0;
    float height = 33.5f;
    int cellCount = 0;
    std::vector<GridButtonRecord> data;
    // When set, every button's label style.
    std::optional<::TextSettings> textSettings;
    bool interactable = true;

    FlexibleGridSettings() = default;
    FlexibleGridSettings(float width_, int cellCount_) : width(width_), cellCount(cellCount_) {}
    FlexibleGridSettings(float width_, float height_, int cellCount_)
        : width(width_), height(height_), cellCount(cellCount_) {}

    void Insert(const std::vector<GridButtonRecord>& records) {
        data.insert(data.end(), records.begin(), records.end());
    }
    void OverrideTextSettings(const ::TextSettings& settings) { textSettings = settings; }
    void SetInteractable(bool value) { interactable = value; }
    float Width() const { return width; }
    float Height() const { return height; }
    int CellCount() const { return cellCount; }
    const std::vector<GridButtonRecord>& Data() const { return data; }
    const std::optional<::TextSettings>& TextSettings() const { return textSettings; }
    bool Interactable() const { return interactable; }
};

// A row or column of buttons.
struct FlexibleButtonGroupSettings {
    std::vector<GroupButtonRecord> data;
    float height = 0;
    bool horizontal = false;

    FlexibleButtonGroupSettings() = default;
    FlexibleButtonGroupSettings(float height_, bool horizontal_)
        : height(height_), horizontal(horizontal_) {}
    void Insert(const GroupButtonRecord& record) { data.push_back(record); }
    void Insert(const std::vector<GroupButtonRecord>& records) {
        data.insert(data.end(), records.begin(), records.end());
    }
};

// A column of texts; `height` is carried for the caller and not used by the group.
struct FlexibleTextGroupSettings {
    std::vector<FlexibleTextSettings> data;
    float height = 0;

    void Insert(const FlexibleTextSettings& request) { data.push_back(request); }
};

// A plain list of elements of any kind.
template <class T>
struct FlexibleData {
    std::vector<T> data;
    const std::vector<T>& Data() const { return data; }
    void Register(T element) { data.push_back(std::move(element)); }
};
