/*
 * Turns map files into scene objects in three steps. LoadMapTemplates reads and checks the files
 * and returns shared constant templates, CheckMapRoomRules compares their room rules with the
 * catalogue's ids, and RegisterMapTemplates gives the engine one builder per map, which runs
 * BuildMap on the object it receives. BuildMap reports no errors: it relies on what CheckMap has
 * refused, such as an empty symbol or a second destructible layer, so a template has to pass the
 * load before it is built. The checks stop at the first problem and name its file and JSON path.
 */
#include "world/MapTemplate.h"

#include <algorithm>
#include <map>

#include "match/RoomHandler.h"
#include "platform/content/DataCheck.h"
#include "platform/content/Json.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tiles/Grid.h"
#include "platform/tiles/Tilemap.h"
#include "platform/tiles/TilemapCollider2D.h"
#include "platform/tiles/TilemapRenderer.h"
#include "records/PhysicsLayer.h"
#include "world/AnimatedArenaObject.h"
#include "world/BaseInteractableHandler.h"
#include "world/ItemInteractableHandler.h"
#include "world/MapController.h"
#include "world/SpawnPoint.h"
#include "world/TileRenderer.h"

using platform::Error;
using platform::GameObject;
using platform::Result;

namespace {

constexpr char kEmptyCell = '.';
// The one kind of hotspot a map file builds whole; the others need behaviours of their own.
constexpr const char* kRoomHotspot = "room";
// Tile layers draw behind the fighters, shots and effects.
constexpr const char* kTileSortingLayer = "Ground";

// Tiles are checked before layers because the rows can only be judged once the symbols are
// collected.
Result<void> CheckMap(const MapTemplate& map, const std::string& file) {
    auto fail = [&](const std::string& path, const std::string& problem) -> Result<void> {
        return platform::DataError(file, path, problem);
    };
    if (map.name.IsNone()) return fail("$.name", "a map needs its template name");
    // Written as a negated test so that NaN, which compares false with everything, is refused too.
    if (!(map.cellSize.x > 0 && map.cellSize.y > 0))
        return fail("$.cellSize", "cells must be larger than 0");
    // The symbols accepted so far, one byte each; both the duplicate test and the row test search
    // it.
    std::string symbols;
    for (size_t i = 0; i < map.tiles.size(); ++i) {
        std::string path = "$.tiles[" + std::to_string(i) + "]";
        const std::string& s = map.tiles[i].symbol;
        // The length is tested first, so s[0] is read only from a one-character string. The cast
        // puts bytes from 0x80 up above 0x7e whether char is signed or not, and a space (0x20)
        // falls just below 0x21.
        if (s.size() != 1 || s[0] == kEmptyCell || static_cast<unsigned char>(s[0]) < 0x21 ||
            static_cast<unsigned char>(s[0]) > 0x7e)
            return fail(path + ".symbol", "one visible character other than '.'");
        // In BuildMap's legend a second tile under the same symbol would replace the first.
        if (symbols.find(s[0]) != std::string::npos)
            return fail(path + ".symbol", "'" + s + "' stands for another tile already");
        if (map.tiles[i].tile.IsNone()) return fail(path + ".tile", "a symbol needs its tile");
        symbols += s[0];
    }
    auto checkLayerName = [&](const std::string& name, const std::string& path) -> Result<void> {
        // BuildMap would not fail on an unknown name: Child falls back to the Default layer, so a
        // misspelt name has to be caught here.
        if (!LayerNamed(name))
            return fail(path, "'" + platform::ShownText(name) + "' names no layer");
        return {};
    };
    int destructible = 0;
    for (size_t i = 0; i < map.layers.size(); ++i) {
        const MapTileLayer& layer = map.layers[i];
        std::string path = "$.layers[" + std::to_string(i) + "]";
        if (auto ok = checkLayerName(layer.layer, path + ".layer"); !ok) return ok;
        // Only layers marked destructible are counted. The controller has a single `destroyTile`,
        // which a second such layer would overwrite.
        if (layer.destructible && ++destructible > 1)
            return fail(path + ".destructible", "a map has one destructible layer");
        // The two limits of 4096 also keep row and column numbers well within the int casts of
        // BuildMap.
        if (layer.rows.size() > 4096) return fail(path + ".rows", "more than 4096 rows");
        for (size_t r = 0; r < layer.rows.size(); ++r) {
            const std::string& row = layer.rows[r];
            if (row.size() > 4096)
                return fail(path + ".rows[" + std::to_string(r) + "]", "more than 4096 cells");
            // Rows may differ in length; the cells past the end of a short row stay empty. The
            // column in the message is the index in the string, so it counts from 0.
            for (size_t x = 0; x < row.size(); ++x)
                if (row[x] != kEmptyCell && symbols.find(row[x]) == std::string::npos)
                    return fail(path + ".rows[" + std::to_string(r) + "]",
                                "column " + std::to_string(x) + ": '" +
                                    platform::ShownText(std::string(1, row[x])) +
                                    "' is not a symbol of $.tiles");
        }
    }
    for (size_t i = 0; i < map.zones.size(); ++i)
        if (auto ok =
                checkLayerName(map.zones[i].layer, "$.zones[" + std::to_string(i) + "].layer");
            !ok)
            return ok;
    for (size_t i = 0; i < map.hotspots.size(); ++i) {
        const MapHotspot& spot = map.hotspots[i];
        std::string path = "$.hotspots[" + std::to_string(i) + "]";
        if (spot.hash != kRoomHotspot)
            return fail(path + ".hash", "'" + platform::ShownText(spot.hash) +
                                            "': a map file builds only \"room\" hotspots");
        if (!(spot.size.x > 0 && spot.size.y > 0))
            return fail(path + ".size", "a hotspot must be larger than 0");
        if (spot.roomHandler.data.empty())
            return fail(path + ".roomHandler.data", "a room hotspot offers at least one map");
    }
    return {};
}

// Makes a child of `root` whose layer, tag and position are set before the caller adds its
// components. The position is local, so the child keeps its place relative to the map wherever the
// root is put.
GameObject* Child(GameObject& root, const std::string& name, const std::string& layer,
                  const std::string& tag, platform::Vector2 position) {
    GameObject* object = GameObject::Create(name, &root.transform);
    object->SetLayer(LayerNumber(LayerNamed(layer).value_or(Layer::Default)));
    object->SetTag(tag);
    object->transform.SetLocalPosition(position);
    return object;
}

// Builder of the collectable's template. The handler is given the renderer and animator made here,
// but no sprite or animation: those are left to whoever spawns the item.
void BuildCollectable(GameObject& root) {
    root.SetTag("CollectableItem");
    auto* item = root.AddComponent<ItemInteractableHandler>();
    item->sprRenderer = root.AddComponent<platform::SpriteRenderer>();
    item->animator = root.AddComponent<platform::Animator>();
    auto* box = root.AddComponent<platform::BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetSize({0.5f, 0.5f});
}

}  // namespace

