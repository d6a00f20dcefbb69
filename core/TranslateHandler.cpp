#include "core/TranslateHandler.h"

#include <utility>

#include "platform/content/Localization.h"

namespace {

// In this order; no replacement holds '#', so none forms a later escape.
constexpr std::pair<std::string_view, std::string_view> kEscapes[] = {
    {"#1", "é"}, {"#2", "ã"}, {"#3", "Í"}, {"#4", "ó"}, {"#5", "á"}, {"#6", "ê"}, {"#7", "ç"},
    {"#8", "í"}, {"#9", "õ"}, {"#0", "ú"}, {"#-", "ñ"}, {"#,", "¡"}, {"#.", "¿"}, {"#n-", "\n"},
};

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string TranslateHandler::GetMessage(std::string_view hash) {
    std::string text = platform::Localization::GetText(hash);
    for (auto [escape, letter] : kEscapes) ReplaceAll(text, escape, letter);
    return text;
}
