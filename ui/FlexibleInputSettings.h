/*
 * Carries what a text input needs, from label and limits to starting text and finish handler, and
 * is itself passed to that handler along with the typed text.
 */
#pragma once

#include <functional>
#include <string>

#include "platform/ui/InputField.h"

// A text input element request.
struct FlexibleInputSettings {
    using FinishAction =
        std::function<void(const std::string& text, const FlexibleInputSettings& settings)>;

    std::string tittle;
    // For the caller's own length check; the field does not enforce it.
    int minCharacter = 0;
    // The field's character limit (UTF-16 units; 0: none).
    int maxCharacter = 0;
    std::string defaultValue;
    // Not a constructor argument; set it afterwards for any other kind of field.
    platform::InputField::ContentType contentType = platform::InputField::ContentType::Standard;
    // May be left empty, in which case the end of editing is not reported.
    FinishAction onFinishInput;

    FlexibleInputSettings() = default;
    FlexibleInputSettings(std::string tittle_, int minCharacter_, int maxCharacter_,
                          std::string defaultValue_, FinishAction onFinishInput_)
        : tittle(std::move(tittle_)),
          minCharacter(minCharacter_),
          maxCharacter(maxCharacter_),
          defaultValue(std::move(defaultValue_)),
          onFinishInput(std::move(onFinishInput_)) {}

    // The string and handler accessors return references into this request, so they must not
    // outlive it.
    const std::string& Tittle() const { return tittle; }
    int MinCharacter() const { return minCharacter; }
    int MaxCharacter() const { return maxCharacter; }
    const std::string& DefaultValue() const { return defaultValue; }
    const FinishAction& OnFinishInput() const { return onFinishInput; }
};
