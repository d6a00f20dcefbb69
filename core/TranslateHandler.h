#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"

namespace platform {
class Text;
}

// One label of a window whose authored text is a localisation key.
struct TranslateObject {
    platform::Handle<platform::Text> _TMText;

    platform::Text* TMText() const { return _TMText.Get(); }
};

// Turns localisation keys into the player's language.
class TranslateHandler {
public:
    // The text of `hash` in the current language with the table's escapes for accented letters
    // and line breaks expanded. A key the table lacks shows as itself, and the first time it is
    // asked for (per run) the log says which key the texts lack.
    static std::string GetMessage(std::string_view hash);
    // A window's fixed labels, once when it is set up: each label's text is its key.
    static void Translate(const std::vector<TranslateObject>& labels);
};
