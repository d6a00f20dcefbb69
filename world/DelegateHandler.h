#pragma once

#include "platform/engine/Event.h"

enum class Movement : int;

// The mission event hub: the local fighter's controllers report moments here (its movement
// state, its dashes and teleports; jumps and the like come with the missions that count them)
// and whoever follows them subscribes. One hub per engine, outliving scenes: a subscriber that
// belongs to the arena is removed when the arena ends (`Clear`). A raise with no subscriber does
// nothing.
class DelegateHandler {
public:
    platform::Event<Movement> onMovementDelegate;
    // 1 a dash on the ground, 2 in the air, 3 a push against a running dash.
    platform::Event<int> onDashDelegate;
    // 1 at each teleport.
    platform::Event<int> onTeleportDelegate;

    // The running engine's hub; none outside an engine.
    static DelegateHandler* Current();

    static void ExecuteMovementDelagate(Movement movement);
    static void ExecuteOnDash(int value);
    static void ExecuteTeleport(int value);
    // Drops every subscriber.
    static void Clear();
};
