/*
 * Computes the angle from the dot product, clamping because rounding can push the cosine outside
 * acos's domain.
 */
#include "platform/engine/Math.h"

namespace platform {

float Vector2::Angle(Vector2 a, Vector2 b) {
    float denominator = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (denominator < 1e-15f) return 0;
    float cosine = Mathf::Clamp(Dot(a, b) / denominator, -1.f, 1.f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

}  // namespace platform
