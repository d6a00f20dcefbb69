/*
 * Loads the race catalogue and the gameplay effect pieces from JSON files into shared records,
 * checking them as it goes. LoadRaceDatabase reads a race into RaceFile, then ReadDatabase and
 * ReadPiece build its outfit catalogue; transformation lines and default elements are looked up in
 * that catalogue afterwards, so this order has to hold. Named technique, melee and effect
 * databases come from maps that the caller must have filled beforehand. LoadGameplayFX sends its
 * entries through the same ReadPiece. The first error ends a load and is returned in place of the
 * result, so callers get no partial catalogue.
 */
#include "appearance/RaceCatalogue.h"

#include <set>
#include <utility>

#include "appearance/AppearanceEnums.h"
#include "appearance/OutfitComponent.h"
#include "appearance/OutfitDatabase.h"
#include "appearance/RaceObject.h"
#include "core/GameContent.h"
#include "core/GameTables.h"
#include "platform/content/Json.h"
#include "records/OutfitEnums.h"
#include "techniques/EffectDatabase.h"

using platform::DataError;
using platform::Error;
using platform::Json;
using platform::Result;

namespace {

// A race as the file holds it: the catalogue's pieces are read one by one, since a piece with
// one look ("piece" an object) and a piece with a look per stage ("piece" an array) are different
// records, and the technique settings are named.
struct RaceFile {
    RaceObject race;
    Json outfitDatabase = Json::object();
    // The three names below are resolved in LoadRaceDatabase against the maps given to it; they
    // are kept apart from `race`, which holds pointers to the databases instead.
    std::string techniqueData;
    std::string meleeDatabase;
    std::string effectDatabase;

    // The quoted names are the JSON keys. The file is read with UnknownKeys::Refuse, so a new
    // field has to be listed here before a file can use it.
    template <class V>
    void Fields(V& v) {
        v("nameHash", race.nameHash);
        v("descriptionHash", race.descriptionHash);
        v("icon", race.icon);
        v("rectData", race.rectData);
        v("outfitDatabase", outfitDatabase);
        v("id", race.id);
        v("alignmentDatabase", race.alignmentDatabase);
        v("defaultElement", race.defaultElement);
        v("permission", race.permission);
        v("notRemovableElement", race.notRemovableElement);
        v("techniqueData", techniqueData);
        v("meleeDatabase", meleeDatabase);
        v("transformationDatabase", race.transformationDatabase);
        v("effectDatabase", effectDatabase);
    }
};

// One group of a catalogue, stored under its pair of type and layer. `data` stays raw JSON because
// the record type of each piece depends on the shape of its own "piece" value.
struct GroupFile {
    ItemType type = ItemType::Hair;
    ItemLayer layer = ItemLayer::Layer1;
    Json data = Json::array();

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("layer", layer);
        v("data", data);
    }
};

// The object wrapped around the group list. `database` stays raw, so ReadDatabase has to test that
// it is an array before walking the groups.
struct DatabaseFile {
    Json database = Json::array();
    template <class V>
    void Fields(V& v) {
        v("database", database);
    }
};

// Joins the fields shared by both kinds of piece and the "piece" look into one field list, so that
// a strict read accepts both sets of keys in the same object. The members are references into the
// piece being filled, which must outlive this wrapper.
template <class Piece, class Variants>
struct PieceFile {
    Piece& piece;
    Variants& variants;
    template <class V>
    void Fields(V& v) {
        piece.Fields(v);
        v("piece", variants);
    }
};

// `Piece` is the record to build and `Variants` the type of its `piece` member: one OutfitPiece
// for SingleOutfit, a vector of them for MultipleOutfit. The wrapper writes straight into the new
// piece, so nothing has to be copied over after the read; on failure the partly filled piece is
// released with its pointer.
template <class Piece, class Variants>
Result<std::shared_ptr<Piece>> ReadPieceAs(const Json& node, const std::string& source,
                                           const std::string& path) {
    auto piece = std::make_shared<Piece>();
    PieceFile<Piece, Variants> file{*piece, piece->piece};
    if (auto r = platform::ReadInto(node, file, source, path, platform::UnknownKeys::Refuse); !r)
        return Error{r.ErrorMessage()};
    return piece;
}

