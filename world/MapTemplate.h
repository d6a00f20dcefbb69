#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "match/RoomScreens.h"
#include "platform/content/Assets.h"
#include "platform/engine/Math.h"
#include "platform/engine/Result.h"

struct SpawnPoint;
struct TileRenderer;

namespace platform {
class AssetManifest;
class GameObject;
}  // namespace platform

// A character of a layer's rows and the tile it stands for; '.' is an empty cell.
struct MapTileSymbol {
    std::string symbol;
    platform::Tile tile;

    template <class V>
    void Fields(V& v) {
        v("symbol", symbol);
        v("tile", tile);
    }
};

// One tile layer of a map: rows of symbols, the top row first; the first character of the bottom
// row is cell (originX, originY).
struct MapTileLayer {
    std::string name;
    // Physics layer and engine tag of the layer and of its collider's strips.
    std::string layer = "Default";
    std::string tag;
    bool collider = true;
    // The map's destructible layer (at most one): the server's tile calls change it.
    bool destructible = false;
    int originX = 0;
    int originY = 0;
    std::vector<std::string> rows;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("layer", layer);
        v("tag", tag);
        v("collider", collider);
        v("destructible", destructible);
        v("originX", originX);
        v("originY", originY);
        v("rows", rows);
    }
};

// A box of the map that is no tile: a pit's floor on "Death", a zone.
struct MapZone {
    std::string name;
    std::string layer = "Default";
    std::string tag;
    platform::Vector2 position;
    platform::Vector2 size{1, 1};
    bool trigger = true;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("layer", layer);
        v("tag", tag);
        v("position", position);
        v("size", size);
        v("trigger", trigger);
    }
};

// A hazard the server raises and lowers; down (its box off) until it is raised.
struct MapHazard {
    int id = 0;
    platform::Vector2 position;
    platform::Vector2 size{1, 1};
    platform::Vector2 effectPos{0, 0.85f};
    platform::Sprite sprite;
    platform::AnimatorController animation;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("position", position);
        v("size", size);
        v("effectPos", effectPos);
        v("sprite", sprite);
        v("animation", animation);
    }
};

// A marked place of the map that other parts find by its tag (the teams' spawn points).
struct MapMarker {
    std::string name;
    std::string tag;
    platform::Vector2 position;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("tag", tag);
        v("position", position);
    }
};

// A hotspot of the map: a trigger box tagged "Interactable" that offers its action to the local
// fighter standing in it. Map files author room hotspots ("room"), which open the room browser
// with their own room rules.
struct MapHotspot {
    std::string name;
    std::string hash;
    platform::Vector2 position;
    platform::Vector2 size{1, 2};
    bool requireGround = false;
    RoomScreens::Handler roomHandler;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("hash", hash);
        v("position", position);
        v("size", size);
        v("requireGround", requireGround);
        v("roomHandler", roomHandler);
    }
};

// A map's scene object, authored in data/maps/: the template of that name builds its grid, tile
// layers with their colliders, zones, hazards, marked places and its MapController. Positions are
// relative to the map object, which the arena places at the map record's instantiateMapPos.
struct MapTemplate {
    platform::TemplateRef name;
    bool huntArea = false;
    std::string hash;
    platform::Vector2 cellSize{1, 1};
    std::vector<MapTileSymbol> tiles;
    std::vector<MapTileLayer> layers;
    std::vector<TileRenderer> tileRenderer;
    std::vector<SpawnPoint> itemSpawnPoint;
    platform::TemplateRef collectablePrefab;
    std::vector<MapZone> zones;
    std::vector<MapHazard> animatedObjects;
    std::vector<MapMarker> genericObjects;
    std::vector<MapHotspot> hotspots;
    // The file it was read from, for the checks against the other files.
    std::string file;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("huntArea", huntArea);
        v("hash", hash);
        v("cellSize", cellSize);
        v("tiles", tiles);
        v("layers", layers);
        v("tileRenderer", tileRenderer);
        v("itemSpawnPoint", itemSpawnPoint);
        v("collectablePrefab", collectablePrefab);
        v("zones", zones);
        v("animatedObjects", animatedObjects);
        v("genericObjects", genericObjects);
        v("hotspots", hotspots);
    }
};

// The collectable the maps place for the collect missions.
inline constexpr const char* kCollectableTemplate = "Collectable Item";

// Reads and checks every map file of the folder (*.json, in name order); none is fine.
platform::Result<std::vector<std::shared_ptr<const MapTemplate>>> LoadMapTemplates(
    const std::filesystem::path& folder, const platform::AssetManifest* assets);
// Builds the map's scene object under `root`.
void BuildMap(platform::GameObject& root, const MapTemplate& map);
// Checks the room rules of the maps' hotspots against the map catalogue's ids.
platform::Result<void> CheckMapRoomRules(
    const std::vector<std::shared_ptr<const MapTemplate>>& maps,
    const std::vector<int>& catalogueIds);
// Registers each map's template and the collectable's.
void RegisterMapTemplates(const std::vector<std::shared_ptr<const MapTemplate>>& maps);
