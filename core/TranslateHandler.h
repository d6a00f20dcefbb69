#pragma once

#include <string>
#include <string_view>

// Turns localisation keys into the player's language.
class TranslateHandler {
public:
    // The text of `hash` in the current language (empty when the table lacks it), with the
    // table's escapes for accented letters and line breaks expanded.
    static std::string GetMessage(std::string_view hash);
};
