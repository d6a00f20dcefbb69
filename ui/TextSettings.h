/*
 * Plain value types that carry a text's style, and optionally its message, to whoever shows it.
 * The constructors fill in what the caller gives, and the member defaults supply the rest.
 */
#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/ui/Text.h"

// A text style passed with dialog requests.
struct TextSettings {
    platform::TextAlignment alignment = platform::TextAlignment::Bottom;
    float size = 10;
    platform::Color color = platform::Color::White();

    TextSettings() = default;
    TextSettings(platform::TextAlignment alignment_, float size_, platform::Color color_)
        : alignment(alignment_), size(size_), color(color_) {}
    // Alignment keeps its default, Bottom.
    TextSettings(float size_, platform::Color color_) : size(size_), color(color_) {}

    platform::TextAlignment Alignment() const { return alignment; }
    float Size() const { return size; }
    platform::Color Color() const { return color; }
};

// A text element request: the message and its style.
struct FlexibleTextSettings {
    std::string message;
    ::TextSettings textSettings;

    FlexibleTextSettings() = default;
    // The message stays empty.
    explicit FlexibleTextSettings(::TextSettings settings) : textSettings(settings) {}
    FlexibleTextSettings(std::string message_, ::TextSettings settings)
        : message(std::move(message_)), textSettings(settings) {}
    // The style is the default one: size 10, white, aligned to the bottom.
    explicit FlexibleTextSettings(std::string message_) : message(std::move(message_)) {}

    const std::string& Message() const { return message; }
    // This accessor has the same name as the type, so the type is written with a leading :: inside
    // this struct.
    const ::TextSettings& TextSettings() const { return textSettings; }
};
