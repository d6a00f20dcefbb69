/*
 * Finds a graphic's own RectTransform and keeps an image's fill amount a real number from 0 to 1.
 */
#include "platform/ui/Graphic.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform* Graphic::Rect() const {
    return GetComponent<RectTransform>();
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.f : Mathf::Clamp01(amount);
}

}  // namespace platform