// Reads one piece and checks it in stages: the shape of "piece" picks the record type, then the
// shared fields and palette positions are checked, and last the fragments, face settings and
// colour slots of each look, which need the slot and fragment counts of the finished record.
Result<std::shared_ptr<const BaseOutfitPiece>> ReadPiece(const Json& node,
                                                         const std::string& source,
                                                         const std::string& path,
                                                         const platform::AssetManifest* assets,
                                                         size_t paletteSize) {
    if (!node.is_object())
        return DataError(source, path, "expected an object, found " + platform::JsonTypeName(node));
    auto variants = node.find("piece");
    std::shared_ptr<BaseOutfitPiece> piece;
    // These point at looks owned by the piece itself. Moving the shared pointer into `piece` below
    // leaves the object where it is, so the addresses stay valid through the checks that follow.
    std::vector<const OutfitPiece*> looks;
    if (variants != node.end() && variants->is_array()) {
        auto read = ReadPieceAs<MultipleOutfit, std::vector<OutfitPiece>>(node, source, path);
        if (!read) return Error{read.ErrorMessage()};
        for (const auto& look : read.Value()->piece) looks.push_back(&look);
        if (auto r = CheckRecord(read.Value()->piece, assets, source, path + ".piece"); !r)
            return Error{r.ErrorMessage()};
        piece = std::move(read.Value());
    } else if (variants != node.end() && variants->is_object()) {
        auto read = ReadPieceAs<SingleOutfit, OutfitPiece>(node, source, path);
        if (!read) return Error{read.ErrorMessage()};
        looks.push_back(&read.Value()->piece);
        if (auto r = CheckRecord(read.Value()->piece, assets, source, path + ".piece"); !r)
            return Error{r.ErrorMessage()};
        piece = std::move(read.Value());
    } else {
        // A missing "piece" key ends up here, and so does one that holds, say, a string or a
        // number.
        return DataError(source, path + ".piece",
                         "a piece needs its look: an object, or an array with one per stage");
    }
    // Only an empty array can get this far without a look, since the object branch adds its one
    // look unconditionally.
    if (looks.empty())
        return DataError(source, path + ".piece", "a piece needs at least one stage look");
    // The cast passes the piece as its const base record, so this checks the fields shared by both
    // kinds. The looks were checked above, under their own path.
    if (auto r = CheckRecord(static_cast<const BaseOutfitPiece&>(*piece), assets, source, path); !r)
        return Error{r.ErrorMessage()};
    if (auto r = CheckPalettePositions(piece->colorSlot, paletteSize, source, path + ".colorSlot");
        !r)
        return Error{r.ErrorMessage()};
    if (auto r = CheckPalettePositions(piece->colorsToInsert, paletteSize, source,
                                       path + ".colorsToInsert");
        !r)
        return Error{r.ErrorMessage()};
    // Kept as a signed number because it is compared with indexes read from the file; in an
    // unsigned comparison an index of -1 would turn into a huge value.
    int slots = static_cast<int>(piece->colorSlot.size());
    for (size_t l = 0; l < looks.size(); ++l) {
        const auto& fragments = looks[l]->fragmentData;
        // Names the stage at fault: the second look of an array is reported as .piece[1], a single
        // look as plain .piece.
        std::string lookAt = path + ".piece";
        if (variants->is_array()) lookAt += "[" + std::to_string(l) + "]";
        // A fighter wears the look as a pooled piece with one sprite child per fragment.
        if (fragments.empty() || fragments.size() > size_t(OutfitPooling::kLargestPiece))
            return DataError(source, lookAt + ".fragmentData",
                             "has " + std::to_string(fragments.size()) +
                                 " fragments; a sprite piece has 1 to " +
                                 std::to_string(OutfitPooling::kLargestPiece));
        const auto& faces = looks[l]->facesetSettings.elementData;
        for (size_t e = 0; e < faces.size(); ++e)
            for (size_t i = 0; i < faces[e].data.size(); ++i) {
                // A face element refers to a fragment of its own look by position. In a look with
                // 4 fragments the values 0 to 3 pass, while 4 or -1 is refused with the full path
                // to the entry.
                int index = faces[e].data[i].fragmentIndex;
                if (index < 0 || index >= static_cast<int>(fragments.size()))
                    return DataError(source,
                                     lookAt + ".facesetSettings.elementData[" + std::to_string(e) +
                                         "].data[" + std::to_string(i) + "].fragmentIndex",
                                     "is " + std::to_string(index) + ", the look has " +
                                         std::to_string(fragments.size()) + " fragments");
            }
        for (size_t f = 0; f < fragments.size(); ++f) {
            // The index chooses one of the piece's colour slots. With 3 slots, 0 to 2 pass and 3
            // is refused. A piece with no slots accepts an index of 0 or more, because there is
            // nothing to choose from, unless the fragment's colour is the user's choice: that one
            // needs a slot, so it is refused. Negative values are refused in both cases.
            int slot = fragments[f].colorSlotIndex;
            if (slot < 0 || (slot >= slots && slots > 0) ||
                (slots == 0 && fragments[f].overrideColorType == OverrideColorType::UserChoice)) {
                std::string at = path + ".piece";
                if (variants->is_array()) at += "[" + std::to_string(l) + "]";
                return DataError(source,
                                 at + ".fragmentData[" + std::to_string(f) + "].colorSlotIndex",
                                 "is " + std::to_string(slot) + ", the piece has " +
                                     std::to_string(slots) + " colour slots (colorSlot)");
            }
        }
    }
    // Handed out as a pointer to const, so holders cannot change through it what was checked
    // above.
    return std::shared_ptr<const BaseOutfitPiece>(std::move(piece));
}

