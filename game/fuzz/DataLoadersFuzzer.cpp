// Feeds arbitrary text to the data loaders as one of the data files, the others staying the
// sample set's. Besides crashes and sanitizer reports it checks that a refusal is one readable
// line. The first byte of an input picks the file; the rest is its text. Each file goes to its own
// loader, with what it depends on loaded once from the sample set; the hub's file has no loader of
// its own and goes through the whole load.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "appearance/RaceCatalogue.h"
#include "core/CoreContent.h"
#include "core/EloDatabase.h"
#include "core/GameDatabase.h"
#include "core/GameMasterHandler.h"
#include "core/GameTables.h"
#include "core/Orvane.h"
#include "core/OrvaneLoader.h"
#include "core/Others.h"
#include "fighters/ComboDatabaseLoader.h"
#include "fighters/FighterMovementLoader.h"
#include "fighters/FightersContent.h"
#include "game/Content.h"
#include "game/EngineContent.h"
#include "match/GameplayDatabase.h"
#include "match/GameplayDatabaseLoader.h"
#include "platform/content/AssetManifest.h"
#include "platform/render/AnimatorControllerData.h"
#include "records/AbilityProperty.h"
#include "records/BaseCharacter.h"
#include "records/CharacterHelperProperty.h"
#include "records/CoinProperty.h"
#include "records/ColorObject.h"
#include "records/HyperSoulCharacter.h"
#include "records/LocalTechniqueData.h"
#include "records/MobProperty.h"
#include "records/Theme.h"
#include "records/UserTechnique.h"
#include "techniques/EffectPooling.h"
#include "techniques/EffectsLoader.h"
#include "techniques/TechniqueSettingsLoader.h"
#include "techniques/TechniquesContent.h"
#include "world/MapTemplate.h"

namespace {

namespace fs = std::filesystem;

// The files by selector byte; make_seeds.py reads this list to write one seed per file.
const char* const kFiles[] = {
    "assets.json",
    "orvane.json",
    "static_components.json",
    "game_database.json",
    "characters.json",
    "privilege_tags.json",
    "character_attributes.json",
    "technique_settings.json",
    "elo_database.json",
    "others.json",
    "i18n/English.json",
    "render.json",
    "physics.json",
    "races.json",
    "fighter_movement.json",
    "maps/training-grounds.json",
    "effects.json",
    "combos.json",
    "gameplay_database.json",
    "gameplay_fx.json",
    "animations.json",
    "faceset.json",
    // Through the whole load, as the hub's file.
    "rooms.json",
};
constexpr size_t kFileCount = sizeof(kFiles) / sizeof(kFiles[0]);
// Paths are built from keys cut to a readable length, so a refusal stays well under this.
constexpr size_t kLongestRefusal = 4096;

fs::path g_dataDir;
std::vector<std::string> g_originals;
std::shared_ptr<const GameContent> g_sample;
// The sample set's clips, which the controllers of render.json name.
platform::AnimationClipLibrary g_clips;

// The error of loading the file at `which`, or empty when it loads.
std::string Load(size_t which, const fs::path& file) {
    const platform::AssetManifest* assets = g_sample->assets.get();
    const CoreContent& core = g_sample->Get<CoreContent>();
    auto error = [](const auto& result) { return result ? std::string() : result.ErrorMessage(); };
    switch (which) {
        case 0:
            return error(platform::AssetManifest::Load(file));
        case 1:
            return error(LoadOrvane(file, assets));
        case 3:
            return error(LoadGameDatabase(file, assets));
        case 4:
            return error(
                LoadCharacters(file, assets, *core.gameDatabase, core.colorDatabase.size()));
        case 5:
            return error(LoadPrivilegeTags(file));
        case 6:
            return error(LoadCharacterAttributes(file));
        case 7:
            return error(LoadTechniqueSettings(file, assets));
        case 8:
            return error(LoadEloDatabase(file, assets));
        case 9:
            return error(LoadOthers(file, assets));
        case 10:
            return error(platform::Localization::LoadFolder(file.parent_path()));
        case 11:
            return error(platform::LoadRenderContent(file, assets, &g_clips));
        case 12:
            return error(platform::LoadPhysicsSettings(file));
        case 13:
            return error(LoadRaceDatabase(
                file, assets, g_sample->Get<TechniquesContent>().techniqueSettings,
                core.colorDatabase.size(), g_sample->Get<FightersContent>().comboDatabases,
                g_sample->Get<TechniquesContent>().effects.effectDatabases));
        case 14:
            return error(LoadFighterMovement(file, core.characterAttributes));
        case 15:
            return error(LoadMapTemplates(file.parent_path(), assets));
        case 16:
            return error(LoadEffects(file, assets));
        case 17:
            return error(LoadComboDatabases(file, assets));
        case 18:
            return error(LoadGameplayDatabase(file));
        case 19:
            return error(LoadGameplayFX(file, assets, core.colorDatabase.size()));
        case 20:
            return error(platform::LoadAnimationClips(file));
        default:
            return error(LoadGameContent(g_dataDir));
    }
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/data-loaders-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        std::abort();
    }
    g_dataDir = pattern;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(g_dataDir, ignored);
    });
    fs::copy(ARENA_DATA_DIR, g_dataDir, fs::copy_options::recursive);
    for (const char* name : kFiles) g_originals.push_back(ReadAll(g_dataDir / name));
    auto sample = LoadGameContent(g_dataDir);
    if (!sample) {
        std::fprintf(stderr, "the sample set does not load: %s\n", sample.ErrorMessage().c_str());
        std::abort();
    }
    g_sample = sample.Value();
    g_clips = platform::LoadAnimationClips(g_dataDir / "animations.json").Value();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t which = data[0] % kFileCount;
    fs::path file = g_dataDir / kFiles[which];
    WriteAll(file, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    std::string refusal = Load(which, file);
    WriteAll(file, g_originals[which]);
    if (refusal.empty()) return 0;
    if (refusal.size() > kLongestRefusal || refusal.find('\n') != std::string::npos) {
        std::fprintf(stderr, "unreadable refusal (%zu bytes): %.300s\n", refusal.size(),
                     refusal.c_str());
        std::abort();
    }
    return 0;
}
