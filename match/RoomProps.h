#pragma once

#include <string>
#include "records/MatchEnums.h"

// A room as the game server describes it (room lists and the room entered), with its JSON keys.
// A server says that a room asks for a password with the flag "HP" and an empty "P"; an older one
// sends the text itself in "P". Either way the text is only tested for emptiness: it is never
// shown, compared, kept past the list or logged.
struct RoomProps {
    std::string roomName;
    std::string roomPassword;
    bool hasPassword = false;
    int roomMap = 0;
    int groupID = 0;
    int roomMaxPlayers = 0;
    int roomCurrentPlayers = 0;
    bool ignoreAttributes = false;
    bool reverseTransformation = false;
    bool teamMode = false;
    GameMode gameMode = GameMode::None;
    bool useGadgets = false;
    int mapVariation = 0;

    template <class V>
    void Fields(V& v) {
        v("N", roomName);
        v("P", roomPassword);
        v("M", roomMap);
        v("ID", groupID);
        v("MP", roomMaxPlayers);
        v("CP", roomCurrentPlayers);
        v("IA", ignoreAttributes);
        v("R", reverseTransformation);
        v("TM", teamMode);
        v("GM", gameMode);
        v("UG", useGadgets);
        v("MV", mapVariation);
        v("HP", hasPassword);
    }

    bool HasPassword() const { return hasPassword || !roomPassword.empty(); }
};
