#pragma once

#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "records/Map.h"

// One map id with its variants.
struct MapVariation {
    int id = 0;
    std::string tittle;
    std::vector<Map> maps;
    platform::Sprite icon;

    int Id() const { return id; }
    const std::string& Tittle() const { return tittle; }
    const std::vector<Map>& Maps() const { return maps; }
    const platform::Sprite& Icon() const { return icon; }
    // The variant at that position, or none.
    const Map* GetMap(int index) const {
        return index >= 0 && index < static_cast<int>(maps.size()) ? &maps[index] : nullptr;
    }

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("tittle", tittle);
        v("maps", maps);
        v("icon", icon);
    }
};

// The map catalogue.
struct MapList {
    std::vector<MapVariation> mapList;

    const std::vector<MapVariation>& Data() const { return mapList; }
    // The variant of the first entry with that id; none for an unknown id or a variant out of
    // range.
    const Map* GetMapById(int id, int variation) const {
        for (const auto& entry : mapList)
            if (entry.id == id) return entry.GetMap(variation);
        return nullptr;
    }

    template <class V>
    void Fields(V& v) {
        v("mapList", mapList);
    }
};
