#pragma once

#include "platform/engine/Behaviour.h"

namespace platform {

// Clips what its object's children draw, and where a pointer reaches them, to its own rectangle
// (as a scroll view does to its view). Masks nest: a child of two masks shows where both overlap.
class RectMask2D : public Behaviour {};

}  // namespace platform
