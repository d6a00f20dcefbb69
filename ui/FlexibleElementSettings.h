#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/engine/Math.h"
#include "platform/ui/Text.h"
#include "records/GameOverData.h"

// A toggle element request.
struct ToggleSettings {
    std::string tittle;
    bool isOn = false;
    std::function<void(bool)> onToggle;

    ToggleSettings() = default;
    ToggleSettings(std::string tittle_, bool isOn_, std::function<void(bool)> onToggle_)
        : tittle(std::move(tittle_)), isOn(isOn_), onToggle(std::move(onToggle_)) {}

    const std::string& Tittle() const { return tittle; }
    bool IsOn() const { return isOn; }
    const std::function<void(bool)>& OnToggle() const { return onToggle; }
};

// A slider element request.
struct FlexibleSliderSettings {
    std::string tittle;
    float initialValue = 1;
    std::function<void(float)> OnFinishSlider;

    FlexibleSliderSettings() = default;
    explicit FlexibleSliderSettings(std::string tittle_) : tittle(std::move(tittle_)) {}
    FlexibleSliderSettings(std::string tittle_, float initialValue_,
                           std::function<void(float)> onFinishSlider)
        : tittle(std::move(tittle_)),
          initialValue(initialValue_),
          OnFinishSlider(std::move(onFinishSlider)) {}
};

// One value handed to a callback that writes its answer into it.
template <class T>
struct Ref {
    T Value{};

    Ref() = default;
    explicit Ref(T value) : Value(std::move(value)) {}
};

// A numeric stepper or mode selector request. A click calls `OnClick` with the direction (true:
// the increase button) and a Ref the owner writes the new value text into.
struct FlexibleNumeralSettings {
    using ClickAction = std::function<void(bool up, Ref<std::string>& value)>;

    std::string tittle;
    std::string defaultValue;
    ClickAction OnClick;

    FlexibleNumeralSettings() = default;
    FlexibleNumeralSettings(std::string tittle_, std::string defaultValue_, ClickAction onClick)
        : tittle(std::move(tittle_)),
          defaultValue(std::move(defaultValue_)),
          OnClick(std::move(onClick)) {}
};

// The style of the item-grid popup's amount texts: margins (left, top, right, bottom), size and
// alignment.
struct TextMeshSettings {
    platform::Vector4 Margins{};
    float FontSize = 12;
    platform::TextAlignment Alignment = platform::TextAlignment::Center;

    TextMeshSettings() = default;
    TextMeshSettings(platform::Vector4 margins, float fontSize, platform::TextAlignment alignment)
        : Margins(margins), FontSize(fontSize), Alignment(alignment) {}
};

struct FlexibleSize {
    float width = 0;
    float height = 0;

    FlexibleSize() = default;
    FlexibleSize(float width_, float height_) : width(width_), height(height_) {}
    float Width() const { return width; }
    float Height() const { return height; }
};
