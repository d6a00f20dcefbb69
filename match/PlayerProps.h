#pragma once

// The game-server connection's record of the local player.
struct PlayerProps {
    bool playerPrivilegy = false;
    int playerCurrentMap = 0;
    int playerCurrentGroup = 0;

    template <class V>
    void Fields(V& v) {
        v("playerPrivilegy", playerPrivilegy);
        v("playerCurrentMap", playerCurrentMap);
        v("playerCurrentGroup", playerCurrentGroup);
    }
};