// Appends the groups to `out` in file order, with their pieces in file order too. Groups already
// added stay there when a later one fails, so a caller has to discard `out` on error, as
// LoadRaceDatabase does by dropping the whole race.
Result<void> ReadDatabase(const Json& node, const std::string& source, const std::string& path,
                          const platform::AssetManifest* assets, size_t paletteSize,
                          Database& out) {
    DatabaseFile file;
    if (auto r = platform::ReadInto(node, file, source, path, platform::UnknownKeys::Refuse); !r)
        return r;
    if (!file.database.is_array())
        return DataError(source, path + ".database",
                         "expected an array, found " + platform::JsonTypeName(file.database));
    // The type and layer pairs met so far. (2, 0) and (2, 1) are two separate groups, but a second
    // (2, 0) makes emplace report that nothing was inserted, which ends the read.
    std::set<std::pair<int, int>> groups;
    for (size_t g = 0; g < file.database.size(); ++g) {
        std::string at = path + ".database[" + std::to_string(g) + "]";
        GroupFile group;
        if (auto r = platform::ReadInto(file.database[g], group, source, at,
                                        platform::UnknownKeys::Refuse);
            !r)
            return r;
        if (auto r = CheckRecord(group, assets, source, at); !r) return r;
        if (!groups.emplace(int(group.type), int(group.layer)).second)
            return DataError(source, at,
                             "a second group of type " + std::to_string(int(group.type)) +
                                 " and layer " + std::to_string(int(group.layer)) +
                                 " could never be found");
        if (!group.data.is_array())
            return DataError(source, at + ".data",
                             "expected an array, found " + platform::JsonTypeName(group.data));
        LocalData local{group.type, group.layer, {}};
        for (size_t p = 0; p < group.data.size(); ++p) {
            std::string pieceAt = at + ".data[" + std::to_string(p) + "]";
            auto piece = ReadPiece(group.data[p], source, pieceAt, assets, paletteSize);
            if (!piece) return Error{piece.ErrorMessage()};
            // The type is stated twice in the file, on the group and on the piece. They have to
            // agree, or a lookup by the group's type could return a piece of another type.
            if (piece.Value()->type != group.type)
                return DataError(source, pieceAt + ".type",
                                 "is " + std::to_string(int(piece.Value()->type)) +
                                     ", the group holds type " + std::to_string(int(group.type)));
            local.data.push_back(std::move(piece.Value()));
        }
        // Ids have to differ within this group only. The same id may appear again under another
        // type or layer, so an id alone does not identify a piece of the catalogue.
        if (auto r = platform::CheckUnique(
                local.data, [](const auto& piece) { return piece->id; }, source, at + ".data",
                "id");
            !r)
            return r;
        out.database.push_back(std::move(local));
    }
    return {};
}

