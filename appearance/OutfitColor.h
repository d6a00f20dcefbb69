#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "records/ColorObject.h"
#include "records/OutfitEnums.h"

// The colour of a fragment, the one rule every drawing uses: the palette position that the
// item's colour list `colors` holds for the fragment's colour slot, then that palette entry's
// colour for the fragment's renderer layer (white when the entry has none). A colour slot outside
// the list or a position outside the palette comes from stored or peer data; it gives white and
// one logged line naming the value and `what` (the item).
platform::Color ResolveFragmentColor(const std::vector<int>& colors, int colorSlotIndex,
                                     ItemLayer rendererLayer,
                                     const std::vector<ColorObject>& palette,
                                     std::string_view what);

// The same, building the description only for the line of a colour out of range: a fighter's
// pieces are coloured on every turn.
template <class Describe>
platform::Color ResolveFragmentColorLazily(const std::vector<int>& colors, int colorSlotIndex,
                                           ItemLayer rendererLayer,
                                           const std::vector<ColorObject>& palette,
                                           Describe&& describe) {
    if (colorSlotIndex >= 0 && colorSlotIndex < static_cast<int>(colors.size())) {
        const int position = colors[colorSlotIndex];
        if (position >= 0 && position < static_cast<int>(palette.size()))
            return palette[position].GetColorByIndex(rendererLayer);
    }
    return ResolveFragmentColor(colors, colorSlotIndex, rendererLayer, palette, describe());
}
