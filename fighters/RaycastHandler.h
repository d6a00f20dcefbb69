#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/Physics2D.h"

// The melee probe's hit.
struct RaycastData {
    bool onHit = false;
    platform::Vector2 atPosition{};
    std::string hitTag;
    platform::Handle<platform::GameObject> hitObject;

    RaycastData() = default;
    RaycastData(bool onHit_, platform::Vector2 atPosition_, std::string hitTag_,
                platform::GameObject* hitObject_)
        : onHit(onHit_),
          atPosition(atPosition_),
          hitTag(std::move(hitTag_)),
          hitObject(hitObject_) {}

    bool OnHit() const { return onHit; }
    platform::Vector2 AtPosition() const { return atPosition; }
    const std::string& HitTag() const { return hitTag; }
    platform::GameObject* HitObject() const { return hitObject.Get(); }
};

// What the teleport's forward ray hit: the object's tag and the point.
struct RaycastInfo {
    std::string tag;
    platform::Vector2 point{};

    RaycastInfo() = default;
    RaycastInfo(std::string tag_, platform::Vector2 point_) : tag(std::move(tag_)), point(point_) {}

    const std::string& Tag() const { return tag; }
    platform::Vector2 Point() const { return point; }
};

// The 2D physics queries shared by fighters and techniques. Masks are collision-layer masks (bit
// n: layer n); 0 means the default query layers. A point of (0, 0) stands for "nothing hit" where
// a query returns a point.
class RaycastHandler {
public:
    // A hit strictly nearer than `maxDistance`, or none.
    static std::optional<RaycastInfo> VerticalRaycast(platform::Vector2 origin,
                                                      platform::Vector2 direction,
                                                      float maxDistance, uint32_t ignoreLayer);
    static platform::RaycastHit2D DirectionalRayCast(platform::Vector2 origin,
                                                     platform::Vector2 direction, float maxDistance,
                                                     uint32_t layerMask);
    // 100 units straight down.
    static platform::Vector2 GetFloorPosition(platform::Vector2 origin, uint32_t mask);
    static bool OverlapBox(platform::Vector2 origin, platform::Vector2 size, uint32_t mask);
    // The box grows by (0.05, 0.05) and travels 2 units.
    static platform::Vector2 BoxRaycast(platform::Vector2 origin, platform::Vector2 size,
                                        float angle, platform::Vector2 direction, uint32_t mask);
    // The circle grows by 0.1 and travels 1 unit towards +x.
    static platform::Vector2 CircleCast(platform::Vector2 origin, float radius, uint32_t layerMask);
    static bool RaycastAtPosition2D(platform::Vector2 atPosition, float radius, uint32_t layerMask);
    static bool RaycastAtPosition2D(platform::Vector2 atPosition, float radius);
    static bool RaycastAtPosition2D(platform::Vector2 atPosition, float radius,
                                    platform::Vector2 offset);
    static platform::Vector2 SimpleVerticalRay(platform::Vector2 origin,
                                               platform::Vector2 direction, float maxDistance,
                                               uint32_t layerMask);
    // Unbounded rays against the default layers.
    static platform::Vector2 GetHitPosition(platform::Vector2 origin, float direction);
    static platform::Vector2 GetVerticalPos(platform::Vector2 hitPoint, float offSetX,
                                            float direction);
};
