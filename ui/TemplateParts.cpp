/*
 * Builders that assemble interface templates from rectangles and components. Child and Root supply
 * the rectangles, and the Add functions attach components to a rectangle's object and return them
 * for further setup. AddButton and AddHitArea go through AddImage, and AddScroll builds its two
 * nested rectangles with Child.
 */
#include "ui/TemplateParts.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

using platform::RectTransform;

namespace template_parts {

RectTransform* Child(RectTransform* parent, const char* name) {
    return RectTransform::Create(name, parent);
}

RectTransform* Root(platform::GameObject& root) {
    // An existing rectangle is reused, so calling this again on the same root adds no second one.
    if (auto* rect = root.GetComponent<RectTransform>()) return rect;
    return root.AddComponent<RectTransform>();
}

void AddCanvas(platform::GameObject& object, int sortingOrder) {
    Root(object);
    object.AddComponent<platform::Canvas>()->sortingOrder = sortingOrder;
    auto* scaler = object.AddComponent<platform::CanvasScaler>();
    scaler->referenceResolution = kReferenceResolution;
    // 1 scales by height alone: a screen 678.8 units high doubles the layout, whatever its width.
    scaler->matchWidthOrHeight = 1;
}

platform::Text* AddText(RectTransform* rect, float size, platform::TextAlignment alignment) {
    auto* text = rect->gameObject->AddComponent<platform::Text>();
    text->fontSize = size;
    text->alignment = alignment;
    // Lets the pointer through to the graphic behind, such as the image of a button under its
    // label.
    text->raycastTarget = false;
    return text;
}

platform::Image* AddImage(RectTransform* rect, const char* sprite, platform::Color color) {
    auto* image = rect->gameObject->AddComponent<platform::Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

platform::Image* AddHitArea(RectTransform* rect) {
    // Fully transparent, yet still a raycast target, since AddImage does not switch that off as
    // AddText does.
    return AddImage(rect, "", platform::Color::Clear());
}

platform::Button* AddButton(RectTransform* rect, const char* sprite) {
    platform::Image* image = AddImage(rect, sprite);
    auto* button = rect->gameObject->AddComponent<platform::Button>();
    button->targetGraphic = image;
    return button;
}

platform::ScrollRect* AddScroll(RectTransform* area, bool vertical, RectTransform** content,
                                bool recycled) {
    auto* scroll = area->gameObject->AddComponent<platform::ScrollRect>();
    scroll->vertical = vertical;
    scroll->horizontal = !vertical;
    RectTransform* viewport = Child(area, "Viewport");
    viewport->Stretch();
    RectTransform* inner = Child(viewport, "Content");
    if (vertical) {
        // Anchors and pivot both lie on the top edge, so added height extends downwards.
        inner->SetAnchors({0, 1}, {1, 1});
        inner->pivot = {0.5f, 1};
    } else if (recycled) {
        // The same idea sideways: the left edge stays put and added width extends to the right.
        inner->SetAnchors({0, 0}, {0, 1});
        inner->pivot = {0, 0.5f};
    } else {
        inner->Stretch();
    }
    // Zero means the viewport's size on a stretched axis, but no extent on the scrolling axis of a
    // top- or left-anchored content until it is sized.
    inner->sizeDelta = {0, 0};
    scroll->viewport = viewport;
    scroll->content = inner;
    *content = inner;
    return scroll;
}

void Inset(RectTransform* rect, float left, float right, float top, float bottom) {
    rect->SetAnchors({0, 0}, {1, 1});
    rect->pivot = {0.5f, 0.5f};
    // With insets of left 10, right 30, top 5 and bottom 15 the size offset is (-40, -20) and the
    // centre moves by (-10, 5). The halving relies on the centred pivot.
    rect->sizeDelta = {-(left + right), -(top + bottom)};
    rect->anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
}

}  // namespace template_parts
