/*
 * Copies the position one way, from `Other` to the object's own view, and writes only when the two
 * differ.
 */
#include "ui/MirrorRect.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/ScrollRect.h"

void MirrorRect::LateUpdate() {
    platform::ScrollRect* other = Other.Get();
    auto* own = GetComponent<platform::ScrollRect>();
    if (!other || !own) return;
    platform::Vector2 wanted = other->NormalizedPosition();
    if (own->NormalizedPosition() != wanted) own->SetNormalizedPosition(wanted);
}
