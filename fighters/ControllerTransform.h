#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Transform;
}
class BasePlayerInstance;

// Something attached to a fighter that goes when the fighter asks (a chat bubble, say).
class IDisposeElement {
public:
    virtual ~IDisposeElement() = default;
    virtual void Dispose() = 0;
};

// The fighter's facing and transforms: flips the sprite roots, tests a free spot before a small
// move, and disposes attached elements. The transforms are on the fighter's own tree (template).
class ControllerTransform : public platform::Behaviour {
public:
    BasePlayerInstance* _instance = nullptr;
    // Flipped for the facing; its position is the fighter's.
    platform::Transform* animationObject = nullptr;
    // Flipped on its own while sliding down a wall.
    platform::Transform* rendererObject = nullptr;
    // Where a small move looks for a free spot.
    platform::Transform* raycastTransform = nullptr;
    // +1 right, -1 left.
    int direction = 1;
    // Bit n set: layer n blocks a small move.
    uint32_t layerMask = 0;
    // Behaviours that implement IDisposeElement; those already gone are skipped.
    std::vector<platform::Handle<platform::Behaviour>> disposeElements;

    platform::Transform* AnimationObject() const { return animationObject; }
    platform::Transform* RendererObject() const { return rendererObject; }
    platform::Transform* RaycastObject() const { return raycastTransform; }
    int Direction() const { return direction; }

    // Turns the fighter; the same direction again changes nothing. Only the sign counts, and 0
    // is ignored (the value may come from a peer).
    void Flip(int newDirection);
    // Turns only the renderer root; the facing stays.
    void FlipRendererObject(int newDirection);
    platform::Vector3 Pos() const;
    int InstanceId() const;
    // The fighter's position plus an offset mirrored by the facing.
    platform::Vector3 GetCorrectPosition(platform::Vector2 offset) const;
    // Moves the fighter by `delta` unless a collider of `layerMask` overlaps a circle of radius
    // 0.1 at 0.7 above `raycastTransform`. The fighter's own colliders never block it.
    void InstantlyMove(platform::Vector3 delta);
    bool RaycastAtPosition2D(platform::Vector2 point, float radius, uint32_t mask) const;
    // From the last element to the first: disposes it and drops it.
    void DisposeElements();

private:
    platform::Transform* FighterTransform() const;
};
