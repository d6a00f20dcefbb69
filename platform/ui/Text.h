#pragma once

#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RichText.h"

namespace platform {

// Where the lines of a label sit in its rectangle.
enum class TextAlignment {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

// A colour from the top of a label's glyphs to their bottom.
struct ColorGradient {
    Color top = Color::White();
    Color bottom = Color::White();

    constexpr bool operator==(const ColorGradient&) const = default;

    template <class V>
    void Fields(V& v) {
        v("top", top);
        v("bottom", bottom);
    }
};

// A text label. With `richText` its markup is interpreted (see RichText); text from other players
// or servers goes through RichText::Escape first. Its preferred size follows the deterministic
// measure of RichText, wrapping at its own width.
class Text : public Graphic, public ILayoutElement {
public:
    std::string text;
    Font font;
    float fontSize = 14;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool richText = true;
    // Wraps lines at the rectangle's width; otherwise lines run on.
    bool wrap = true;
    float lineSpacing = 1;
    // Tightest margins inside the rectangle (left, right, top, bottom).
    RectOffset margins;
    // With the gradient on, each line's glyphs run from its top colour to its bottom one, both
    // multiplied by `color`.
    bool enableVertexGradient = false;
    ColorGradient colorGradient;

    // What the label shows, without markup.
    std::string PlainText() const;
    std::vector<TextRun> Runs() const;
    // Lines as drawn in the label's current width.
    std::vector<TextLine> Lines() const;
    float PreferredWidth() const;
    float PreferredHeight() const;

    LayoutSizes GetLayoutSizes(int axis) const override;
    void AddLayoutInputs(LayoutBytes& out) const override;
};

}  // namespace platform
