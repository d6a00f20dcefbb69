/*
 * Applies a fade amount as the alpha of the text or image that Awake looks up; without one, onFade
 * does nothing.
 */
#include "ui/FadeObjects.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

void TextFadeObject::Awake() {
    text = GetComponent<platform::Text>();
}

void TextFadeObject::onFade(float amount) {
    // Replaces the whole colour, so any tint is lost.
    if (platform::Text* label = text.Get()) label->color = {1, 1, 1, amount};
}

void ImageFadeObject::Awake() {
    image = GetComponent<platform::Image>();
}

void ImageFadeObject::onFade(float amount) {
    if (platform::Image* picture = image.Get()) picture->color = {1, 1, 1, amount};
}