// A race's transformation lines: unique ids, at least one level each, every added piece in the
// race's catalogue and every colour a palette position.
Result<void> CheckTransformationLines(const RaceObject& race, size_t paletteSize,
                                      const std::string& source, const std::string& path) {
    const auto& lines = race.transformationDatabase;
    if (auto r = platform::CheckRecord(lines, nullptr, source, path); !r) return r;
    if (auto r = platform::CheckUnique(
            lines, [](const auto& line) { return line.id; }, source, path, "id");
        !r)
        return r;
    for (size_t t = 0; t < lines.size(); ++t) {
        const std::string line = path + "[" + std::to_string(t) + "]";
        if (lines[t].data.empty())
            return DataError(source, line + ".data", "has no level (level 0 is the base form)");
        for (size_t l = 0; l < lines[t].data.size(); ++l) {
            const TransformationProperty& level = lines[t].data[l];
            const std::string at = line + ".data[" + std::to_string(l) + "]";
            for (size_t a = 0; a < level.additionalElements.size(); ++a) {
                const auto& piece = level.additionalElements[a];
                const std::string element = at + ".additionalElements[" + std::to_string(a) + "]";
                // The search uses type, layer and id together, so an item listed under another
                // layer of the same type does not count. The race's catalogue has to be filled by
                // now, or each added piece would be reported as missing.
                if (!race.outfitDatabase.GetItem(piece.type, piece.layer, piece.itemId))
                    return DataError(source, element + ".itemId",
                                     "item " + std::to_string(piece.itemId) + " of type " +
                                         std::to_string(int(piece.type)) + " on layer " +
                                         std::to_string(int(piece.layer)) +
                                         " is not in outfitDatabase");
                if (auto r = CheckPalettePositions(piece.colorData, paletteSize, source,
                                                   element + ".colorData");
                    !r)
                    return r;
            }
            for (size_t c = 0; c < level.overrideColorElements.size(); ++c)
                if (auto r = CheckPalettePositions(
                        level.overrideColorElements[c].colorData, paletteSize, source,
                        at + ".overrideColorElements[" + std::to_string(c) + "].colorData");
                    !r)
                    return r;
            if (auto r = CheckPalettePositions(level.techniqueColor, paletteSize, source,
                                               at + ".techniqueColor");
                !r)
                return r;
        }
    }
    return {};
}

}  // namespace