Result<std::vector<std::shared_ptr<const MapTemplate>>> LoadMapTemplates(
    const std::filesystem::path& folder, const platform::AssetManifest* assets) {
    std::vector<std::shared_ptr<const MapTemplate>> maps;
    std::error_code error;
    // A path that is no directory gives an empty list and no error.
    if (!std::filesystem::is_directory(folder, error)) return maps;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // When the folder cannot be opened the loop above runs zero times, so this test tells that
    // case from a folder without map files.
    if (error) return Error{folder.string() + ": " + error.message()};
    // Directory iteration has no specified order. Sorting fixes the order of the result and, when
    // two files clash, which one is reported.
    std::sort(files.begin(), files.end());
    std::map<std::string, std::string> seen;
    for (const auto& file : files) {
        auto map = platform::LoadCheckedFile<MapTemplate>(file, assets);
        if (!map) return Error{map.ErrorMessage()};
        if (auto checked = CheckMap(map.Value(), file.string()); !checked)
            return Error{checked.ErrorMessage()};
        // Set before the template becomes constant below; CheckMapRoomRules needs it later to name
        // the file.
        map.Value().file = file.string();
        // emplace leaves an existing entry alone, so on a clash `at` still holds the earlier file.
        // If a.json and b.json use the same name, the error is placed in b.json and mentions
        // a.json.
        auto [at, fresh] = seen.emplace(map.Value().name.name, file.filename().string());
        if (!fresh)
            return platform::DataError(file.string(), "$.name",
                                       "'" + platform::ShownText(at->first) +
                                           "' is the template of " + at->second + " already");
        maps.push_back(std::make_shared<const MapTemplate>(std::move(map.Value())));
    }
    return maps;
}

