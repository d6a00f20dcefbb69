/*
 * Turns a JSON map of named databases into shared, read-only databases whose steps point straight
 * at their settings records. The parser fills plain structs shaped like the file, and
 * LoadTechniqueSettings hands each map entry to Build. Build checks that ids are unique, then
 * checks the records and moves them into the new database, and only then resolves steps, because a
 * step's id is looked up among the records already moved. Problems travel up as Result errors and
 * the first one ends the whole load, so a caller gets every database or none.
 */
#include "techniques/TechniqueSettingsLoader.h"

#include <optional>
#include <vector>

#include "platform/content/DataCheck.h"
#include "records/ColliderProperties.h"
#include "records/TechniqueCastSettings.h"
#include "records/TechniqueEnums.h"
#include "records/TechniqueSettings.h"

using platform::Error;
using platform::Result;

using platform::DataError;

namespace {

// The file's shape: a step names its settings by id instead of holding a copy.
struct TechniqueStepFile {
    bool FlipPlayer = false;
    // Stays empty when no id was read, so Build can tell a missing id from an id of 0.
    std::optional<int> Settings;

    template <class V>
    void Fields(V& v) {
        v("FlipPlayer", FlipPlayer);
        v("Settings", Settings);
    }
};

struct TechniquePropertyFile {
    std::string name;
    int Id = 0;
    std::vector<TechniqueStepFile> Data;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("Id", Id);
        v("Data", Data);
    }
};

struct TechniqueSettingsDatabaseFile {
    std::vector<TechniquePropertyFile> techniqueDatabase;
    // Held by value only until Build moves each record out into shared ownership.
    std::vector<TechniqueSettings> techniqueDatabaseReference;

    template <class V>
    void Fields(V& v) {
        v("techniqueDatabase", techniqueDatabase);
        v("techniqueDatabaseReference", techniqueDatabaseReference);
    }
};

// What a step needs of its settings beyond their types.
Result<void> CheckSettings(const TechniqueSettings& settings, const std::string& source,
                           const std::string& path) {
    if (settings.techniqueRenderer.propertyData.empty())
        return DataError(source, path + ".techniqueRenderer.propertyData",
                         "a step needs at least one shot property");
    // An empty animation list is accepted as long as either flag is off.
    if (settings.waveSettings.enabled && settings.waveSettings.overrideAnimation &&
        settings.waveSettings.animationData.empty())
        return DataError(source, path + ".waveSettings.animationData",
                         "a wave with overrideAnimation needs at least one frame animation");
    const auto& properties = settings.techniqueRenderer.propertyData;
    for (size_t i = 0; i < properties.size(); ++i) {
        const ColliderProperties& c = properties[i].collider;
        std::string at =
            path + ".techniqueRenderer.propertyData[" + std::to_string(i) + "].collider";
        // A dynamic collider is a box, which starts at (and without an art keeps) its authored
        // size.
        if (c.type == ColliderType::Circle && !c.dynamic && !(c.circleCollider.radius > 0))
            return DataError(source, at + ".circleCollider.radius", "must be above 0");
        // A dynamic circle is tested here and not by its radius: radius 0 with size 1 by 2 passes,
        // size 1 by 0 fails. Negating the > 0 tests also rejects NaN, which a <= 0 test would let
        // through.
        if ((c.type == ColliderType::Box || c.dynamic) &&
            !(c.boxCollider.size.x > 0 && c.boxCollider.size.y > 0))
            return DataError(source, at + ".boxCollider.size", "both sides must be above 0");
    }
    const TechniqueInstantiateSettings& instantiate = settings.instantiateSettings;
    // A single launch that does not follow the fighter's facing flies this way; 0 would be a shot
    // of scale 0 that never moves.
    const bool single = !settings.multipleSettings.enabled && !settings.waveSettings.enabled;
    // With multiple and wave launches both off and usePlayerDirection false, a targetDirection of
    // 0 or 2 is refused. Turning on any of the three flags makes the value pass unchecked.
    if (single && !instantiate.usePlayerDirection && instantiate.targetDirection != 1 &&
        instantiate.targetDirection != -1)
        return DataError(source, path + ".instantiateSettings.targetDirection",
                         "a launch direction is 1 or -1 (or set usePlayerDirection)");
    if (settings.multipleSettings.enabled) {
        const auto& data = settings.multipleSettings.data;
        // An enabled multiple launch with an empty list passes, as there is no direction to test.
        for (size_t i = 0; i < data.size(); ++i)
            if (data[i].overrideDirection != 1 && data[i].overrideDirection != -1)
                return DataError(
                    source,
                    path + ".multipleSettings.data[" + std::to_string(i) + "].overrideDirection",
                    "a shot's direction is 1 or -1");
    }
    // Tested even when waves are disabled, unlike the floor effect's frequency below, which
    // matters only while that effect is enabled.
    if (settings.waveSettings.count < 0)
        return DataError(source, path + ".waveSettings.count", "must be 0 or more");
    if (settings.floorEffect.enabled && !(settings.floorEffect.frequency > 0))
        return DataError(source, path + ".floorEffect.frequency", "must be above 0");
    if (settings.initializeSettings.afterTime < 0)
        return DataError(source, path + ".initializeSettings.afterTime", "must be 0 or more");
    if (settings.destroySettings.TimeToDestroy < 0)
        return DataError(source, path + ".destroySettings.TimeToDestroy", "must be 0 or more");
    return {};
}

