/*
 * Manages the changing parts of one arena map: breakable tiles, animated hazards and collectables.
 * OnDamage turns a hit into cells and reports those with a tile to the room, without changing the
 * tilemap itself; the SyncTile and DestroyTile methods make the changes. The variants that take
 * JSON apply a whole list, tile by tile. Collectables are tracked in `interactableHandler` from
 * SpawnAt until UneSpawn or ClearItem destroys them.
 */
#include "world/MapController.h"

#include <algorithm>
#include <cstdlib>

#include "match/Room.h"
#include "platform/content/Json.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/tiles/Tilemap.h"
#include "records/TechniqueMotionSettings.h"
#include "techniques/EffectPooling.h"
#include "world/AnimatedArenaObject.h"
#include "world/ItemInteractableHandler.h"
#include "world/SpawnPoint.h"
#include "world/TileRenderer.h"

using platform::Log;
using platform::Vector3Int;

platform::EngineHandle<MapController> MapController::instance;

void MapController::Awake() {
    instance = this;
}

void MapController::OnDestroy() {
    // Cleared only if it still points here: when the next map wakes before this one is destroyed,
    // its registration must survive.
    if (instance.Get() == this) instance = nullptr;
}

// ---- tiles -------------------------------------------------------------------------------------

void MapController::OnDamage(const TechniqueBlockSettings& settings, platform::Vector2 position) {
    // Emptied before the early returns, so a hit that covers no cells does not leave the previous
    // hit's cells behind.
    positionData.clear();
    platform::Tilemap* layer = destroyTile.Get();
    if (!layer) return;
    const platform::Grid* layout = gridLayout.Get();
    Vector3Int c0 = layout ? layout->WorldToCell({position.x, position.y, 0})
                           : layer->WorldToCell({position.x, position.y, 0});
    if (!settings.CircularDamage) return;
    const int d = settings.Diameter;
    const int h = d / 2;
    // Builds a diamond of cells, column by column. For a diameter of 3, `h` is 1: column -1 gets
    // row 0, column 0 gets rows -1 to 1 and column 1 gets row 0, five cells in all. An even
    // diameter is lopsided: 2 gives (-1, 0), (0, -1) and (0, 0). Zero or less gives none.
    for (int k = 0; k < d; ++k) {
        int dx = k - h;
        int from = dx < 0 ? -(h - std::abs(dx)) : dx - h;
        int to = dx < 0 ? h - std::abs(dx) : d - dx - h - 1;
        for (int dy = from; dy <= to; ++dy) positionData.push_back(c0 + Vector3Int{dx, dy, 0});
    }
    Room* room = Room::instance.Get();
    // `positionData` keeps the empty cells too; only those holding a tile are reported.
    for (const Vector3Int& cell : positionData)
        if (layer->HasTile(cell) && room) room->OnTileDamage({cell.x, cell.y, cell.z});
}

void MapController::SyncTileDamage(platform::Vector3 position, float /*life*/) {
    // The position is taken as cell coordinates, since no grid converts it from world space. The
    // life value is ignored.
    SyncTileDamage(CustomTileData{0, platform::TruncateToCell(position)});
}

void MapController::SyncTileDamage(const CustomTileData& data) {
    platform::Tilemap* layer = destroyTile.Get();
    const platform::Tile* tile = layer ? layer->GetTile(data.position) : nullptr;
    if (!tile) return;
    tileReference = *tile;
    // A tile that belongs to no set keeps its look.
    if (const TileRenderer* set = GetTileRenderer(tileReference))
        layer->SetTile(data.position, set->damageTile);
}

void MapController::SyncTileAwake(const std::string& json) {
    auto list = platform::FromJsonText<std::vector<CustomTileData>>(json, "BufferedTileDamage");
    if (!list) {
        // The server's text is outside input: a bad list damages nothing.
        Log::Error(list.ErrorMessage());
        return;
    }
    // Replaces the stored list only after a successful parse, so a bad text leaves the earlier
    // list in place.
    tileData = std::move(list.Value());
    for (const CustomTileData& data : tileData) SyncTileDamage(data);
}

