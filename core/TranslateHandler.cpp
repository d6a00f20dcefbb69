/*
 * Looks up a localisation key in the current language's table, expands the short '#' escapes in a
 * copy of the text and returns it. A missing key comes back unchanged, and an engine-wide set
 * limits its warning to one per run. Translate sends each label through the same lookup and
 * overwrites the key with the result, so the key is gone from the label afterwards.
 */
#include "core/TranslateHandler.h"

#include <set>
#include <utility>

#include "platform/content/Localization.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

namespace {

// In this order; no replacement holds '#', so none forms a later escape.
constexpr std::pair<std::string_view, std::string_view> kEscapes[] = {
    {"#1", "é"}, {"#2", "ã"}, {"#3", "Í"}, {"#4", "ó"}, {"#5", "á"}, {"#6", "ê"}, {"#7", "ç"},
    {"#8", "í"}, {"#9", "õ"}, {"#0", "ú"}, {"#-", "ñ"}, {"#,", "¡"}, {"#.", "¿"}, {"#n-", "\n"},
};

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement is not scanned again. `from`
    // must not be empty, since an empty string is found at every position and the loop would not
    // end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The keys of this run that the texts lacked and the log has named.
struct MissingTexts : platform::System {
    std::set<std::string, std::less<>> reported;
};

}  // namespace

std::string TranslateHandler::GetMessage(std::string_view hash) {
    const std::string* found = platform::Localization::FindText(hash);
    if (!found) {
        auto& reported = platform::Engine::Require().GetOrAddSystem<MissingTexts>()->reported;
        // insert yields true just for a key new to the set.
        if (reported.insert(std::string(hash)).second)
            platform::Log::Warning("no text for key '", hash, "' in ",
                                   platform::Localization::CurrentLanguage(), " (data/i18n/)");
        return std::string(hash);
    }
    std::string text = *found;
    for (auto [escape, letter] : kEscapes) ReplaceAll(text, escape, letter);
    return text;
}

void TranslateHandler::Translate(const std::vector<TranslateObject>& labels) {
    for (const TranslateObject& label : labels)
        if (platform::Text* text = label.TMText()) text->text = GetMessage(text->text);
}
