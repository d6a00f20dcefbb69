#pragma once

#include "platform/engine/Object.h"

namespace platform {
class RectTransform;
class ScrollRect;
}  // namespace platform

// A scroll area: the scroll view and its rectangle.
struct ScrollProperty {
    platform::Handle<platform::ScrollRect> scrollRect;
    platform::Handle<platform::RectTransform> rect;

    platform::ScrollRect* ScrollRect() const { return scrollRect.Get(); }
    platform::RectTransform* Rect() const { return rect.Get(); }
};
