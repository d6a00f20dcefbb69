/*
 * Turns label markup into styled runs and breaks those runs into measured lines. Parse walks the
 * text once, keeps the open tags on a stack and starts a new run when a recognised tag changes
 * that stack. ReadTag, ParseColor and ParseSize decide whether a tag counts, and one they refuse
 * stays in the text. Layout splits the runs into glyphs and groups these again by line, so a run
 * that crosses a line break appears in both lines. Nothing is kept between calls.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/engine/Utf8.h"

namespace platform {
namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};

constexpr NamedColor kNamedColors[] = {
    {"aqua", {0, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"brown", {0.65f, 0.16f, 0.16f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"darkblue", {0, 0, 0.65f, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"lightblue", {0.68f, 0.85f, 0.9f, 1}},
    {"lime", {0, 1, 0, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"maroon", {0.5f, 0, 0, 1}},
    {"navy", {0, 0, 0.5f, 1}},
    {"olive", {0.5f, 0.5f, 0, 1}},
    {"orange", {1, 0.65f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"red", {1, 0, 0, 1}},
    {"silver", {0.75f, 0.75f, 0.75f, 1}},
    {"teal", {0, 0.5f, 0.5f, 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view Unquote(std::string_view v) {
    // A lone quote or a pair that does not match is left as it is; the size check keeps one quote
    // from counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool ParseSize(std::string_view v, float& out) {
    v = Unquote(v);
    if (v.empty()) return false;
    float value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // The whole text must be a number, so "12px" fails. from_chars also accepts "inf" and "nan",
    // which the finite check turns away. Zero passes, and out keeps its value on failure.
    if (ec != std::errc{} || end != v.data() + v.size() || !std::isfinite(value) || value < 0)
        return false;
    out = value;
    return true;
}

enum class TagKind { Color, Size, Bold, Italic };

struct Style {
    TagKind kind;
    Color color;
    float size;
};

// Recognises a tag body (between '<' and '>'); false leaves it to show as text.
bool ReadTag(std::string_view body, bool& closing, TagKind& kind, std::string_view& value) {
    closing = !body.empty() && body.front() == '/';
    if (closing) body.remove_prefix(1);
    std::string_view name = body;
    value = {};
    if (size_t eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
        if (closing) return false;
    }
    if (name == "color")
        kind = TagKind::Color;
    else if (name == "size")
        kind = TagKind::Size;
    else if (name == "b")
        kind = TagKind::Bold;
    else if (name == "i")
        kind = TagKind::Italic;
    else
        return false;
    bool needsValue = kind == TagKind::Color || kind == TagKind::Size;
    // Colour and size must open with a value, bold and italic without one: "color" alone and "b=1"
    // both show as written.
    return closing || needsValue == !value.empty();
}

// One character as the label sees it, after entities.
struct Glyph {
    std::string bytes;
    char32_t cp;
    size_t run;
    float size;
};

}  // namespace

bool RichText::ParseColor(std::string_view value, Color& out) {
    value = Unquote(value);
    if (value.empty()) return false;
    if (value.front() == '#') {
        std::string_view hex = value.substr(1);
        // Checked up front because pair and single would otherwise compute with HexDigit's -1.
        for (char c : hex)
            if (HexDigit(c) < 0) return false;
        auto pair = [&](size_t at) {
            return (HexDigit(hex[at]) * 16 + HexDigit(hex[at + 1])) / 255.f;
        };
        // One digit stands for itself doubled: 8 gives 8 * 17 = 136, the same as pair gives for
        // 88.
        auto single = [&](size_t at) { return HexDigit(hex[at]) * 17 / 255.f; };
        switch (hex.size()) {
            case 3:
                out = {single(0), single(1), single(2), 1};
                return true;
            case 4:
                out = {single(0), single(1), single(2), single(3)};
                return true;
            case 6:
                out = {pair(0), pair(2), pair(4), 1};
                return true;
            case 8:
                out = {pair(0), pair(2), pair(4), pair(6)};
                return true;
            default:
                return false;
        }
    }
    std::string lower(value);
    // Names match in any letter case. The unsigned char parameter matters because tolower is
    // undefined for most negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const auto& named : kNamedColors) {
        if (named.name == lower) {
            out = named.color;
            return true;
        }
    }
    return false;
}

// A '>' can stay because without an unescaped '<' before it Parse sees no tag. Escaping '&' keeps
// an entity in the input literal: "&lt;" becomes "&amp;lt;", which Parse reads back as "&lt;".
std::string RichText::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else
            out += c;
    }
    return out;
}

std::vector<TextRun> RichText::Parse(std::string_view text, Color baseColor, float baseSize) {
    std::vector<TextRun> runs;
    std::vector<Style> stack;
    TextRun current{"", baseColor, baseSize, false, false};
    auto flush = [&] {
        if (!current.text.empty()) runs.push_back(current);
        current.text.clear();
    };
    // Rebuilds the style from the base through the open tags, oldest first, so the innermost
    // colour or size wins and closing it brings back the one around it.
    auto restyle = [&] {
        current.color = baseColor;
        current.size = baseSize;
        current.bold = current.italic = false;
        for (const Style& s : stack) {
            if (s.kind == TagKind::Color) current.color = s.color;
            if (s.kind == TagKind::Size) current.size = s.size;
            if (s.kind == TagKind::Bold) current.bold = true;
            if (s.kind == TagKind::Italic) current.italic = true;
        }
    };
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '&') {
            static constexpr std::pair<std::string_view, char> kEntities[] = {
                {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
            bool matched = false;
            for (auto [entity, ch] : kEntities) {
                if (text.substr(i, entity.size()) == entity) {
                    // The decoded character goes straight to the run and i moves past the entity,
                    // so a '<' written this way cannot open a tag.
                    current.text += ch;
                    i += entity.size();
                    matched = true;
                    break;
                }
            }
            if (!matched) current.text += text[i++];
            continue;
        }
        if (c == '<') {
            size_t close = text.find('>', i + 1);
            bool closing = false;
            TagKind kind{};
            std::string_view value;
            if (close != std::string_view::npos &&
                ReadTag(text.substr(i + 1, close - i - 1), closing, kind, value)) {
                Style style{kind, baseColor, baseSize};
                bool ok = true;
                if (closing) {
                    auto it = std::find_if(stack.rbegin(), stack.rend(),
                                           [&](const Style& s) { return s.kind == kind; });
                    if (it == stack.rend()) {
                        ok = false;
                    } else {
                        // The text gathered so far must go out in the old style before restyle
                        // changes current.
                        flush();
                        // Removes just the latest open tag of this kind, so tags may close out of
                        // order: after b, i, /b the text is still italic. next(it).base() is the
                        // forward iterator to the element that it points at.
                        stack.erase(std::next(it).base());
                        restyle();
                    }
                } else {
                    if (kind == TagKind::Color) ok = ParseColor(value, style.color);
                    if (kind == TagKind::Size) ok = ParseSize(value, style.size);
                    if (ok) {
                        flush();
                        stack.push_back(style);
                        restyle();
                    }
                }
                if (ok) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // A refused tag gives up its '<' alone; the scan goes on with the next character, so a
        // real tag inside the refused text still counts.
        current.text += text[i++];
    }
    flush();
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (const TextRun& run : Parse(text, Color::White(), 1)) out += run.text;
    return out;
}

std::vector<TextLine> RichText::Layout(const std::vector<TextRun>& runs, float maxWidth,
                                       float baseSize, float lineSpacing) {
    std::vector<Glyph> glyphs;
    for (size_t r = 0; r < runs.size(); ++r) {
        std::string_view t = runs[r].text;
        for (size_t i = 0; i < t.size();) {
            size_t start = i;
            char32_t cp = DecodeUtf8(t, i);
            glyphs.push_back({std::string(t.substr(start, i - start)), cp, r, runs[r].size});
        }
    }
    std::vector<TextLine> lines;
    auto emit = [&](size_t begin, size_t end) {
        TextLine line;
        float tallest = 0;
        // Trailing spaces stay in the runs and count for the height, but not for the width.
        size_t visibleEnd = end;
        while (visibleEnd > begin && glyphs[visibleEnd - 1].cp == U' ') --visibleEnd;
        for (size_t g = begin; g < end; ++g) {
            tallest = std::max(tallest, glyphs[g].size);
            if (g < visibleEnd) line.width += Advance(glyphs[g].size);
            // The empty check comes first: at g == begin, glyphs[g - 1] lies outside this line or
            // does not exist.
            if (line.runs.empty() || glyphs[g].run != glyphs[g - 1].run) {
                TextRun run = runs[glyphs[g].run];
                run.text.clear();
                line.runs.push_back(run);
            }
            line.runs.back().text += glyphs[g].bytes;
        }
        line.height = LineHeight(begin == end ? baseSize : tallest) * lineSpacing;
        lines.push_back(std::move(line));
    };
    // Empty text gives no lines, while a single line break gives two empty ones, their height
    // taken from baseSize.
    if (glyphs.empty()) return lines;
    size_t lineStart = 0;
    size_t lastBreak = std::string::npos;  // index just after the last space of the line
    float width = 0;
    for (size_t g = 0; g < glyphs.size(); ++g) {
        if (glyphs[g].cp == U'\n') {
            emit(lineStart, g);
            lineStart = g + 1;
            lastBreak = std::string::npos;
            width = 0;
            continue;
        }
        float advance = Advance(glyphs[g].size);
        // Spaces never start a new line, and g > lineStart leaves at least one glyph on a line, so
        // a glyph wider than maxWidth still gets placed. With maxWidth 20 and size 10, "ab cde"
        // reaches 20 at c; d would make 25, so the line ends after the space, is 10 wide, and c
        // moves down.
        if (maxWidth > 0 && glyphs[g].cp != U' ' && width + advance > maxWidth + 1e-3f &&
            g > lineStart) {
            size_t breakAt =
                lastBreak != std::string::npos && lastBreak > lineStart ? lastBreak : g;
            emit(lineStart, breakAt);
            lineStart = breakAt;
            lastBreak = std::string::npos;
            width = 0;
            for (size_t k = lineStart; k < g; ++k) width += Advance(glyphs[k].size);
        }
        width += advance;
        if (glyphs[g].cp == U' ') lastBreak = g + 1;
    }
    emit(lineStart, glyphs.size());
    return lines;
}

}  // namespace platform
