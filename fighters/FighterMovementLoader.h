#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "core/CharacterAttribute.h"
#include "platform/engine/Result.h"

struct FighterMovement;

// data/fighter_movement.json. Beyond the JSON types: every probe names at least one known layer
// (its mask is worked out here), lengths, radii and rates are above 0, animation names are not
// empty; each character is a race of `races` (character_attributes.json) with one factor per
// attribute type in type order, none below 0, and at least one jump, every speed above 0.
platform::Result<FighterMovement> LoadFighterMovement(
    const std::filesystem::path& file, const std::map<std::string, CharacterAttribute>& races);