// Finishes each race, with its catalogue built and its references resolved, before reading the
// next one, and adds it to the result once its own checks have passed. Error paths start at "$",
// the root array, so the second race is reported under $[1].
Result<RaceDatabase> LoadRaceDatabase(
    const std::filesystem::path& file, const platform::AssetManifest* assets,
    const std::map<std::string, std::shared_ptr<const TechniqueSettingsDatabase>>& techniques,
    size_t paletteSize, const std::map<std::string, std::shared_ptr<const ComboDatabase>>& combos,
    const std::map<std::string, EffectDatabase>& effects) {
    const std::string source = file.string();
    auto json = platform::LoadJsonFile(file);
    if (!json) return Error{json.ErrorMessage()};
    const Json& root = json.Value();
    if (!root.is_array())
        return DataError(source, "$", "expected an array, found " + platform::JsonTypeName(root));
    RaceDatabase races;
    for (size_t i = 0; i < root.size(); ++i) {
        std::string path = "$[" + std::to_string(i) + "]";
        RaceFile read;
        if (auto r = platform::ReadInto(root[i], read, source, path, platform::UnknownKeys::Refuse);
            !r)
            return Error{r.ErrorMessage()};
        // Moves out the `race` member alone. The raw catalogue and the three database names are
        // separate members of `read`, so they are still intact for the steps below.
        auto race = std::make_shared<RaceObject>(std::move(read.race));
        if (auto r = CheckRecord(static_cast<const RaceObject&>(*race).alignmentDatabase, assets,
                                 source, path + ".alignmentDatabase");
            !r)
            return Error{r.ErrorMessage()};
        if (auto r = CheckRecord(race->icon, assets, source, path + ".icon"); !r)
            return Error{r.ErrorMessage()};
        if (auto r = CheckRecord(race->defaultElement, assets, source, path + ".defaultElement");
            !r)
            return Error{r.ErrorMessage()};
        if (auto r = CheckRecord(race->permission, assets, source, path + ".permission"); !r)
            return Error{r.ErrorMessage()};
        if (auto r = CheckRecord(race->notRemovableElement, assets, source,
                                 path + ".notRemovableElement");
            !r)
            return Error{r.ErrorMessage()};
        if (auto r = ReadDatabase(read.outfitDatabase, source, path + ".outfitDatabase", assets,
                                  paletteSize, race->outfitDatabase);
            !r)
            return Error{r.ErrorMessage()};
        if (auto r = platform::CheckUnique(
                race->alignmentDatabase, [](const auto& a) { return a.id; }, source,
                path + ".alignmentDatabase", "id");
            !r)
            return Error{r.ErrorMessage()};
        for (size_t a = 0; a < race->alignmentDatabase.size(); ++a) {
            std::string at = path + ".alignmentDatabase[" + std::to_string(a) + "]";
            if (auto r = CheckPalettePositions(race->alignmentDatabase[a].colorDatabase,
                                               paletteSize, source, at + ".colorDatabase");
                !r)
                return Error{r.ErrorMessage()};
            // Essence ids are compared within one alignment at a time, so two alignments of a race
            // may each hold an essence with id 1, while the alignment ids themselves have to
            // differ.
            if (auto r = platform::CheckUnique(
                    race->alignmentDatabase[a].essenceDatabase, [](const auto& e) { return e.id; },
                    source, at + ".essenceDatabase", "id");
                !r)
                return Error{r.ErrorMessage()};
        }
        if (auto r = CheckTransformationLines(*race, paletteSize, source,
                                              path + ".transformationDatabase");
            !r)
            return Error{r.ErrorMessage()};
        for (size_t d = 0; d < race->defaultElement.size(); ++d) {
            const auto& element = race->defaultElement[d];
            // This lookup gets no layer, so it covers just the first group of the type. With
            // groups (2, 0) and (2, 1) in that order, a default item of type 2 that is listed only
            // in the second group is refused.
            if (!race->outfitDatabase.GetItem(element.type, element.itemId))
                return DataError(source, path + ".defaultElement[" + std::to_string(d) + "]",
                                 "item " + std::to_string(element.itemId) + " of type " +
                                     std::to_string(int(element.type)) +
                                     " is not in the first group of its type in outfitDatabase");
        }
        // An empty name is allowed and leaves the race's pointer as it was; a name that the map
        // does not hold is an error. The melee and effect names below follow the same rule.
        if (!read.techniqueData.empty()) {
            auto found = techniques.find(read.techniqueData);
            if (found == techniques.end())
                return DataError(
                    source, path + ".techniqueData",
                    "'" + read.techniqueData + "' names no database of technique_settings.json");
            // Shares the loaded database, so races that give the same name point at the same
            // object.
            race->techniqueData = found->second;
        }
        if (!read.meleeDatabase.empty()) {
            auto found = combos.find(read.meleeDatabase);
            if (found == combos.end())
                return DataError(source, path + ".meleeDatabase",
                                 "'" + read.meleeDatabase + "' names no database of combos.json");
            race->meleeDatabase = found->second;
        }
        if (!read.effectDatabase.empty()) {
            auto found = effects.find(read.effectDatabase);
            if (found == effects.end())
                return DataError(
                    source, path + ".effectDatabase",
                    "'" + read.effectDatabase + "' names no race effects of effects.json");
            // The effects map holds its databases by value, so the race gets a const copy of its
            // own and keeps no pointer into the caller's map. Two races with the same name
            // therefore have separate copies, unlike the technique and melee databases.
            race->effectDatabase = std::make_shared<const EffectDatabase>(found->second);
        }
        races.push_back(std::move(race));
    }
    // Race ids are compared across the whole file, so this has to wait until the last race is
    // read. An error inside any single race is reported before a repeated id is.
    if (auto r = platform::CheckUnique(
            races, [](const auto& race) { return race->id; }, source, "$", "id");
        !r)
        return Error{r.ErrorMessage()};
    return races;
}

