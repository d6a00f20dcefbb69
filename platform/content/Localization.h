#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Result.h"

namespace platform {

using TextTable = std::map<std::string, std::string, std::less<>>;

// Texts by key in the player's language. A key the current language lacks gives the empty text.
class Localization {
public:
    static void SetTable(const std::string& language, TextTable texts);
    // False (and nothing changes) when no table has that language.
    static bool SetLanguage(std::string_view language);
    static const std::string& CurrentLanguage();
    // The languages that have a table, by name.
    static std::vector<std::string> Languages();
    static std::string GetText(std::string_view key);
    // The text of `key` in the current language; none when its table lacks the key.
    static const std::string* FindText(std::string_view key);

    // Reads every "<language>.json" of a folder: one object of key to text per language. A folder
    // that does not exist holds no languages; a bad file is an error naming it and the bad key.
    static Result<std::map<std::string, TextTable>> LoadFolder(const std::filesystem::path& folder);
};

class LocalizationSystem : public System {
public:
    std::map<std::string, TextTable, std::less<>> tables;
    std::string current;
};

}  // namespace platform
