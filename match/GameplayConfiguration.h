#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

struct Map;
struct RoomProps;

// Sets the arena up once its scene has loaded: places the map of the joined room and asks the
// game server to join the match group.
class GameplayConfiguration : public platform::Behaviour {
public:
    // The authored record of the current map; none until Configure found it.
    const ::Map* map = nullptr;
    const ::Map* Map() const { return map; }

    // Called by the connection when the arena scene has loaded, with the room it entered and the
    // spawn position that came with it.
    void Configure(const RoomProps& data, platform::Vector2 initialPosition);
    // Called by the connection when the match group is joined, before the match flow starts.
    // No step of the arena set-up belongs to it.
    void OnUserReady() {}
    // Called by the connection when the match group is joined: the match flow starts.
    void OnPlayerJoinedGroup();
};
