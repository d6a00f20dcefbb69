/*
 * Turns view and row sizes into the counts from which a layout pass picks its rows.
 */
#include "ui/PooledScrollRect.h"

#include <algorithm>
#include <cmath>

float BaseScrollRectElement::ElementSize() const {
    auto* layout = GetComponent<platform::LayoutElement>();
    if (!layout) return 0;
    return std::max(0.f, horizontal ? layout->minWidth : layout->minHeight);
}

int RecycledListLayout::Visible(float viewSize, float elementSize, float spaceBetweenElements,
                                int items) {
    float step = spaceBetweenElements + (elementSize + spaceBetweenElements);
    // Written as a negation so that a NaN step also returns `items`.
    if (!(step > 0) || !std::isfinite(viewSize)) return items;
    float rows = std::ceil(std::max(0.f, viewSize) / step);
    // The bound keeps a huge view from overflowing; rows beyond the items change nothing.
    constexpr float kMost = 1 << 24;
    return static_cast<int>(std::min(rows, kMost));
}

int RecycledListLayout::Culled(float p, int items, int visible) {
    // At p = 1 with 10 items and 4 visible, 6 is clamped to 5, so the visible + 1 rows end on item
    // 9.
    int culled = static_cast<int>(std::floor(p * static_cast<float>(items - visible)));
    return std::clamp(culled, 0, std::max(0, items - visible - 1));
}
