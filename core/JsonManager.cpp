/*
 * Reads an older backend's reply text, either for its success flag alone or whole as a record.
 */
#include "core/JsonManager.h"

bool JsonManager::Sucess(const std::string& text) {
    if (text.empty()) return false;
    auto parsed = platform::ParseJson(text, "reply");
    if (!parsed || !parsed->is_object()) return false;
    auto it = parsed->find("sucess");
    // The string "true" or the number 1 counts as false.
    return it != parsed->end() && it->is_boolean() && it->get<bool>();
}

platform::Result<JsonData> JsonManager::GetJsonData(const std::string& text) {
    return platform::FromJsonText<JsonData>(text, "reply");
}