// Grid and controller come first, because the layers, hazards and markers built after them are
// stored in the controller as they are made. The template is only read, and its lists are copied,
// so one template can build several objects without them sharing state.
void BuildMap(GameObject& root, const MapTemplate& map) {
    auto* grid = root.AddComponent<platform::Grid>();
    grid->cellSize = {map.cellSize.x, map.cellSize.y, 0};
    auto* controller = root.AddComponent<MapController>();
    controller->huntArea = map.huntArea;
    controller->hash = map.hash;
    controller->grid = grid;
    controller->gridLayout = grid;
    controller->tileRenderer = map.tileRenderer;
    controller->itemSpawnPoint = map.itemSpawnPoint;
    controller->collectablePrefab = map.collectablePrefab;

    // The pointers lead into map.tiles, which does not change during the build. Taking symbol[0]
    // relies on CheckMap's one-character rule.
    std::map<char, const platform::Tile*> legend;
    for (const MapTileSymbol& s : map.tiles) legend[s.symbol[0]] = &s.tile;
    for (const MapTileLayer& layer : map.layers) {
        GameObject* object = Child(root, layer.name, layer.layer, layer.tag, {});
        auto* tilemap = object->AddComponent<platform::Tilemap>();
        object->AddComponent<platform::TilemapRenderer>()->SetSortingLayerName(kTileSortingLayer);
        // Rows are listed from the top while y grows upwards. With originY -2 and 3 rows, top is
        // -2 + 3 - 1 = 0: row 0 lands on y 0 and row 2 on y -2, the origin.
        const int top = layer.originY + static_cast<int>(layer.rows.size()) - 1;
        for (size_t r = 0; r < layer.rows.size(); ++r)
            for (size_t x = 0; x < layer.rows[r].size(); ++x) {
                auto it = legend.find(layer.rows[r][x]);
                // An empty cell ends here, since CheckMap never lets '.' become a symbol.
                if (it == legend.end()) continue;
                tilemap->SetTile(
                    {layer.originX + static_cast<int>(x), top - static_cast<int>(r), 0},
                    *it->second);
            }
        // After the cells, so that the strips are built once.
        if (layer.collider) object->AddComponent<platform::TilemapCollider2D>();
        // Stays unset on a map without a destructible layer.
        if (layer.destructible) controller->destroyTile = tilemap;
    }
    for (const MapZone& zone : map.zones) {
        GameObject* object = Child(root, zone.name, zone.layer, zone.tag, zone.position);
        auto* box = object->AddComponent<platform::BoxCollider2D>();
        box->SetSize(zone.size);
        box->SetIsTrigger(zone.trigger);
    }
    for (const MapHazard& hazard : map.animatedObjects) {
        GameObject* object = Child(root, "Hazard " + std::to_string(hazard.id), "Default",
                                   "AnimatedObject", hazard.position);
        auto* h = object->AddComponent<AnimatedArenaObject>();
        h->id = hazard.id;
        h->effectPos = hazard.effectPos;
        h->spriteRenderer = object->AddComponent<platform::SpriteRenderer>();
        h->spriteRenderer->sprite = hazard.sprite;
        h->animator = object->AddComponent<platform::Animator>();
        h->animator->SetController(hazard.animation);
        // A hazard starts lowered: its animator is switched off here and its box below, while the
        // sprite's renderer is left as it was created.
        h->animator->SetEnabled(false);
        h->boxCollider = object->AddComponent<platform::BoxCollider2D>();
        h->boxCollider->SetSize(hazard.size);
        h->boxCollider->SetIsTrigger(true);
        h->boxCollider->SetEnabled(false);
        controller->animatedObjects.emplace_back(h);
    }
    for (const MapMarker& marker : map.genericObjects) {
        GameObject* object = Child(root, marker.name, "Default", marker.tag, marker.position);
        controller->genericObjects.push_back({marker.tag, object});
    }
    for (const MapHotspot& spot : map.hotspots) {
        // Out of the queries' way: the fighters' ground, wall and teleport probes pass through.
        GameObject* object = Child(root, spot.name, "IgnoreQueries", "Interactable", spot.position);
        auto* box = object->AddComponent<platform::BoxCollider2D>();
        box->SetSize(spot.size);
        box->SetIsTrigger(true);
        auto* handler = object->AddComponent<BaseInteractableHandler>();
        handler->hash = spot.hash;
        handler->requireGround = spot.requireGround;
        // The rules sit on the same object as the handler, and each hotspot gets its own copy, so
        // two hotspots of one map can offer different rooms.
        auto* rules = object->AddComponent<RoomHandler>();
        rules->ignoreLocalData = spot.roomHandler.ignoreLocalData;
        rules->data = spot.roomHandler.data;
    }
}

