/*
 * Turns JSON text into a tree under a depth limit, and words a failed parse as a refusal with its
 * position. Text flows from LoadJsonFile, or straight from a caller, into ParseJson, which lets
 * the library push events into a tree builder and afterwards reads the builder's flags to choose
 * between the tree, a depth error and a syntax error. Two helpers rescan the text to turn a byte
 * offset or nesting level into a line and column, so that cost falls on failures only. The number,
 * path and type-name functions serve code that reads a finished tree, and keep no state.
 */
#include "platform/content/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace platform {

// The names carry their article because JsonReader::Fail places them straight after "found". Both
// integer kinds share one name, since signedness is a storage detail; the default covers the
// binary and discarded kinds, which JSON text does not produce.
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

namespace {

// Builds the tree from the parser's events and refuses nesting deeper than kMaxJsonDepth, so no
// later copy or walk of the tree can run out of stack. Errors of the parser (syntax, numbers beyond
// the double range) are kept with their position instead of thrown.
class BoundedTreeBuilder {
public:
    explicit BoundedTreeBuilder(Json& root) : root_(root) {}

    // Returning false from an event stops the parse. Add never yields null, so scalars let it go
    // on; the refusals come from Open and parse_error.
    bool null() { return Add(nullptr) != nullptr; }
    bool boolean(bool value) { return Add(value) != nullptr; }
    bool number_integer(Json::number_integer_t value) { return Add(value) != nullptr; }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(value) != nullptr; }
    bool number_float(Json::number_float_t value, const Json::string_t&) {
        return Add(value) != nullptr;
    }
    bool string(Json::string_t& value) { return Add(std::move(value)) != nullptr; }
    // JSON text has no binary values, but sax_parse requires the complete set of event handlers.
    bool binary(Json::binary_t& value) { return Add(Json::binary(std::move(value))) != nullptr; }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(Json::string_t& key) {
        key_ = std::move(key);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const Json::exception& e) {
        errorPosition = position;
        error = e.what();
        return false;
    }

