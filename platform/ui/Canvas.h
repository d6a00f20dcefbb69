#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/ui/LayoutRecord.h"

namespace platform {

class RectTransform;

// The root of interface objects drawn over the scene. A root canvas covers the screen: its
// rectangle is the screen size divided by the scale factor, so its children are laid out in
// canvas units. Canvases draw in ascending sorting order, their children in sibling order.
class Canvas : public Behaviour {
public:
    int sortingOrder = 0;

    // The canvas nearest above `object` (itself included), or none.
    static Canvas* Of(const class GameObject* object);

    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // Screen pixels per canvas unit, of the root canvas; a CanvasScaler on it decides.
    float ScaleFactor() const;
    void SetScaleFactor(float factor) { scaleFactor_ = factor > 0 ? factor : scaleFactor_; }
    RectTransform* Rect() const;
    // Sizes a root canvas's rectangle to the screen; done every frame before layout.
    void UpdateRootRect();

protected:
    void Awake() override;

private:
    friend class UISystem;
    float scaleFactor_ = 1;
    // What its last layout read: a frame that changed nothing in it is not laid out again.
    LayoutRecord layoutRecord_;
};

// Decides the scale factor of its root canvas.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // With ScaleWithScreenSize: the screen size the layout was made for.
    Vector2 referenceResolution{800, 600};
    // 0 follows the width, 1 the height, in between a blend (in powers of two, so halving one
    // side and doubling the other cancel out).
    float matchWidthOrHeight = 0;
    // With ConstantPixelSize.
    float scaleFactor = 1;

    float ComputeScaleFactor(Vector2 screen) const;
};

}  // namespace platform
