#pragma once

#include <memory>
#include <vector>

struct ContentModule;
struct MapTemplate;

// The world's part: the maps' scene objects.
struct WorldContent {
    std::vector<std::shared_ptr<const MapTemplate>> mapTemplates;
};

// Data files: maps/*.json, the maps' scene objects. Templates: each map's and the collectable's.
// Check: every map of the catalogue is built by one of them.
ContentModule WorldContentModule();