    // Set only by Open. The parser reports no error of its own when a handler stops it, so
    // ParseJson needs this flag to tell excess depth from bad syntax.
    bool tooDeep = false;
    std::size_t errorPosition = 0;
    std::string error;

private:
    // Places a value where the parse currently stands: as the root when nothing is open, at the
    // end of an open array, or under the last key of an open object. The returned address lets
    // Open descend into the new container.
    Json* Add(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        // A repeated key finds its existing slot and overwrites it, so {"a":1,"a":2} yields 2.
        Json& slot = parent[key_];
        slot = std::move(value);
        return &slot;
    }
    bool Open(Json container) {
        // The check precedes the push, so 128 open containers are accepted and the 129th is
        // refused before it enters the tree.
        if (open_.size() >= kMaxJsonDepth) {
            tooDeep = true;
            return false;
        }
        // A container's slot stays put while it is open: its parent grows only after it closes.
        open_.push_back(Add(std::move(container)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    // The chain of containers from the root to the innermost open one, pointing into root_'s tree;
    // its size is the current depth.
    std::vector<Json*> open_;
    // One key is enough for all levels: a nested container is stored under it before its own first
    // key arrives.
    std::string key_;
};

// The offset of the bracket that opens level `level`; the text before it is valid JSON, since the
// parser got that far.
size_t OffsetOfLevel(std::string_view text, size_t level) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth == level) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

std::string LineAndColumn(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ...; last read:
// 'tru,'" -> "syntax error ...; last read: 'tru,'", with the quoted text cut.
std::string ParserProblem(const std::string& what) {
    std::string_view problem = what;
    if (auto tag = problem.find("] "); problem.starts_with("[json.") && tag != problem.npos)
        problem.remove_prefix(tag + 2);
    if (problem.starts_with("parse error"))
        if (auto colon = problem.find(": "); colon != problem.npos)
            problem.remove_prefix(colon + 2);
    size_t open = problem.find('\'');
    // Searching from the end keeps quotes within the quoted input from ending it early. A lone
    // quote makes both positions equal, and the message is then returned uncut.
    size_t close = problem.rfind('\'');
    if (open == problem.npos || close <= open) return std::string(problem);
    return std::string(problem.substr(0, open + 1)) +
           ShownText(problem.substr(open + 1, close - open - 1)) +
           std::string(problem.substr(close));
}

}  // namespace

std::string ShownText(std::string_view text, size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // Since the text is longer than the limit, text[cut] is a valid read. With limit 4 and "abc€"
    // (6 bytes), byte 4 continues the euro sign, so the cut moves back to 3. The suffix comes on
    // top of the limit.
    size_t cut = limit;
    // Never split a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "\u2026 (" + std::to_string(text.size()) + " bytes)";
}

Result<Json> ParseJson(std::string_view text, std::string_view source) {
    Json root;
    BoundedTreeBuilder builder(root);
    try {
        if (Json::sax_parse(text.begin(), text.end(), &builder)) return root;
    } catch (const std::exception& e) {
        return Error{std::string(source) + ": not valid JSON: " + ParserProblem(e.what())};
    }
    // Tested first because a depth stop leaves error empty and errorPosition at 0. The level is
    // one past the limit, which is the bracket that was refused.
    if (builder.tooDeep)
        return Error{std::string(source) + ": not valid JSON at " +
                     LineAndColumn(text, OffsetOfLevel(text, kMaxJsonDepth + 1)) +
                     ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
    // The position counts the characters read, the bad one included.
    size_t offset = builder.errorPosition > 0 ? builder.errorPosition - 1 : 0;
    return Error{std::string(source) + ": not valid JSON at " + LineAndColumn(text, offset) + ": " +
                 ParserProblem(builder.error)};
}

Result<Json> LoadJsonFile(const std::filesystem::path& file) {
    // Binary mode keeps line endings untranslated, so reported offsets match the bytes in the
    // file.
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{file.string() + ": cannot be read"};
    std::ostringstream text;
    // An empty file inserts nothing and leaves text empty, so the refusal then comes from
    // ParseJson as a syntax error.
    text << in.rdbuf();
    return ParseJson(text.str(), file.string());
}

// The grammar is checked by hand before any conversion because from_chars for doubles also takes
// forms JSON forbids, such as "inf" or "1.".
std::optional<Json> PlainNumber(std::string_view text) {
    // JSON's own number grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    size_t i = 0;
    auto digits = [&] {
        size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - start;
    };
    if (i < text.size() && text[i] == '-') ++i;
    size_t whole = digits();
    // "012" has three whole digits starting with 0 and is refused, while "0" and "-0" have one and
    // pass.
    if (whole == 0 || (whole > 1 && text[i - whole] == '0')) return std::nullopt;
    bool integral = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (digits() == 0) return std::nullopt;
        integral = false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return std::nullopt;
        integral = false;
    }
    if (i != text.size()) return std::nullopt;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (integral) {
        // Without a minus the value is read as unsigned, which keeps integers up to
        // 18446744073709551615 exact. front() is valid here, as at least one digit was found.
        if (text.front() == '-') {
            int64_t value = 0;
            if (auto [p, ec] = std::from_chars(begin, end, value); ec == std::errc{} && p == end)
                return Json(value);
        } else {
            uint64_t value = 0;
            if (auto [p, ec] = std::from_chars(begin, end, value); ec == std::errc{} && p == end)
                return Json(value);
        }
        // Beyond 64 bits: read as a double, which the integer readers refuse as out of range.
    }
    double value = 0;
    auto [p, ec] = std::from_chars(begin, end, value);
    // "1e999" fits the grammar but not a double, so it gives none.
    if (ec != std::errc{} || p != end || !std::isfinite(value)) return std::nullopt;
    return Json(value);
}

std::string NumberText(const Json& number) {
    // Unsigned must be tested first: the library's is_number_integer is also true for unsigned
    // nodes, and reading a large one as int64_t would change its value.
    if (number.is_number_unsigned()) return std::to_string(number.get<uint64_t>());
    if (number.is_number_integer()) return std::to_string(number.get<int64_t>());
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number.get<double>());
    return ec == std::errc{} ? std::string(buffer, end) : std::string();
}

// The result points into root, so it is usable only while that tree lives unchanged. For
// "data.items.2" the loop finds key data, then key items, then element 2; an empty path gives root
// itself.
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
            // The whole part must be digits: "2x" leaves a rest and "-1" does not parse as
            // unsigned, so both select nothing, as does an index past the end.
            if (ec != std::errc{} || end != part.data() + part.size() || index >= node->size())
                return nullptr;
            node = &(*node)[index];
        } else {
            // A scalar or null has no children, so a path that continues beyond it selects
            // nothing.
            return nullptr;
        }
    }
    return node;
}

}  // namespace platform