namespace {

// `piece` has the same form as a piece of a race's catalogue and stays raw so that ReadPiece can
// choose between a single look and one per stage. An empty object is refused there, since it holds
// no look.
struct GameplayFXEntryFile {
    Json piece = Json::object();
    std::vector<int> colorDatabase;
    ItemLayer layer = ItemLayer::Layer1;

    template <class V>
    void Fields(V& v) {
        v("piece", piece);
        v("colorDatabase", colorDatabase);
        v("layer", layer);
    }
};

// `floorCharge` is a single entry that has to hold a valid piece, because LoadGameplayFX converts
// it unconditionally. An empty `spark` list is accepted by the conversion and gives no spark
// pieces.
struct GameplayFXFile {
    GameplayFXEntryFile floorCharge;
    std::vector<GameplayFXEntryFile> spark;

    template <class V>
    void Fields(V& v) {
        v("floorCharge", floorCharge);
        v("spark", spark);
    }
};

// Holds the entry's piece to the same rules as a catalogue piece, then checks the entry's own
// colours against the palette. There is no group around the piece here, so the layer comes from
// the entry itself.
Result<std::shared_ptr<const OutfitData>> ReadGameplayFXEntry(const GameplayFXEntryFile& entry,
                                                              const std::string& source,
                                                              const std::string& path,
                                                              const platform::AssetManifest* assets,
                                                              size_t paletteSize) {
    auto piece = ReadPiece(entry.piece, source, path + ".piece", assets, paletteSize);
    if (!piece) return Error{piece.ErrorMessage()};
    if (auto r = CheckPalettePositions(entry.colorDatabase, paletteSize, source,
                                       path + ".colorDatabase");
        !r)
        return Error{r.ErrorMessage()};
    return std::make_shared<const OutfitData>(piece.Value(), entry.colorDatabase, entry.layer);
}

}  // namespace

// Reads the whole file into GameplayFXFile first and converts the entries afterwards, the floor
// charge before the sparks. Sparks are added in file order, so a position in `pieces.spark` is
// also the position in the file.
Result<GameplayFXPieces> LoadGameplayFX(const std::filesystem::path& file,
                                        const platform::AssetManifest* assets, size_t paletteSize) {
    const std::string source = file.string();
    auto json = platform::LoadJsonFile(file);
    if (!json) return Error{json.ErrorMessage()};
    GameplayFXFile read;
    if (auto r = platform::ReadInto(json.Value(), read, source, "$", platform::UnknownKeys::Refuse);
        !r)
        return Error{r.ErrorMessage()};
    GameplayFXPieces pieces;
    auto floor =
        ReadGameplayFXEntry(read.floorCharge, source, "$.floorCharge", assets, paletteSize);
    if (!floor) return Error{floor.ErrorMessage()};
    pieces.floorCharge = floor.Value();
    for (size_t i = 0; i < read.spark.size(); ++i) {
        // The path grows with each level: a bad look in the second spark is reported under
        // $.spark[1].piece.piece, where the first "piece" is the entry's key and the second is the
        // look inside that piece.
        auto spark = ReadGameplayFXEntry(read.spark[i], source,
                                         "$.spark[" + std::to_string(i) + "]", assets, paletteSize);
        if (!spark) return Error{spark.ErrorMessage()};
        pieces.spark.push_back(spark.Value());
    }
    return pieces;
}
