#include "platform/content/Json.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace platform {

std::string JsonTypeName(const Json& node) {
    switch (node.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "a value";
    }
}

Result<Json> ParseJson(std::string_view text, std::string_view source) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // Turn the byte offset into a line and column a person can find.
        size_t offset = std::min(e.byte > 0 ? e.byte - 1 : 0, text.size());
        size_t line = 1, column = 1;
        for (size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        auto colon = what.rfind(": ");
        std::string detail = colon == std::string::npos ? what : what.substr(colon + 2);
        return Error{std::string(source) + ": not valid JSON at line " + std::to_string(line) +
                     ", column " + std::to_string(column) + ": " + detail};
    }
}

Result<Json> LoadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{file.string() + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    return ParseJson(text.str(), file.string());
}

const Json* SelectPath(const Json& root, std::string_view dottedPath) {
    const Json* node = &root;
    while (!dottedPath.empty()) {
        size_t dot = dottedPath.find('.');
        std::string_view part = dottedPath.substr(0, dot);
        dottedPath =
            dot == std::string_view::npos ? std::string_view{} : dottedPath.substr(dot + 1);
        if (node->is_object()) {
            auto it = node->find(part);
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            size_t index = 0;
            auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
            if (ec != std::errc{} || end != part.data() + part.size() || index >= node->size())
                return nullptr;
            node = &(*node)[index];
        } else {
            return nullptr;
        }
    }
    return node;
}

}  // namespace platform
