/*
 * Moves a rectangle by pointer deltas converted to canvas units: Awake caches the rectangle, drag
 * events shift it, and the end of a drag passes its final position to the listener.
 */
#include "ui/DragDrop.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

void DragDrop::Awake() {
    rectTransform = GetComponent<platform::RectTransform>();
}

void DragDrop::OnDrag(const platform::PointerEventData& data) {
    platform::RectTransform* rect = rectTransform.Get();
    if (!isDraggable || !rect) return;
    platform::Canvas* root = canvas.Get();
    float scale = root ? root->ScaleFactor() : 1;
    // Zero, negative and NaN scales all fail this test and become 1, so the division below is
    // defined.
    if (!(scale > 0)) scale = 1;
    rect->anchoredPosition += data.delta / scale;
}

void DragDrop::OnEndDrag(const platform::PointerEventData&) {
    platform::RectTransform* rect = rectTransform.Get();
    if (!isDraggable || !OnEndDragEvent || !rect) return;
    auto report = OnEndDragEvent;
    report(rect->anchoredPosition);
}
