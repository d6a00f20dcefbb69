/*
 * Loads a folder of JSON game data into one SampleData object that its holders then share
 * read-only. LoadSampleData runs four readers in turn on the same object; they fill separate
 * fields and do not use each other's results. The readers reach into the JSON through At and
 * Element, which check presence and type and carry a textual path along for error messages. A
 * failed check throws a Failure from however deep it occurs, and LoadSampleData turns that into an
 * error result, so a partly filled object does not reach the caller.
 */
#include "tools/standin/SampleData.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "protocol/InventoryElement.h"

namespace standin {

using nlohmann::json;

namespace {

// Internal exception carrying the finished error text. It does not derive from std::exception, so
// LoadSampleData has to catch it by name to keep it from escaping.
struct Failure {
    std::string message;
};

// Joins file, JSON path and problem into one message, such as "data/races.json: $[2]: has no
// 'id'". It does not return, so callers go on after a check as if it had passed.
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& path,
                       const std::string& what) {
    throw Failure{file.string() + ": " + path + ": " + what};
}

json ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file, "$", "cannot be opened");
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, malformed text comes back as a discarded value, which lets the
    // error name the file. An empty file ends here too, since empty text is not JSON.
    json parsed = json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded()) Fail(file, "$", "is not JSON");
    return parsed;
}

// Returns a reference into `node`, not a copy, so the parsed document must stay alive while the
// result is used. `path` says where `node` sits and serves the error text alone.
const json& At(const std::filesystem::path& file, const json& node, const std::string& path,
               const std::string& key, json::value_t type) {
    if (!node.is_object() || !node.contains(key)) Fail(file, path, "has no '" + key + "'");
    const json& value = node.at(key);
    // The library tells signed, unsigned and floating numbers apart: a parsed 5 is unsigned, -5
    // signed, 5.0 a float. Asking for an integer accepts the first two, and asking for a float
    // accepts all three, so a cell size written as 1 passes.
    bool fits = value.type() == type ||
                (type == json::value_t::number_float && value.is_number()) ||
                (type == json::value_t::number_integer && value.is_number_integer());
    if (!fits) Fail(file, path + "." + key, std::string("is a ") + value.type_name());
    return value;
}

const json& Element(const std::filesystem::path& file, const json& array, const std::string& path,
                    size_t index) {
    // The bounds test has to come first, because indexing a const array past its end is undefined
    // in this library.
    if (!array.is_array() || array.size() <= index)
        Fail(file, path, "has no entry " + std::to_string(index));
    return array[index];
}

// The base attribute record of each race: its factors, jumps and abilities, authored under the
// race's name ("raceHuman" -> "HumanAttributes").
void ReadRaces(const std::filesystem::path& dir, SampleData& data) {
    const auto racesFile = dir / "races.json", movementFile = dir / "fighter_movement.json";
    const json races = ReadFile(racesFile);
    const json movement = ReadFile(movementFile);
    const json& characters = At(movementFile, movement, "$", "characters", json::value_t::object);
    if (!races.is_array() || races.empty()) Fail(racesFile, "$", "holds no race");
    for (size_t i = 0; i < races.size(); ++i) {
        const std::string path = "$[" + std::to_string(i) + "]";
        const int id =
            At(racesFile, races[i], path, "id", json::value_t::number_integer).get<int>();
        std::string name =
            At(racesFile, races[i], path, "nameHash", json::value_t::string).get<std::string>();
        // Searching from position 0 tests the start alone, so a name without the prefix is used
        // whole.
        if (name.rfind("race", 0) == 0) name = name.substr(4);
        const std::string key = name + "Attributes";
        if (!characters.contains(key))
            Fail(movementFile, "$.characters",
                 "has no '" + key + "' for race " + std::to_string(id));
        data.baseAttributes[id] = characters.at(key).dump();
        // A missing key and an empty list both leave the race without an entry, which
        // TransformationLevels reports as 0. Otherwise the count is the length of the first line's
        // "data": four entries there give 4.
        if (races[i].contains("transformationDatabase")) {
            const json& lines =
                At(racesFile, races[i], path, "transformationDatabase", json::value_t::array);
            if (!lines.empty())
                data.transformationLevels[id] =
                    static_cast<int>(At(racesFile, lines[0], path + ".transformationDatabase[0]",
                                        "data", json::value_t::array)
                                         .size());
        }
        // Position in the file, not the id, decides which race is first. BaseAttributes falls back
        // on this id, and its record was stored just above.
        if (i == 0) {
            data.firstRace = id;
            // The first race's melee steps, from the combo database it names.
            const auto combosFile = dir / "combos.json";
            const json combos = ReadFile(combosFile);
            const std::string database =
                At(racesFile, races[i], path, "meleeDatabase", json::value_t::string)
                    .get<std::string>();
            const json& steps =
                At(combosFile, At(combosFile, combos, "$", database, json::value_t::object),
                   "$." + database, "database", json::value_t::array);
            for (size_t s = 0; s < steps.size(); ++s)
                data.comboSteps.push_back(
                    At(combosFile, steps[s],
                       "$." + database + ".database[" + std::to_string(s) + "]", "animationHash",
                       json::value_t::string)
                        .get<std::string>());
            if (data.comboSteps.empty()) Fail(combosFile, "$." + database, "has no step");
        }
    }
}

