/*
 * Turns a fragment's colour slot into a colour by two lookups, each checked against its list's
 * range first, with a warning and white when either fails.
 */
#include "appearance/OutfitColor.h"

#include "platform/engine/Log.h"
#include "records/ColorObject.h"

platform::Color ResolveFragmentColor(const std::vector<int>& colors, int colorSlotIndex,
                                     ItemLayer rendererLayer,
                                     const std::vector<ColorObject>& palette,
                                     std::string_view what) {
    if (colorSlotIndex < 0 || colorSlotIndex >= static_cast<int>(colors.size())) {
        platform::Log::Warning(what, ": colour slot ", colorSlotIndex, " is outside its ",
                               colors.size(), " colours; drawn white");
        return platform::Color::White();
    }
    // With colours {4, 9}, slot 1 gives position 9, which needs a palette of at least 10 entries.
    int position = colors[colorSlotIndex];
    if (position < 0 || position >= static_cast<int>(palette.size())) {
        platform::Log::Warning(what, ": palette position ", position, " of colour slot ",
                               colorSlotIndex, " is outside the palette of ", palette.size(),
                               " colours; drawn white");
        return platform::Color::White();
    }
    return palette[position].GetColorByIndex(rendererLayer);
}
