/*
 * Constructs an equipped technique here, where Technique and ColorObject are complete; the header
 * only forward-declares them.
 */
#include "records/TechniqueCustomObject.h"

#include <utility>

#include "records/ColorObject.h"
#include "records/TechniqueSettings.h"

// Takes the vectors by value and moves them in; swapped int arguments would still compile.
TechniqueCustomObject::TechniqueCustomObject(std::vector<Technique> settings, int alternativeColor,
                                             int id, std::vector<ColorObject> colors,
                                             std::vector<int> colorIds, int slot, int helper)
    : techniqueId(id),
      techniqueSettings(std::move(settings)),
      alternative(alternativeColor),
      colorObject(std::move(colors)),
      colorData(std::move(colorIds)),
      slotIndex(slot),
      helperId(helper) {}