// Takes the file data by non-const reference because it moves the settings records out, so the
// caller must not read them afterwards. The base is the JSON path of this database and prefixes
// every path in an error, as in base.techniqueDatabase[0].Data[2].Settings.
Result<std::shared_ptr<const TechniqueSettingsDatabase>> Build(TechniqueSettingsDatabaseFile& file,
                                                               const std::string& source,
                                                               const std::string& base) {
    auto db = std::make_shared<TechniqueSettingsDatabase>();
    const std::string referencePath = base + ".techniqueDatabaseReference";
    // Runs before the records are moved out. Lookup by id returns the first match, so a second
    // record with the same id could never be reached by a step.
    if (auto r = platform::CheckUnique(
            file.techniqueDatabaseReference, [](const TechniqueSettings& s) { return s.id; },
            source, referencePath, "id");
        !r)
        return Error{r.ErrorMessage()};
    // Catalogue ids are unique for the same reason: GetTechniqueProperty would only ever find the
    // first.
    if (auto r = platform::CheckUnique(
            file.techniqueDatabase, [](const TechniquePropertyFile& t) { return t.Id; }, source,
            base + ".techniqueDatabase", "Id");
        !r)
        return Error{r.ErrorMessage()};

    for (size_t i = 0; i < file.techniqueDatabaseReference.size(); ++i) {
        auto& settings = file.techniqueDatabaseReference[i];
        // The check has to come before the move below, which empties the record it reads.
        if (auto r = CheckSettings(settings, source, referencePath + "[" + std::to_string(i) + "]");
            !r)
            return Error{r.ErrorMessage()};
        db->techniqueDatabaseReference.push_back(
            std::make_shared<const TechniqueSettings>(std::move(settings)));
    }

    for (size_t t = 0; t < file.techniqueDatabase.size(); ++t) {
        const auto& entry = file.techniqueDatabase[t];
        TechniqueSettingsDatabase::TechniqueProperty technique;
        technique.name = entry.name;
        technique.Id = entry.Id;
        for (size_t s = 0; s < entry.Data.size(); ++s) {
            std::string path = base + ".techniqueDatabase[" + std::to_string(t) + "].Data[" +
                               std::to_string(s) + "]";
            const auto& step = entry.Data[s];
            if (!step.Settings)
                return DataError(source, path + ".Settings",
                                 "a step needs the id of its settings record");
            // Searches the new database, since the file's own list now holds moved-from records.
            // If the record found is chargeable, its id must also match the entry: record 12
            // passes under Id 12 and fails under Id 7.
            auto settings = db->GetTechnique(*step.Settings);
            if (!settings)
                return DataError(source, path + ".Settings",
                                 std::to_string(*step.Settings) + " names no settings record of " +
                                     referencePath);
            // The release of a chargeable step is found by the catalogue id.
            if (settings->techniqueOptions.ChargeTechnique && settings->id != entry.Id)
                return DataError(source, path + ".Settings",
                                 "chargeable settings " + std::to_string(settings->id) +
                                     " must have the technique's catalogue id " +
                                     std::to_string(entry.Id));
            // Steps keep the file's order, which is the order they are cast in.
            technique.Data.push_back(Technique{step.FlipPlayer, std::move(settings)});
        }
        db->techniqueDatabase.push_back(std::move(technique));
    }
    // Converting to a pointer to const closes the database to changes once it is complete.
    return std::shared_ptr<const TechniqueSettingsDatabase>(std::move(db));
}

}  // namespace

Result<TechniqueSettingsDatabases> LoadTechniqueSettings(const std::filesystem::path& file,
                                                         const platform::AssetManifest* assets) {
    const std::string source = file.string();
    auto parsed = platform::LoadCheckedFile<std::map<std::string, TechniqueSettingsDatabaseFile>>(
        file, assets);
    if (!parsed) return Error{parsed.ErrorMessage()};
    TechniqueSettingsDatabases databases;
    // The map is sorted by name, so when two databases have problems, the one whose name sorts
    // first is reported.
    for (auto& [name, data] : parsed.Value()) {
        // ShownText shapes the name for the error path only; the result is keyed by the name as
        // read.
        auto built = Build(data, source, "$." + platform::ShownText(name));
        if (!built) return Error{built.ErrorMessage()};
        databases.emplace(name, std::move(built.Value()));
    }
    return databases;
}
