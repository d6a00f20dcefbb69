#pragma once

#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tiles/Grid.h"

struct CustomTileData;
struct GenericObject;
struct SpawnPoint;
struct TileRenderer;

namespace platform {
class Tilemap;
}
class AnimatedArenaObject;
class ItemInteractableHandler;
struct TechniqueBlockSettings;

// The runtime of the current map, on the map's scene object: the destructible tile layer, which
// follows the game server's tile calls (the client never changes a tile on its own hit, it
// reports the cells), the collectables at the spawn points and the hazards.
class MapController : public platform::Behaviour {
public:
    bool huntArea = false;
    std::string hash;
    platform::Handle<platform::Grid> grid;
    // Its layout turns world points into cells.
    platform::Handle<platform::Grid> gridLayout;
    // The destructible layer: the only one ever damaged or emptied.
    platform::Handle<platform::Tilemap> destroyTile;
    std::vector<TileRenderer> tileRenderer;
    // The damaged cells of the last buffered list.
    std::vector<CustomTileData> tileData;
    std::vector<SpawnPoint> itemSpawnPoint;
    // The cells of the hit being reported.
    std::vector<platform::Vector3Int> positionData;
    // The tile and the set of the cell being handled.
    platform::Tile tileReference;
    const TileRenderer* tileRendererReference = nullptr;
    // The destroyed cells of the last buffered list.
    std::vector<platform::Vector3> destroyedTiles;
    platform::TemplateRef collectablePrefab;
    std::vector<platform::Handle<ItemInteractableHandler>> interactableHandler;
    std::vector<GenericObject> genericObjects;
    std::vector<platform::Handle<AnimatedArenaObject>> animatedObjects;

    // The current map's runtime; none outside an arena.
    static platform::EngineHandle<MapController> instance;

    bool HuntArea() const { return huntArea; }
    const std::string& Hash() const { return hash; }
    const std::vector<GenericObject>& GenericObjects() const { return genericObjects; }

    // The local player's technique hit the destructible layer at `position`: reports each cell of
    // the hit pattern that holds a tile ("OnTileCollider", through the match room).
    void OnDamage(const TechniqueBlockSettings& settings, platform::Vector2 position);
    void OnDamageObject(int /*objectId*/, int /*amount*/) {}
    // "SyncTileDamage": the cell shows its set's damaged image; `life` is the server's.
    void SyncTileDamage(platform::Vector3 position, float life);
    void SyncTileDamage(const CustomTileData& data);
    // "BufferedTileDamage": a JSON array of damaged cells.
    void SyncTileAwake(const std::string& json);
    // "OnTileDestroy": the set's destroy effect, then the cell empties.
    void DestroyTileByRPC(platform::Vector3Int cell);
    // "BufferedTileDestroy": a JSON array of {x, y, z}; the cells empty without effects.
    void DestroyTileAwake(const std::string& json);
    void DestroyTile(platform::Vector3Int cell);
    // The first set, in authored order, that lists the tile; none when no set does.
    const TileRenderer* GetTileRenderer(const platform::Tile& tile) const;
    // "OnEnableAnimatedObjects": raises or lowers every hazard.
    void EnableAnimatedObjects(bool up);

    // A collectable at every spawn point, animated when an animation is given, else showing the
    // icon.
    void SpawnItems(const platform::Sprite& itemIcon,
                    const platform::AnimatorController& animation);
    // The same at one spawn point drawn at random; nothing without spawn points.
    void SpawnRandomItem(const platform::Sprite& itemIcon,
                         const platform::AnimatorController& animation);
    void UneSpawn(ItemInteractableHandler* item);
    void ClearItem();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SpawnAt(const SpawnPoint& point, const platform::Sprite& itemIcon,
                 const platform::AnimatorController& animation);
};
