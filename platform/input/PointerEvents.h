#pragma once

#include "platform/engine/Math.h"

namespace platform {

// One pointer (mouse or finger) as interface parts see it. Positions and movements are in screen
// pixels; parts divide by their canvas's scale factor to get canvas units.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{};
    Vector2 pressPosition{};
    // Movement since the previous event of this pointer.
    Vector2 delta{};
    // Wheel movement; y > 0 is away from the user.
    Vector2 scrollDelta{};
    bool dragging = false;
};

// A part receives the events whose handler it implements, on its own object or, when nothing
// nearer handles them, on an ancestor's.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& data) = 0;
};

}  // namespace platform
