/*
 * Holds one room's settings as plain values with defaults, and passes them one by one to a visitor
 * under fixed keys.
 */
#pragma once

#include <string>

#include "records/Map.h"
#include "records/MatchEnums.h"

// A room creation request ("CreateRoom").
struct CreateRoomData {
    ::Map map;
    int mapVariation = 0;
    // No form control sets it.
    bool teamMode = false;
    std::string name;
    std::string password;
    int playerCount = 0;
    bool reverseTransformation = true;
    bool ignoreAttribute = false;
    bool useGadgets = true;
    GameMode gameMode = GameMode::Unlimited;

    // The quoted keys name the values for the visitor, independently of the member names. A member
    // added above stays unseen by visitors until it gets a line here.
    template <class V>
    void Fields(V& v) {
        v("map", map);
        v("mapVariation", mapVariation);
        v("teamMode", teamMode);
        v("name", name);
        v("password", password);
        v("playerCount", playerCount);
        v("reverseTransformation", reverseTransformation);
        v("ignoreAttribute", ignoreAttribute);
        v("useGadgets", useGadgets);
        v("gameMode", gameMode);
    }
};
