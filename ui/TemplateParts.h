#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/ui/Text.h"

namespace platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
}  // namespace platform

// Pieces the interface templates are built from.
namespace template_parts {

// The canvas size the popups are laid out for; a wider or taller screen scales them with its
// height.
inline constexpr platform::Vector2 kReferenceResolution{603.4f, 339.4f};

platform::RectTransform* Child(platform::RectTransform* parent, const char* name);
// The template root's rectangle.
platform::RectTransform* Root(platform::GameObject& root);
void AddCanvas(platform::GameObject& object, int sortingOrder);
platform::Text* AddText(platform::RectTransform* rect, float size,
                        platform::TextAlignment alignment);
platform::Image* AddImage(platform::RectTransform* rect, const char* sprite,
                          platform::Color color = platform::Color::White());
// An image that catches the pointer without being drawn (a scroll view's area).
platform::Image* AddHitArea(platform::RectTransform* rect);
// A button on the rectangle with an image of `sprite` as its target graphic.
platform::Button* AddButton(platform::RectTransform* rect, const char* sprite);
// A scroll view with a viewport and a content. A vertical content is anchored to the top; a
// horizontal one fills the view, or, for a recycled list (which sizes its content itself), is
// anchored to the left.
platform::ScrollRect* AddScroll(platform::RectTransform* area, bool vertical,
                                platform::RectTransform** content, bool recycled = false);
// Anchors and size offsets that place a rectangle at fixed insets from its parent's edges.
void Inset(platform::RectTransform* rect, float left, float right, float top, float bottom);

}  // namespace template_parts
