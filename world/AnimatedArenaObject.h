#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace platform {
class Animator;
class BoxCollider2D;
class SpriteRenderer;
}  // namespace platform

// A hazard of the map (spikes, a trap) that the server raises and lowers for everyone at once; a
// raised hazard strikes the local fighter that touches it.
class AnimatedArenaObject : public platform::Behaviour {
public:
    static constexpr double kMoveSeconds = 0.52;

    int id = 0;
    platform::Animator* animator = nullptr;
    platform::SpriteRenderer* spriteRenderer = nullptr;
    platform::BoxCollider2D* boxCollider = nullptr;
    // While set the collider would follow the sprite's drawn size; the render room keeps no
    // drawn sizes yet, so the collider keeps its authored box.
    bool syncCollider = false;
    platform::WaitHandle routine;
    // Up and striking.
    bool actived = false;
    platform::Vector2 effectPos{0, 0.85f};

    // The server's raise (true) or lower (false). A new command cancels the pending end of the
    // last one, so a lower right after a raise is not undone by the raise's end.
    void EnableAnimation(bool up);
    // The local fighter touched the hazard: while up, it plays its strike and the strike effect.
    void OnTrigger();
};