// The second preset character's first outfit: its pieces, group after group.
void ReadOutfit(const std::filesystem::path& dir, SampleData& data) {
    const auto file = dir / "characters.json";
    const json characters = ReadFile(file);
    // Index 1 is the second entry, so a file with fewer than two characters fails here.
    const json& preset = Element(file, characters, "$", 1);
    const json& outfits = At(file, preset, "$[1]", "characterOutfit", json::value_t::array);
    const json& groups = At(file, Element(file, outfits, "$[1].characterOutfit", 0),
                            "$[1].characterOutfit[0]", "outfit", json::value_t::array);
    // Flattens the groups: one of 2 pieces and one of 3 become a single array of 5, in order.
    // Passing it through the element reader and writer means a piece the reader rejects stops the
    // load.
    json pieces = json::array();
    for (size_t g = 0; g < groups.size(); ++g)
        for (const json& piece :
             At(file, groups[g], "$[1].characterOutfit[0].outfit[" + std::to_string(g) + "]",
                "data", json::value_t::array))
            pieces.push_back(piece);
    auto outfit = ReadInventoryElements(pieces.dump(), file.string() + " $[1].characterOutfit[0]");
    if (!outfit) throw Failure{outfit.ErrorMessage()};
    data.opponentOutfit = WriteInventoryElements(outfit.Value());
}

// The first map of the first map list: its file under maps/, its tile layers, and from them the
// floor under the arena's middle (x 0): the top of the ground there, and the stretch either side
// where the ground holds and the cells over it are free.
void ReadArena(const std::filesystem::path& dir, SampleData& data) {
    const auto orvaneFile = dir / "orvane.json";
    const json orvane = ReadFile(orvaneFile);
    // The companion list may be absent, but once present its entries need an integer characterId.
    if (orvane.contains("hyperSoulDatabase")) {
        const json& companions =
            At(orvaneFile, orvane, "$", "hyperSoulDatabase", json::value_t::array);
        for (size_t i = 0; i < companions.size(); ++i)
            data.companions.push_back(At(orvaneFile, companions[i],
                                         "$.hyperSoulDatabase[" + std::to_string(i) + "]",
                                         "characterId", json::value_t::number_integer)
                                          .get<int>());
    }
    const json& lists = At(orvaneFile, At(orvaneFile, orvane, "$", "maps", json::value_t::object),
                           "$.maps", "mapList", json::value_t::array);
    const json& maps = At(orvaneFile, Element(orvaneFile, lists, "$.maps.mapList", 0),
                          "$.maps.mapList[0]", "maps", json::value_t::array);
    const std::string name = At(orvaneFile, Element(orvaneFile, maps, "$.maps.mapList[0].maps", 0),
                                "$.maps.mapList[0].maps[0]", "mapObject", json::value_t::string)
                                 .get<std::string>();

    std::filesystem::path mapFile;
    json map;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With an error code passed in, a missing maps folder gives an empty walk instead of an
    // exception, and the mapFile check further down reports it.
    for (const auto& entry : std::filesystem::directory_iterator(dir / "maps", error))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified. Sorting makes the choice repeatable when two files carry the
    // same map name: the first by path wins.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // Files ahead of the match are parsed too, so a malformed one among them fails the load;
        // those after it are not opened.
        json candidate = ReadFile(file);
        if (candidate.is_object() && candidate.value("name", "") == name) {
            mapFile = file;
            map = std::move(candidate);
            break;
        }
    }
    if (mapFile.empty())
        Fail(orvaneFile, "$.maps.mapList[0].maps[0].mapObject",
             "'" + name + "' is built by no file of maps/");

    const json& cellSize = At(mapFile, map, "$", "cellSize", json::value_t::object);
    const float cellX =
        At(mapFile, cellSize, "$.cellSize", "x", json::value_t::number_float).get<float>();
    const float cellY =
        At(mapFile, cellSize, "$.cellSize", "y", json::value_t::number_float).get<float>();
    if (!(cellX > 0) || !(cellY > 0)) Fail(mapFile, "$.cellSize", "is not positive");
    // Filled cells of every layer, and of the ground layer (the first) alone.
    std::set<std::pair<int, int>> filled, ground;
    const json& layers = At(mapFile, map, "$", "layers", json::value_t::array);
    for (size_t l = 0; l < layers.size(); ++l) {
        const std::string path = "$.layers[" + std::to_string(l) + "]";
        const int originX =
            At(mapFile, layers[l], path, "originX", json::value_t::number_integer).get<int>();
        const int originY =
            At(mapFile, layers[l], path, "originY", json::value_t::number_integer).get<int>();
        const json& rows = At(mapFile, layers[l], path, "rows", json::value_t::array);
        for (size_t r = 0; r < rows.size(); ++r) {
            if (!rows[r].is_string())
                Fail(mapFile, path + ".rows[" + std::to_string(r) + "]", "is no text");
            const std::string row = rows[r].get<std::string>();
            // Rows are written top down while y grows upward, so the last row lies at originY.
            // With 3 rows and originY 10, row 0 gets y 12 and row 2 gets y 10.
            const int y = originY + static_cast<int>(rows.size() - 1 - r);
            for (size_t c = 0; c < row.size(); ++c) {
                if (row[c] == '.') continue;
                filled.insert({originX + static_cast<int>(c), y});
                if (l == 0) ground.insert({originX + static_cast<int>(c), y});
            }
        }
    }
    constexpr int middle = 0;  // the cell right of x 0
    int top = 0;
    bool found = false;
    // Takes the highest ground cell of column 0. `found` is needed because y may be negative, and
    // a starting top of 0 would hide such a cell.
    for (const auto& [x, y] : ground)
        if (x == middle && (!found || y > top)) {
            top = y;
            found = true;
        }
    if (!found) Fail(mapFile, "$.layers[0]", "has no ground under x 0");
    // A column extends the stretch when the ground has a cell at the same height and no layer
    // fills the cell over it, so a step up, a step down or an obstacle ends it. The walks stop
    // because the ground set is finite.
    auto walkable = [&](int x) { return ground.count({x, top}) && !filled.count({x, top + 1}); };
    int left = middle, right = middle;
    while (walkable(left - 1)) --left;
    while (walkable(right + 1)) ++right;
    // Cell indices become edges, hence the + 1 for the top and the right side. With cells of 2 by
    // 2, top 3, left -4 and right 5, this gives groundY 8, minX -8 and maxX 12.
    data.groundY = static_cast<float>(top + 1) * cellY;
    data.minX = static_cast<float>(left) * cellX;
    data.maxX = static_cast<float>(right + 1) * cellX;
}

