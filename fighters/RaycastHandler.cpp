/*
 * Stateless wrappers that give fighters and techniques fixed ray lengths, growth margins and one
 * convention for misses. Queries that return a point pass their hit through PointOrZero, so a hit
 * at exactly (0, 0) looks like a miss; VerticalRaycast and DirectionalRayCast keep the two apart.
 * The overlap queries report just whether something was found.
 */
#include "fighters/RaycastHandler.h"

using platform::Physics2D;
using platform::RaycastHit2D;
using platform::Vector2;

namespace {

// An unbounded ray: far past any map.
constexpr float kUnbounded = 100000;
constexpr float kFloorRay = 100;
// Added to the full size, not to each side: a box of 1 by 2 is cast as 1.05 by 2.05.
constexpr Vector2 kBoxCastGrowth{0.05f, 0.05f};
constexpr float kBoxCastDistance = 2;
constexpr float kCircleCastGrowth = 0.1f;
constexpr float kCircleCastDistance = 1;

Vector2 PointOrZero(const RaycastHit2D& hit) {
    return hit ? hit.point : Vector2{};
}

}  // namespace

std::optional<RaycastInfo> RaycastHandler::VerticalRaycast(Vector2 origin, Vector2 direction,
                                                           float maxDistance,
                                                           uint32_t ignoreLayer) {
    RaycastHit2D hit = Physics2D::Raycast(origin, direction, maxDistance, ignoreLayer);
    // The limit itself is excluded: with a maximum of 5, a hit at 4.99 is returned and one at 5 is
    // dropped.
    if (!hit || !(hit.distance < maxDistance)) return std::nullopt;
    return RaycastInfo(hit.Tag(), hit.point);
}

RaycastHit2D RaycastHandler::DirectionalRayCast(Vector2 origin, Vector2 direction,
                                                float maxDistance, uint32_t layerMask) {
    return Physics2D::Raycast(origin, direction, maxDistance, layerMask);
}

Vector2 RaycastHandler::GetFloorPosition(Vector2 origin, uint32_t mask) {
    return PointOrZero(Physics2D::Raycast(origin, {0, -1}, kFloorRay, mask));
}

bool RaycastHandler::OverlapBox(Vector2 origin, Vector2 size, uint32_t mask) {
    // The angle is 0, so the tested box is axis-aligned however its caller is turned.
    return Physics2D::OverlapBox(origin, size, 0, mask) != nullptr;
}

Vector2 RaycastHandler::BoxRaycast(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                   uint32_t mask) {
    return PointOrZero(Physics2D::BoxCast(origin, size + kBoxCastGrowth, angle, direction,
                                          kBoxCastDistance, mask));
}

Vector2 RaycastHandler::CircleCast(Vector2 origin, float radius, uint32_t layerMask) {
    return PointOrZero(Physics2D::CircleCast(origin, radius + kCircleCastGrowth, {1, 0},
                                             kCircleCastDistance, layerMask));
}

bool RaycastHandler::RaycastAtPosition2D(Vector2 atPosition, float radius, uint32_t layerMask) {
    return Physics2D::OverlapCircle(atPosition, radius, layerMask) != nullptr;
}

bool RaycastHandler::RaycastAtPosition2D(Vector2 atPosition, float radius) {
    // The unsigned zero selects the overload that takes a mask, not the one that takes an offset.
    return RaycastAtPosition2D(atPosition, radius, 0u);
}

bool RaycastHandler::RaycastAtPosition2D(Vector2 atPosition, float radius, Vector2 offset) {
    return RaycastAtPosition2D(atPosition + offset, radius, 0u);
}

Vector2 RaycastHandler::SimpleVerticalRay(Vector2 origin, Vector2 direction, float maxDistance,
                                          uint32_t layerMask) {
    return PointOrZero(Physics2D::Raycast(origin, direction, maxDistance, layerMask));
}

Vector2 RaycastHandler::GetHitPosition(Vector2 origin, float direction) {
    // The direction is the ray's x component: -1 looks left and 1 looks right, at the height of
    // the origin.
    return PointOrZero(Physics2D::Raycast(origin, {direction, 0}, kUnbounded));
}

Vector2 RaycastHandler::GetVerticalPos(Vector2 hitPoint, float offSetX, float direction) {
    // Starts beside the hit point and one unit above it, so that ground slightly higher than the
    // hit is found too. For a hit at (3, 2), an offset of 0.5 and a direction of -1, the ray drops
    // from (2.5, 3).
    Vector2 origin{hitPoint.x + offSetX * direction, hitPoint.y + 1};
    return PointOrZero(Physics2D::Raycast(origin, {0, -1}, kUnbounded));
}
