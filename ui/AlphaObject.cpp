/*
 * Applies the stored alpha to a sprite, or restores full opacity.
 */
#include "ui/AlphaObject.h"

#include "platform/render/SpriteRenderer.h"

void AlphaObject::SetAlpha() {
    if (targetRenderer) targetRenderer->color.a = alpha;
}

void AlphaObject::ResetaAlpha() {
    if (targetRenderer) targetRenderer->color.a = 1;
}
