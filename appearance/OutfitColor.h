#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

struct ColorObject;

enum class ItemLayer : int;

// The colour of a fragment, the one rule every drawing uses: the palette position that the
// item's colour list `colors` holds for the fragment's colour slot, then that palette entry's
// colour for the fragment's renderer layer (white when the entry has none). A colour slot outside
// the list or a position outside the palette comes from stored or peer data; it gives white and
// one logged line naming the value and `what` (the item).
platform::Color ResolveFragmentColor(const std::vector<int>& colors, int colorSlotIndex,
                                     ItemLayer rendererLayer,
                                     const std::vector<ColorObject>& palette,
                                     std::string_view what);
