/*
 * Holds one text table per language in a system of the current engine and answers lookups from the
 * table of the chosen language. Tables and choice therefore belong to whichever engine is current
 * during the call, and a call with no engine aborts. LoadFolder stands apart: it only reads files
 * and returns tables, which take effect once they are handed to SetTable.
 */
#include "platform/content/Localization.h"

#include <algorithm>
#include <vector>

#include "platform/content/Json.h"

namespace platform {
namespace {
LocalizationSystem& Tables() {
    return *Engine::Require().GetOrAddSystem<LocalizationSystem>();
}
}  // namespace

void Localization::SetTable(const std::string& language, TextTable texts) {
    LocalizationSystem& system = Tables();
    // Replaces the language's whole table rather than merging, so pointers FindText gave out for
    // that language are no longer valid.
    system.tables[language] = std::move(texts);
    // The first table set picks the language, so lookups work before SetLanguage is called.
    if (system.current.empty()) system.current = language;
}

bool Localization::SetLanguage(std::string_view language) {
    LocalizationSystem& system = Tables();
    auto it = system.tables.find(language);
    if (it == system.tables.end()) return false;
    system.current = it->first;
    return true;
}

const std::string& Localization::CurrentLanguage() {
    return Tables().current;
}

std::vector<std::string> Localization::Languages() {
    std::vector<std::string> names;
    for (const auto& [name, texts] : Tables().tables) names.push_back(name);
    return names;
}

std::string Localization::GetText(std::string_view key) {
    const std::string* text = FindText(key);
    return text ? *text : std::string{};
}

const std::string* Localization::FindText(std::string_view key) {
    LocalizationSystem& system = Tables();
    auto table = system.tables.find(system.current);
    if (table == system.tables.end()) return nullptr;
    auto it = table->second.find(key);
    // Points into the stored table, so it lasts only until that table is replaced.
    return it == table->second.end() ? nullptr : &it->second;
}

Result<std::map<std::string, TextTable>> Localization::LoadFolder(
    const std::filesystem::path& folder) {
    std::map<std::string, TextTable> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return out;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the first bad file reported the same on each
    // run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto json = LoadJsonFile(file);
        if (!json) return Error{json.ErrorMessage()};
        std::map<std::string, std::string> texts;
        if (auto read = ReadInto(json.Value(), texts, file.string()); !read)
            return Error{read.ErrorMessage()};
        // The stem is the language: "en.json" fills "en".
        out[file.stem().string()] = TextTable(texts.begin(), texts.end());
    }
    return out;
}

}  // namespace platform