// Kept apart from the load because it needs the catalogue's ids. The indexes in the path count
// from 0: the second rule of the first hotspot is $.hotspots[0].roomHandler.data[1].
Result<void> CheckMapRoomRules(const std::vector<std::shared_ptr<const MapTemplate>>& maps,
                               const std::vector<int>& catalogueIds) {
    auto known = [&](int id) {
        return std::find(catalogueIds.begin(), catalogueIds.end(), id) != catalogueIds.end();
    };
    for (const auto& map : maps)
        for (size_t i = 0; i < map->hotspots.size(); ++i) {
            const auto& rules = map->hotspots[i].roomHandler.data;
            for (size_t j = 0; j < rules.size(); ++j) {
                const std::string path = "$.hotspots[" + std::to_string(i) + "].roomHandler.data[" +
                                         std::to_string(j) + "]";
                // Unlike the dimension below, mapId has no "any" value: -1 passes only if the
                // catalogue lists it.
                if (!known(rules[j].mapId))
                    return platform::DataError(
                        map->file, path + ".mapId",
                        "no map " + std::to_string(rules[j].mapId) + " in the map catalogue");
                // A dimension no arena shows could never be met.
                if (rules[j].requiredCurrentDimension != -1 &&
                    !known(rules[j].requiredCurrentDimension))
                    return platform::DataError(
                        map->file, path + ".requiredCurrentDimension",
                        "no map " + std::to_string(rules[j].requiredCurrentDimension) +
                            " in the map catalogue (-1: any)");
            }
        }
    return {};
}

// Each lambda holds its own shared_ptr, so a template lives as long as its registration even when
// the caller drops the list. The map is built when the engine runs the lambda, not here.
void RegisterMapTemplates(const std::vector<std::shared_ptr<const MapTemplate>>& maps) {
    platform::Resources::Register(kCollectableTemplate, BuildCollectable);
    for (const auto& map : maps)
        platform::Resources::Register(map->name.name,
                                      [map](GameObject& root) { BuildMap(root, *map); });
}
