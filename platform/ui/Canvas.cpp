/*
 * Finds canvases by walking up the object hierarchy and fits the outermost one to the screen. The
 * scale factor comes from that root canvas, so nested canvases share it. Awake makes sure there is
 * a rectangle, registers with the UISystem and does the first fit.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"

namespace platform {

Canvas* Canvas::Of(const GameObject* object) {
    for (const Transform* t = object ? &object->transform : nullptr; t; t = t->Parent())
        if (auto* canvas = t->gameObject->GetComponent<Canvas>()) return canvas;
    return nullptr;
}

bool Canvas::IsRootCanvas() const {
    const Transform* parent = transform->Parent();
    return !parent || !Of(parent->gameObject);
}

// Walks to the top without stopping at the first canvas found, so the outermost one wins.
Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (const Transform* t = transform->Parent(); t; t = t->Parent())
        if (auto* canvas = t->gameObject->GetComponent<Canvas>()) root = canvas;
    return root;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    // A disabled scaler is passed over, and the canvas's own factor counts.
    if (auto* scaler = root->GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
        return scaler->ComputeScaleFactor(
            {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    return root->scaleFactor_;
}

RectTransform* Canvas::Rect() const {
    return GetComponent<RectTransform>();
}

void Canvas::UpdateRootRect() {
    if (!IsRootCanvas()) return;
    RectTransform* rect = Rect();
    if (!rect) return;
    float scale = ScaleFactor();
    scaleFactor_ = scale;
    Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {0, 0};
    // Size times scale covers the screen: at 1600 x 1200 and scale 2 the rectangle is 800 x 600
    // units, centred on pixel (800, 600).
    rect->sizeDelta = screen / scale;
    transform->SetLocalPosition({screen.x / 2, screen.y / 2, 0});
    transform->SetLocalScale({scale, scale, 1});
}

void Canvas::Awake() {
    // Must come before UpdateRootRect, which does nothing without a rectangle.
    if (!GetComponent<RectTransform>()) gameObject->AddComponent<RectTransform>();
    UISystem::Get().Register(this);
    UpdateRootRect();
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // The logarithms below need positive ratios.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    float match = Mathf::Clamp01(matchWidthOrHeight);
    // With reference 800 x 600, a 1600 x 300 screen gives logarithms 1 and -1; a match of 0.5
    // blends them to 0, so the scale is 1.
    return std::pow(2.f, logWidth + (logHeight - logWidth) * match);
}

}  // namespace platform
