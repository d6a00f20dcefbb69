/*
 * Moves a pooled element between free and in use, changing the flag and the object's visibility
 * together; SetActive is skipped when nothing would change.
 */
#include "ui/BaseFlexibleElement.h"

#include "platform/engine/GameObject.h"

void BaseFlexibleElement::Reset() {
    Clear();
    isEnabled = false;
    if (platform::GameObject* shown = objectReference.Get(); shown && shown->ActiveSelf())
        shown->SetActive(false);
}

void BaseFlexibleElement::Show() {
    isEnabled = true;
    if (platform::GameObject* shown = objectReference.Get(); shown && !shown->ActiveSelf())
        shown->SetActive(true);
}
