/*
 * Supplies the three steps that bring the maps' scene objects into the game content. Loading reads
 * the templates, tests their room rules against the catalogue's ids and stores them; registering
 * hands the stored templates over; checking looks up each catalogue map's object by name. Loading
 * and checking both read CoreContent, so it must be set beforehand.
 */
#include "world/WorldContent.h"

#include "core/CoreContent.h"
#include "core/GameContent.h"
#include "core/Orvane.h"
#include "platform/content/Json.h"
#include "platform/engine/Resources.h"
#include "world/MapTemplate.h"

namespace {

constexpr const char* kMapsFolder = "maps";
constexpr const char* kOrvaneFile = "orvane.json";

platform::Result<void> Load(GameContent& content) {
    auto maps = LoadMapTemplates(content.dataDir / kMapsFolder, content.assets.get());
    if (!maps) return platform::Error{maps.ErrorMessage()};
    // The room doors' rules name maps of the catalogue (the core's files load first).
    std::vector<int> ids;
    for (const auto& entry : content.Get<CoreContent>().orvane->Maps().Data())
        ids.push_back(entry.id);
    // Must come before the move below, which gives the templates away; on failure no WorldContent
    // is stored.
    if (auto rules = CheckMapRoomRules(maps.Value(), ids); !rules) return rules;
    content.Set(WorldContent{std::move(maps.Value())});
    return {};
}

platform::Result<void> Register(const std::shared_ptr<const GameContent>& content) {
    RegisterMapTemplates(content->Get<WorldContent>().mapTemplates);
    return {};
}

platform::Result<void> Check(const GameContent& content) {
    const auto& catalogue = content.Get<CoreContent>().orvane->Maps().Data();
    for (size_t i = 0; i < catalogue.size(); ++i)
        for (size_t j = 0; j < catalogue[i].maps.size(); ++j) {
            const std::string& name = catalogue[i].maps[j].mapObject.name;
            // Stops at the first miss. Indices are zero-based, so the first map of the third entry
            // reports $.maps.mapList[2].maps[0].mapObject.
            if (!platform::Resources::Load(name))
                return platform::Error{
                    (content.dataDir / kOrvaneFile).string() + ": $.maps.mapList[" +
                    std::to_string(i) + "].maps[" + std::to_string(j) + "].mapObject: '" +
                    platform::ShownText(name) + "' is built by no file of " + kMapsFolder + "/"};
        }
    return {};
}

}  // namespace

ContentModule WorldContentModule() {
    return {Load, Register, Check};
}
