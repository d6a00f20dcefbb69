#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

// A stretch of text in one style.
struct TextRun {
    std::string text;
    Color color = Color::White();
    float size = 14;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

struct TextLine {
    std::vector<TextRun> runs;
    float width = 0;
    float height = 0;
};

// The markup of text labels: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=#RGB>, <color=name>,
// <size=N>, <b>, <i> with their closing tags, and line breaks. A tag that is not one of these, or
// a closing tag without its opening, shows as written. "&lt;", "&gt;" and "&amp;" show as the
// characters they stand for.
class RichText {
public:
    // Makes text from other players or servers show exactly as written in a label with markup.
    static std::string Escape(std::string_view text);
    static std::vector<TextRun> Parse(std::string_view text, Color baseColor, float baseSize);
    // The characters a label shows, without its markup.
    static std::string Strip(std::string_view text);
    // A colour as the markup writes it: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a name.
    static bool ParseColor(std::string_view value, Color& out);

    // The measure used everywhere (headless and in a window), so sizes are deterministic: every
    // character advances half its size, and a line is 1.2 times its largest size high.
    static float Advance(float size) { return size * 0.5f; }
    static float LineHeight(float size) { return size * 1.2f; }
    // Breaks runs into lines at line breaks and, when `maxWidth` > 0, between words (a word
    // longer than the width is broken between characters).
    static std::vector<TextLine> Layout(const std::vector<TextRun>& runs, float maxWidth,
                                        float baseSize, float lineSpacing = 1);
};

}  // namespace platform