void MapController::DestroyTileByRPC(Vector3Int cell) {
    platform::Tilemap* layer = destroyTile.Get();
    const platform::Tile* tile = layer ? layer->GetTile(cell) : nullptr;
    if (!tile) {
        Log::Info("tileReference is null");
        return;
    }
    tileReference = *tile;
    const TileRenderer* set = GetTileRenderer(tileReference);
    if (!set) {
        Log::Info("rendererReference is null");
        return;
    }
    // Points into `tileRenderer`, so it holds only while that list is unchanged.
    tileRendererReference = set;
    // The set, and with it the effect, is found from the tile in the cell, so all this must happen
    // before DestroyTile empties it.
    if (EffectPooling* pool = EffectPooling::instance()) {
        platform::Vector3 at = layer->CellToWorld(cell);
        pool->RequestEffect(set->destroyEffect, at.x, at.y, 1, set->effectIndex);
    }
    DestroyTile(cell);
}

void MapController::DestroyTileAwake(const std::string& json) {
    auto list = platform::FromJsonText<std::vector<platform::Vector3>>(json, "BufferedTileDestroy");
    if (!list) {
        Log::Error(list.ErrorMessage());
        return;
    }
    destroyedTiles = std::move(list.Value());
    for (const platform::Vector3& v : destroyedTiles) {
        Vector3Int cell = platform::TruncateToCell(v);
        // Drops the depth, so (4, 2, 1) deletes cell (4, 2, 0). Unlike DestroyTileByRPC, this
        // plays no effect and needs no matching set.
        DestroyTile({cell.x, cell.y, 0});
    }
}

void MapController::DestroyTile(Vector3Int cell) {
    if (platform::Tilemap* layer = destroyTile.Get()) layer->DeleteTile(cell);
}

const TileRenderer* MapController::GetTileRenderer(const platform::Tile& tile) const {
    // The first set that contains the tile wins, so order matters if a tile is in two sets.
    for (const TileRenderer& set : tileRenderer)
        if (set.Contains(tile)) return &set;
    return nullptr;
}

void MapController::EnableAnimatedObjects(bool up) {
    for (const auto& hazard : animatedObjects)
        if (AnimatedArenaObject* h = hazard.Get()) h->EnableAnimation(up);
}

// ---- collectables ------------------------------------------------------------------------------

void MapController::SpawnAt(const SpawnPoint& point, const platform::Sprite& itemIcon,
                            const platform::AnimatorController& animation) {
    const platform::Template* prefab = platform::Resources::Load(collectablePrefab.name);
    if (!prefab) {
        Log::Error("map ", hash, ": no collectable template '", collectablePrefab.name, "'");
        return;
    }
    // Spawn points are authored relative to the map's object.
    platform::Vector3 at = transform->TransformPoint(platform::Vector3(point.position));
    platform::GameObject* object = platform::GameObject::Instantiate(*prefab, at, 0);
    auto* item = object->GetComponent<ItemInteractableHandler>();
    if (!item) {
        Log::Error("map ", hash, ": the collectable template has no collectable part");
        // The new object is removed again, because without its collectable part it could not be
        // tracked or cleared later.
        platform::GameObject::Destroy(object);
        return;
    }
    // A set animation takes precedence, and the icon is then not used.
    if (animation)
        item->Configure(animation);
    else
        item->Configure(itemIcon);
    interactableHandler.emplace_back(item);
}

void MapController::SpawnItems(const platform::Sprite& itemIcon,
                               const platform::AnimatorController& animation) {
    for (const SpawnPoint& point : itemSpawnPoint) SpawnAt(point, itemIcon, animation);
}

void MapController::SpawnRandomItem(const platform::Sprite& itemIcon,
                                    const platform::AnimatorController& animation) {
    // Without this check an empty list would still be indexed below. With four points, the index
    // runs from 0 to 3.
    if (itemSpawnPoint.empty()) return;
    int index = platform::Random::Range(0, static_cast<int>(itemSpawnPoint.size()));
    SpawnAt(itemSpawnPoint[static_cast<size_t>(index)], itemIcon, animation);
}

void MapController::UneSpawn(ItemInteractableHandler* item) {
    // An item that is not in the list is still destroyed below. A null item matches the first
    // entry whose object is already gone, and removes just that entry.
    auto it = std::find_if(interactableHandler.begin(), interactableHandler.end(),
                           [item](const auto& h) { return h.Get() == item; });
    if (it != interactableHandler.end()) interactableHandler.erase(it);
    if (item) item->Destroy();
}

void MapController::ClearItem() {
    // Runs from the last entry to the first: with three items, `i` is 2, 1, then 0. Entries whose
    // object is already gone are skipped, and the list is emptied afterwards.
    for (size_t i = interactableHandler.size(); i-- > 0;)
        if (ItemInteractableHandler* item = interactableHandler[i].Get()) item->Destroy();
    interactableHandler.clear();
}