// Every map of the catalogue with the capacity of each of its variants (the client's record
// holds 10 players when the file says nothing).
void ReadMaps(const std::filesystem::path& dir, SampleData& data) {
    const auto orvaneFile = dir / "orvane.json";
    const json orvane = ReadFile(orvaneFile);
    const json& lists = At(orvaneFile, At(orvaneFile, orvane, "$", "maps", json::value_t::object),
                           "$.maps", "mapList", json::value_t::array);
    for (size_t i = 0; i < lists.size(); ++i) {
        const std::string path = "$.maps.mapList[" + std::to_string(i) + "]";
        const int id =
            At(orvaneFile, lists[i], path, "id", json::value_t::number_integer).get<int>();
        const json& variants = At(orvaneFile, lists[i], path, "maps", json::value_t::array);
        std::vector<int> capacities;
        // A variant without a usable playerQuantity gets the default instead of failing the load,
        // so the list keeps one entry per variant and the positions still match.
        for (const json& variant : variants)
            capacities.push_back(variant.is_object() && variant.contains("playerQuantity") &&
                                         variant["playerQuantity"].is_number_integer()
                                     ? variant["playerQuantity"].get<int>()
                                     : 10);
        // emplace leaves an existing entry alone, so for a repeated id the first one stays.
        data.mapCapacities.emplace(id, std::move(capacities));
    }
}

}  // namespace

const std::string& SampleData::BaseAttributes(int race) const {
    // The returned reference lasts as long as this object. The fallback throws if firstRace has no
    // record; loaded data has one, because ReadRaces rejects an empty race list.
    auto found = baseAttributes.find(race);
    return found != baseAttributes.end() ? found->second : baseAttributes.at(firstRace);
}

int SampleData::TransformationLevels(int race) const {
    auto found = transformationLevels.find(race);
    return found != transformationLevels.end() ? found->second : 0;
}

bool SampleData::IsCompanion(int id) const {
    return std::find(companions.begin(), companions.end(), id) != companions.end();
}

std::filesystem::path DefaultDataDir() {
    return ARENA_CLIENT_DATA_DIR;
}

platform::Result<std::shared_ptr<const SampleData>> LoadSampleData(
    const std::filesystem::path& dataDir) {
    auto data = std::make_shared<SampleData>();
    try {
        ReadRaces(dataDir, *data);
        ReadOutfit(dataDir, *data);
        ReadMaps(dataDir, *data);
        ReadArena(dataDir, *data);
    } catch (const Failure& failure) {
        return platform::Error{failure.message};
    } catch (const json::exception& e) {
        // The library's own exceptions, for instance for a map whose "name" is not text, carry no
        // file, so the folder is put in front.
        return platform::Error{dataDir.string() + ": " + e.what()};
    }
    return std::shared_ptr<const SampleData>(std::move(data));
}

}  // namespace standin
