/*
 * Turns a label's string into styled runs and has RichText break them into lines, measuring the
 * preferred width unwrapped and the preferred height at the label's current width.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

std::vector<TextRun> Text::Runs() const {
    if (richText) return RichText::Parse(text, color, fontSize);
    if (text.empty()) return {};
    return {TextRun{text, color, fontSize, false, false}};
}

std::string Text::PlainText() const {
    std::string out;
    for (const TextRun& run : Runs()) out += run.text;
    return out;
}

std::vector<TextLine> Text::Lines() const {
    // Zero stands for no wrapping, so a rectangle no wider than its margins gets 0.001 instead and
    // still wraps.
    float width = 0;
    if (wrap) {
        if (RectTransform* rect = Rect())
            width = std::max(rect->Width() - margins.Horizontal(), 1e-3f);
    }
    return RichText::Layout(Runs(), width, fontSize, lineSpacing);
}

float Text::PreferredWidth() const {
    float widest = 0;
    // Laid out at width 0 even with `wrap` on, or the result would depend on the width it helps to
    // choose.
    for (const TextLine& line : RichText::Layout(Runs(), 0, fontSize, lineSpacing))
        widest = std::max(widest, line.width);
    return widest + margins.Horizontal();
}

float Text::PreferredHeight() const {
    float height = 0;
    for (const TextLine& line : Lines()) height += line.height;
    return height + margins.Vertical();
}

// Any field that changes the measured sizes belongs here; colour and alignment are not among them.
void Text::AddLayoutInputs(LayoutBytes& out) const {
    out.Add(std::string_view(text));
    out.Add(std::string_view(font.name));
    out.Add(fontSize);
    out.Add(richText);
    out.Add(wrap);
    out.Add(lineSpacing);
    out.Add(margins.left);
    out.Add(margins.right);
    out.Add(margins.top);
    out.Add(margins.bottom);
}

LayoutSizes Text::GetLayoutSizes(int axis) const {
    return axis == 0 ? LayoutSizes{0, PreferredWidth(), -1} : LayoutSizes{0, PreferredHeight(), -1};
}

}  // namespace platform
