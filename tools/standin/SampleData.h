#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Result.h"

namespace standin {

// What the stand-in takes from the client's authored data, so that its fighters and opponents are
// the ones the clients configure: the races' base attribute records, the preset outfit the
// opponents wear, the first race's melee steps, the maps rooms are made on and the sample arena's
// open floor.
struct SampleData {
    // By race id: the base attribute record (an `AttributeData` object) as JSON text.
    std::map<int, std::string> baseAttributes;
    int firstRace = 0;
    // By race id: how many levels its first transformation line has (none: no line).
    std::map<int, int> transformationLevels;
    // The companions' ids (the master configuration's hyper souls).
    std::vector<int> companions;
    // The second preset character's outfit, in the text form a respawn carries.
    std::string opponentOutfit;
    // The first race's melee steps, in order.
    std::vector<std::string> comboSteps;
    // The map catalogue: by map id, the capacity of each variant (rooms are made on these).
    std::map<int, std::vector<int>> mapCapacities;
    // The floor around the sample arena's middle: its top, and the stretch a fighter walks there
    // without meeting a wall, an obstacle or a hole.
    float groundY = 0;
    float minX = 0;
    float maxX = 0;

    // An unknown race gets the first race's record.
    const std::string& BaseAttributes(int race) const;
    // 0 for a race without a line.
    int TransformationLevels(int race) const;
    bool IsCompanion(int id) const;
};

// The data folder of the source tree the stand-in was built from.
std::filesystem::path DefaultDataDir();

// Reads what the stand-in needs from `dataDir`; a file that does not read, or lacks what is
// needed, is an error naming the file and the JSON path.
platform::Result<std::shared_ptr<const SampleData>> LoadSampleData(
    const std::filesystem::path& dataDir);

}  // namespace standin
