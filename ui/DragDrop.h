#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/input/PointerEvents.h"

namespace platform {
class Button;
class Canvas;
class RectTransform;
}  // namespace platform

// An interface element the player can drag; its anchored position follows the pointer in canvas
// units, and the end of a drag reports where it was left.
class DragDrop : public platform::Behaviour,
                 public platform::IBeginDragHandler,
                 public platform::IDragHandler,
                 public platform::IEndDragHandler,
                 public platform::IPointerDownHandler {
public:
    // The root canvas, for its scale factor.
    platform::Handle<platform::Canvas> canvas;
    // Its own rectangle, taken when it is created.
    platform::Handle<platform::RectTransform> rectTransform;
    std::function<void(platform::Vector2)> OnEndDragEvent;
    bool isDraggable = true;

    void Configure(platform::Canvas* rootCanvas) { canvas = rootCanvas; }
    void Enable(bool value) { isDraggable = value; }

    void OnBeginDrag(const platform::PointerEventData&) override {}
    void OnDrag(const platform::PointerEventData& data) override;
    void OnEndDrag(const platform::PointerEventData& data) override;
    void OnPointerDown(const platform::PointerEventData&) override {}

protected:
    void Awake() override;
};

// The in-match item buttons; nothing uses them yet.
class HUDItem : public platform::Behaviour {
public:
    std::vector<platform::Handle<platform::Button>> itemButton;

    void UpdateHUDItem() {}
    void UseItem(int /*itemID*/) {}
};
